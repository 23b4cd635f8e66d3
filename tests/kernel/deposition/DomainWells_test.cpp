/*
 * Checks how a grid of deposition columns deals with wells: linking a well to the column nearest
 * its world position, comparing simulated deposits with the well's data, and cutting cores and
 * pseudo-wells out of columns. World positions are rounded to zero-based column indices, while
 * well indices and core requests count from one. The tests own the wells and the domain is handed
 * bare pointers, so a well has to live as long as its link. Refusals show up as a false result
 * plus a message in the recording sink. The last fixture repeats one extraction with one and with
 * five threads and expects identical cores, progress steps and messages.
 */
#include "kernel/deposition/Domain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../wells/WellTestSupport.h"
#include "DomainTestSupport.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/WellStat.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// A 5 by 5 grid of 10 m cells at the world origin, reference elevation 0:
//
//   j=4 . . . W .     W: the well at world (30, 40), column (3, 4)
//   j=0 . . . . .
//       i=0     i=4
struct DomainFixture : ::testing::Test {
    // Members are built in the order written, and the domain takes the addresses of those above
    // it, so it has to stay last. It is then also the first to be destroyed.
    WellWorld world;
    MeanderCalculator calc{&world.parameters, &world.tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    Domain domain{&calc, &seed, &balance, &flat, 10, 10, 5, 5, Point2D(0, 0), 0, 0, 0, Facies()};

    // Gives a well whose data are 2 m of PB under 1 m of OB, not yet linked to the domain. The
    // caller keeps the returned pointer for as long as a column may refer to the well.
    std::unique_ptr<Well> wellAt(const Point2D& worldPosition, const std::string& name = "W1") {
        auto well = world.well({{PB, 2}, {OB, 1}});
        well->setName(name);
        well->initialize(worldPosition, worldPosition);
        return well;
    }
};

TEST_F(DomainFixture, ConvertsBetweenWorldAndNodes) {
    // 25 / 10 = 2.5 becomes 3 and -5 / 10 = -0.5 becomes -1. The conversion does not clamp, so a
    // position off the grid yields an index that isInside has to reject.
    EXPECT_EQ(domain.geoToIndex(Point2D(25, -5)), Point2D(3, -1));  // halves away from zero
    EXPECT_EQ(domain.indexToGeo(3, 4), Point2D(30, 40));
    EXPECT_TRUE(domain.isInside(4, 4));
    EXPECT_FALSE(domain.isInside(5, 0));
    EXPECT_FALSE(domain.isInside(0, -1));
    EXPECT_EQ(domain.at(2, 1)->_location_geo, Point2D(20, 10));
}

TEST_F(DomainFixture, RotatedDomainPlacesItsColumnsInTheWorld) {
    // A quarter turn sends local +x to world +y, so column (1, 0), at local (10, 0), lies at world
    // (100, 50 + 10). The tolerance absorbs the rounding of the rotation's sine and cosine.
    Domain turned(&calc, &seed, &balance, &flat, 10, 10, 3, 3, Point2D(100, 50), 90, 12.5, 0, Facies());
    EXPECT_NEAR(turned.at(1, 0)->_location_geo.get_abscissa(), 100, 1e-6);
    EXPECT_NEAR(turned.at(1, 0)->_location_geo.get_ordinate(), 60, 1e-6);
    EXPECT_EQ(turned.at(1, 0)->_location, Point2D(10, 0));
    EXPECT_EQ(turned.getReferenceElevation(), 12.5);
    EXPECT_EQ(turned.at(2, 2)->_zref, 12.5);
    EXPECT_EQ(turned.geoToIndex(Point2D(100, 60)), Point2D(1, 0));
}

TEST_F(DomainFixture, AttachingAWellLinksItsColumnAndSetsItsIndices) {
    DepositionSet* column = domain.at(3, 4);
    // These three values are set before the well arrives, so attaching has to copy them to the
    // well.
    column->setUpperLimit(7.5);
    column->setFlatteningShift(1.0);
    column->setWaterDepth(2.0);
    // 3.1 and 3.8 round to column (3, 4); a well need not stand exactly on a node.
    auto well = wellAt(Point2D(31, 38));
    ASSERT_TRUE(domain.attachWell(well.get()));
    EXPECT_EQ(column->getWell(), well.get());
    // The well counts from one, hence (4, 5) for column (3, 4).
    EXPECT_EQ(well->gridIndex(), Point2D(4, 5));
    EXPECT_EQ(well->_zlimit, 7.5);
    EXPECT_EQ(well->_zflat, 1.0);
    EXPECT_TRUE(well->is_wet());
    // From here on the column changes while the well is linked, and each change has to reach the
    // well without attaching it again.
    column->setWaterDepth(0.0);
    EXPECT_FALSE(well->is_wet());
    column->setReferenceElevation(3.0);
    column->setUpperLimitGeo(20.0);
    EXPECT_EQ(well->_zref, 3.0);
    // The geographic limit is made relative: 20 less the reference elevation 3 and the flattening
    // shift 1 gives 16.
    EXPECT_EQ(well->_zlimit, 16.0);

    // 2.9 and 4.1 also round to (3, 4). A column takes one well, so the second is turned away.
    auto second = wellAt(Point2D(29, 41), "W2");
    EXPECT_FALSE(domain.attachWell(second.get()));
    EXPECT_TRUE(world.sink.logged(ERROR, "There is already a well at 3 4"));
    // 46 / 10 = 4.6 rounds to 5, one past the last column. The refused well keeps index (0, 0),
    // which cannot be mistaken for a column because well indices start at one.
    auto outside = wellAt(Point2D(46, 0), "W3");
    EXPECT_FALSE(domain.attachWell(outside.get()));
    EXPECT_TRUE(world.sink.logged(ERROR, "Well W3 goes out of the domain!"));
    EXPECT_EQ(outside->gridIndex(), Point2D(0, 0));
}

TEST_F(DomainFixture, NegativeWaterDepthIsRefused) {
    try {
        domain.at(0, 0)->setWaterDepth(-1);
        FAIL();
    } catch (const KernelException& e) {
        // A search backwards from position 0 can match at the very start alone, so this compares
        // the beginning of the message and ignores what follows the path.
        EXPECT_EQ(
            std::string(e.what()).rfind("wd >= 0. failed at [src/kernel/deposition/DepositionSet.cpp", 0),
            0u);
    }
}

TEST_F(DomainFixture, NoWellNoStatistics) {
    WellStat total;
    std::vector<WellStat> perWell;
    // Without wells the call fails, yet the total has already received its name, as the next check
    // shows.
    EXPECT_FALSE(domain.computeGlobalConditioningStats(total, perWell));
    EXPECT_EQ(total._name, "Total");
    EXPECT_TRUE(domain.getConditioningStats().empty());
    EXPECT_TRUE(world.sink.logged(ERROR, "No deposits found inside wells to compute statistics"));
}

TEST_F(DomainFixture, StatisticsFileLayout) {
    auto well = wellAt(Point2D(30, 40));
    ASSERT_TRUE(domain.attachWell(well.get()));
    // The column has its change from PB to OB at 1.5 m where the well has it at 2 m, so the two
    // disagree over 0.5 m out of 3 m.
    fillColumn(*domain.at(3, 4), {{PB, 1.5}, {OB, 1.5}});
    well->moveActiveLevel(3);
    WellStat total;
    std::vector<WellStat> perWell;
    ASSERT_TRUE(domain.computeGlobalConditioningStats(total, perWell));
    ASSERT_EQ(perWell.size(), 1u);
    EXPECT_TRUE(world.sink.contains("              : Global conditioning statistics\nTotal\n"));
    const auto records = domain.getConditioningStats();
    // The well's own record comes first and the total last, so one well gives two records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]._name, "Total");
    EXPECT_NEAR(records[1].value(WellStat::Sand, WellStat::Data), 2.0 / 3, 1e-12);

    TempDir dir;
    ASSERT_TRUE(domain.writeConditioningStats(dir.file("stats.txt"), total, perWell));
    const std::string header =
        " ,   Bottom ,      Top ,   Length ,     Sand , Mud Plug ,  Channel ,    Levee , Overbank ,  Wetland "
        ",    Total \n";
    // Matching counts the thickness where both sides agree: PB over 1.5 m of 3 gives 0.500, OB
    // over 1 m of 3 gives 0.333, and together 0.833. The 75 % further down is 0.5 / 0.667, the
    // matched share of the well's own sand.
    const std::string values =
        "    Data ,    0.000 ,    3.000 ,    3.000 ,    0.667 ,    0.000 ,    0.667 ,    0.000 ,    0.333 ,  "
        "  0.000 ,    1.000 \n"
        "    Simu ,    0.000 ,    3.000 ,    3.000 ,    0.500 ,    0.000 ,    0.500 ,    0.000 ,    0.500 ,  "
        "  0.000 ,    1.000 \n"
        "Matching ,    0.000 ,    3.000 ,    3.000 ,    0.500 ,    0.000 ,    0.500 ,    0.000 ,    0.333 ,  "
        "  0.000 ,    0.833 \n"
        "\n";
    // With a single well the global table and the well's table hold the same numbers, so both
    // reuse one header and one set of values. The location line shows world coordinates, then
    // one-based indices in brackets.
    EXPECT_EQ(TempDir::read(dir.file("stats.txt")),
              "# Statistics on conditioning\n"
              "Global Well Data Sand Proportion (Net to Gross) , 0.666667 , \n"
              "Global Well Data Simulated Sand Proportion (Net to Gross) , 0.5 , \n"
              "% Matching at Sand , 75 %, \n"
              "\n"
              "Global Well Data Channelized Facies Proportion , 0.666667 , \n"
              "Global Well Data Simulated Channelized Facies Proportion , 0.5 , \n"
              "% Matching at Channelized Facies , 75 %, \n"
              "       \n  Global" +
                  header + values + "Well name: W1\nWell location: 30-40 [4-5]\n    Well" + header + values);
}

TEST_F(DomainFixture, StatisticsFileOfAWellWithoutSandAndOfATurbiditeSystem) {
    auto well = world.well({{OB, 2}});
    well->initialize(Point2D(0, 0), Point2D(0, 0));
    ASSERT_TRUE(domain.attachWell(well.get()));
    fillColumn(*domain.at(0, 0), {{OB, 2}});
    well->moveActiveLevel(2);
    // Switching the system after the well is attached still changes the column titles of the file.
    world.parameters.setTurbidite();
    WellStat total;
    std::vector<WellStat> perWell;
    ASSERT_TRUE(domain.computeGlobalConditioningStats(total, perWell));
    TempDir dir;
    ASSERT_TRUE(domain.writeConditioningStats(dir.file("s.txt"), total, perWell));
    const std::string text = TempDir::read(dir.file("s.txt"));
    // The well has no sand, so the matching percentage would divide by zero; the file says N/A
    // instead.
    EXPECT_NE(text.find("% Matching at Sand , N/A, \n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hemipelagic Plug ,  Channel ,    Levee , Overbank ,  Pelagic ,"), std::string::npos)
        << text;
    // The directory "missing" does not exist, so the file cannot be opened and the call reports
    // this instead of throwing.
    EXPECT_FALSE(domain.writeConditioningStats(dir.file("missing/s.txt"), total, perWell));
    EXPECT_TRUE(world.sink.logged(ERROR, "Unable to open output file for writing!"));
}

// The same grid, with deviated wells and cores.
struct DomainWellsTest : ::testing::Test {
    WellWorld world;
    MeanderCalculator calc{&world.parameters, &world.tracer};
    SeedGenerator seed;
    MassBalance mb{false};
    Topo flat;
    Domain domain{&calc, &seed, &mb, &flat, 10, 10, 5, 5, Point2D(0, 0), 0, 0, 0, Facies()};

    std::unique_ptr<Well> wellAt(const Point2D& position, const std::string& name = "W1",
                                 Well* parent = nullptr) {
        auto well = world.well({{PB, 2}, {OB, 1}}, 0.0, 4.0, 100.0, parent);
        well->setName(name);
        well->initialize(position, position);
        return well;
    }

    /// A main well at `position` with one child well per further position.
    std::unique_ptr<Well> deviated(const Point2D& position, const std::vector<Point2D>& childPositions) {
        // Children are named C1, C2 and so on, the names that error messages quote. Each child
        // receives the main well's bare address, which stays valid when the owning pointer is
        // returned, and addChild takes over ownership of the child.
        auto well = wellAt(position, "M");
        for (size_t n = 0; n < childPositions.size(); ++n)
            well->addChild(wellAt(childPositions[n], "C" + std::to_string(n + 1), well.get()));
        return well;
    }
};

// ---------------------------------------------------------------------------------------------
// Attaching and detaching

TEST_F(DomainWellsTest, HalfACellGoesToTheNodeFartherFromZero) {
    // Both coordinates are exact halves: 2.5 becomes 3 and 1.5 becomes 2.
    auto well = wellAt(Point2D(25, 15));
    ASSERT_TRUE(domain.attachWell(well.get()));
    EXPECT_EQ(domain.at(3, 2)->getWell(), well.get());
    EXPECT_EQ(well->gridIndex(), Point2D(4, 3));
    auto below = wellAt(Point2D(-5, 0), "W2");
    EXPECT_FALSE(domain.attachWell(below.get()));  // -0.5 rounds to -1
}

TEST_F(DomainWellsTest, ADeviatedWellAttachesEveryPieceAndDetachesThemAll) {
    auto well = deviated(Point2D(0, 0), {Point2D(10, 0), Point2D(20, 10)});
    // addWell links the main well and its children, each to the column under its own position, and
    // removeWell undoes the whole set.
    ASSERT_TRUE(domain.addWell(well.get()));
    EXPECT_EQ(domain.at(0, 0)->getWell(), well.get());
    EXPECT_EQ(domain.at(1, 0)->getWell(), well->children()[0].get());
    EXPECT_EQ(domain.at(2, 1)->getWell(), well->children()[1].get());
    EXPECT_EQ(well->children()[1]->gridIndex(), Point2D(3, 2));
    domain.removeWell(well.get());
    EXPECT_EQ(domain.at(0, 0)->getWell(), nullptr);
    EXPECT_EQ(domain.at(1, 0)->getWell(), nullptr);
    EXPECT_EQ(domain.at(2, 1)->getWell(), nullptr);
}

TEST_F(DomainWellsTest, AFailedAddLeavesNoPieceLinked) {
    // C2 falls on column 6 of a grid that ends at 4. The two pieces in front of it have valid
    // columns, and the failed call must not leave links to them behind.
    auto well = deviated(Point2D(0, 0), {Point2D(10, 0), Point2D(60, 0)});
    EXPECT_FALSE(domain.addWell(well.get()));
    EXPECT_TRUE(world.sink.logged(ERROR, "Well C2 goes out of the domain!"));
    EXPECT_EQ(domain.at(0, 0)->getWell(), nullptr);
    EXPECT_EQ(domain.at(1, 0)->getWell(), nullptr);
}

TEST_F(DomainWellsTest, AFailedAddLeavesTheWellInTheWayLinked) {
    auto other = wellAt(Point2D(20, 0), "O");
    ASSERT_TRUE(domain.addWell(other.get()));
    // The child would land on column (2, 0), which well O holds, while the main piece fits at (1,
    // 0).
    auto well = deviated(Point2D(10, 0), {Point2D(20, 0)});
    EXPECT_FALSE(domain.addWell(well.get()));
    EXPECT_TRUE(world.sink.logged(ERROR, "There is already a well at 2 0"));
    EXPECT_EQ(domain.at(1, 0)->getWell(), nullptr);
    EXPECT_EQ(domain.at(2, 0)->getWell(), other.get());
    // Removing the discarded well does not unlink the other one either.
    domain.removeWell(well.get());
    // The discarded child maps to O's column too. Unlinking by position alone would cut O's link,
    // so removal has to look at which well the column refers to.
    EXPECT_EQ(domain.at(2, 0)->getWell(), other.get());
}

TEST_F(DomainWellsTest, DetachingAWellOutsideTheGridOnlyReportsIt) {
    auto outside = wellAt(Point2D(0, 80), "W9");
    // Clearing first lets the next check compare the whole list of messages, which proves that
    // nothing else was reported.
    world.sink.clear();
    domain.detachWell(outside.get());
    EXPECT_EQ(world.sink.logged(), (std::vector<Logged>{{ERROR, "Well W9 is out of the domain!"}}));
}

// ---------------------------------------------------------------------------------------------
// Cores and pseudo-wells

struct CoreTest : DomainWellsTest {
    // One core object serves every extraction of a test, so a call has to replace what the
    // previous one left in it.
    Core core{"C", nullptr};
};

TEST_F(CoreTest, AnEmptyColumnGivesAnEmptyCoreAtItsTop) {
    domain.at(1, 2)->_zb = domain.at(1, 2)->_zt = 4.0;
    // Indices (2, 3) mean column (1, 2). With 1e30 for both limits nothing is cut off, and the
    // head lies at the column's top even though there is no sample.
    ASSERT_TRUE(domain.extractCore(2, 3, core, 1e30, 1e30));
    EXPECT_TRUE(core.samples().empty());
    EXPECT_EQ(core.getHead().get_z(), 4.0);
    EXPECT_EQ(core.getLocation(), Point2D(10, 20));
}

TEST_F(CoreTest, RunsOfOneCodeBecomeOneSample) {
    // Top down: CL 0.3 m, CL 0.2 m (another grain class), PB 0.5 m, a PB unit of no thickness
    // carrying an age gap, and OB 1 m; geographic top 2.
    setUnits(*domain.at(4, 4), {{OB, 100, 0}, {PB, 0, 255}, {PB, 50, 5}, {CL, 20, 1, 9}, {CL, 30, 2, 11}},
             0.0, 400);
    ASSERT_TRUE(domain.extractCore(5, 5, core, 1e30, 1e30));
    ASSERT_EQ(core.samples().size(), 3u);
    const CoreSample& cl = core.samples()[0];
    EXPECT_EQ(cl._facies, CL);
    EXPECT_NEAR(cl._bottom, 1.5, 1e-9);
    EXPECT_EQ(cl._grain, 9);  // the lower unit's class
    // Ages count down from the column's 400 by the gaps passed on the way: 400 - 2 - 1 = 397.
    EXPECT_EQ(cl._age, 397);
    EXPECT_EQ(cl._label, "CL");
    const CoreSample& pb = core.samples()[1];
    EXPECT_EQ(pb._facies, PB);
    EXPECT_NEAR(pb._bottom, 1.0, 1e-9);
    // The unit without thickness adds no length, but its gap still counts: 397 - 5 - 255 = 137.
    EXPECT_EQ(pb._age, 137);
    EXPECT_EQ(core.samples()[2]._facies, OB);
}

TEST_F(CoreTest, AThinUnitOfAnotherFaciesGivesNoSample) {
    setUnits(*domain.at(0, 0), {{PB, 50}, {OB, 0, 3}, {PB, 50}});
    ASSERT_TRUE(domain.extractCore(1, 1, core, 1e30, 1e30));
    // The OB unit has no thickness and yields no sample, yet it still ends the run of PB, so the
    // two PB stretches are not merged.
    ASSERT_EQ(core.samples().size(), 2u);
    EXPECT_EQ(core.samples()[0]._facies, PB);
    EXPECT_EQ(core.samples()[1]._facies, PB);
}

TEST_F(CoreTest, CoresAreCutToTheElevationsAsked) {
    setUnits(*domain.at(0, 0), {{OB, 100}, {PB, 100}});
    // The limits are the lower one, then the upper one; a column from 0 to 2 m is trimmed at both
    // ends.
    ASSERT_TRUE(domain.extractCore(1, 1, core, 0.5, 1.5));
    EXPECT_EQ(core.getHead().get_z(), 1.5);
    EXPECT_NEAR(core.getBottom(), 0.5, 1e-9);
}

TEST_F(CoreTest, IndicesAreOneBased) {
    EXPECT_TRUE(domain.extractCore(5, 5, core, 1e30, 1e30));
    EXPECT_FALSE(domain.extractCore(0, 1, core, 1e30, 1e30));
    EXPECT_FALSE(domain.extractCore(6, 1, core, 1e30, 1e30));
    EXPECT_FALSE(domain.extractCore(1, 6, core, 1e30, 1e30));
    // The whole list is compared, so the successful call for the last column (5, 5) must have
    // logged nothing.
    EXPECT_EQ(world.sink.logged(), (std::vector<Logged>{{ERROR, "Core indices [0;1] out of range [5;5]"},
                                                        {ERROR, "Core indices [6;1] out of range [5;5]"},
                                                        {ERROR, "Core indices [1;6] out of range [5;5]"}}));
}

TEST_F(CoreTest, AFaciesCodeNoCoreTakesFails) {
    setUnits(*domain.at(0, 0), {{PB, 50}});
    // set_raw plants the code directly in the stored unit, after the column has been built with a
    // valid one.
    domain.at(0, 0)->_units[0]._facies.set_raw(14);
    EXPECT_FALSE(domain.extractCore(1, 1, core, 1e30, 1e30));
    ASSERT_FALSE(world.sink.messages().empty());
    EXPECT_EQ(world.sink.logged()[0],
              (Logged{ERROR, "Error when converting deposition into core:\n" + core.getMessage()}));
    EXPECT_FALSE(core.getMessage().empty());
}

TEST_F(CoreTest, PseudoWellsOfABoxGoJFastest) {
    ProgressDouble progress;
    progress.attach(world.tracer);
    // The two cores already in the vector must be replaced, not added to.
    std::vector<Core> cores(2, core);
    // The box is trimmed to the grid: -3 and 0 start at 1, and 99 stops after 5.
    ASSERT_TRUE(domain.extractPseudoWells(cores, -3, 0, 99, 99, 1e30, 1e30));
    ASSERT_EQ(cores.size(), 25u);
    EXPECT_EQ(cores[1].getName(), "Well_at_1-2");
    // With five columns along j, entry 5 is the first one of the second i.
    EXPECT_EQ(cores[5].getName(), "Well_at_2-1");
    EXPECT_EQ(cores.back().getName(), "Well_at_5-5");
    // One step for each value of i. This is checked before the next extraction, which would add
    // steps of its own.
    EXPECT_EQ(progress.steps(), std::vector<int32_t>(5, 1));

    // The upper bounds are excluded: i runs over 2 and 3, and j is 2 alone.
    ASSERT_TRUE(domain.extractPseudoWells(cores, 2, 2, 4, 3, 1e30, 1e30));
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_EQ(cores[1].getName(), "Well_at_3-2");
    // Equal bounds in i make an empty box, which is a success with no cores and not an error.
    ASSERT_TRUE(domain.extractPseudoWells(cores, 3, 1, 3, 6, 1e30, 1e30));
    EXPECT_TRUE(cores.empty());
}

TEST_F(CoreTest, AFailingColumnEmptiesThePseudoWells) {
    setUnits(*domain.at(1, 1), {{PB, 50}});
    // Columns with i = 0 come earlier and convert well, but a failure must not leave a partial
    // list.
    domain.at(1, 1)->_units[0]._facies.set_raw(15);
    std::vector<Core> cores;
    EXPECT_FALSE(domain.extractPseudoWells(cores, 1, 1, 6, 6, 1e30, 1e30));
    EXPECT_TRUE(cores.empty());
}

// 30 rows of 4 columns, more rows than one batch of the pool. Column (i, j) holds PB, then OB, of
// thicknesses that change with i and j, so that no two neighbouring cores are alike.
struct PseudoWellsTest : ::testing::Test {
    static constexpr int32_t NX = 30, NY = 4;

    /// What one extraction of every column, cut at 0.5 m, gave.
    struct Result {
        bool extracted = false;
        std::vector<std::string> cores;
        std::vector<int32_t> steps;
        std::vector<Logged> messages;

        bool operator==(const Result&) const = default;
        // GoogleTest finds this function for its failure messages; it prints counts in place of
        // the full core texts.
        friend void PrintTo(const Result& r, std::ostream* out) {
            *out << (r.extracted ? "extracted, " : "failed, ") << r.cores.size() << " cores, "
                 << r.steps.size() << " steps, messages: " << ::testing::PrintToString(r.messages);
        }
    };

    WellWorld world;
    MeanderCalculator calc{&world.parameters, &world.tracer};
    SeedGenerator seed;
    MassBalance mb{false};
    Topo flat;
    Domain domain{&calc, &seed, &mb, &flat, 10, 10, NX, NY, Point2D(0, 0), 0, 0, 0, Facies()};

    PseudoWellsTest() { layColumns(); }

    void layColumns() {
        for (int32_t i = 0; i < NX; ++i) {
            for (int32_t j = 0; j < NY; ++j) {
                // PB takes 10 to 59 steps and OB 20 to 59. Column (17, 2), for instance, gets 10 +
                // 145 % 50 = 55 steps of PB and 20 + 91 % 40 = 31 of OB.
                setUnits(*domain.at(i, j),
                         {{PB, 10 + (7 * i + 13 * j) % 50, 1, 3}, {OB, 20 + (5 * i + 3 * j) % 40, 2, 5}}, 0.0,
                         static_cast<uint32_t>(100 + i));
            }
        }
    }

    Result extract(unsigned threads) {
        return withPoolOf(threads, [&] {
            // Progress and messages start afresh for each run, so that two results can be compared
            // as a whole.
            Result result;
            ProgressDouble progress;
            progress.attach(world.tracer);
            world.sink.clear();
            // The prefilled cores show whether the vector is replaced on success and emptied on
            // failure.
            std::vector<Core> cores(3, Core("kept", nullptr));
            result.extracted = domain.extractPseudoWells(cores, 1, 1, NX + 1, NY + 1, 0.5, 1e30);
            for (const Core& core : cores) result.cores.push_back(core.getName() + "\n" + core.toText());
            result.steps = progress.steps();
            result.messages = world.sink.logged();
            return result;
        });
    }
};

TEST_F(PseudoWellsTest, AreTheSameWithOneThreadAndWithSeveral) {
    const Result alone = extract(1);
    ASSERT_TRUE(alone.extracted);
    ASSERT_EQ(alone.cores.size(), size_t{NX * NY});
    // Entry 4 x 17 + 2 belongs to column (17, 2), named with one-based indices.
    EXPECT_EQ(alone.cores[4 * 17 + 2].rfind("Well_at_18-3\n", 0), 0u);
    EXPECT_EQ(alone.steps, std::vector<int32_t>(NX, 1));
    EXPECT_TRUE(alone.messages.empty());
    EXPECT_EQ(extract(5), alone);
}

TEST_F(PseudoWellsTest, TheFirstFailingColumnInRowOrderIsReported) {
    struct Bad {
        int32_t i, j;
        uint8_t raw;
    };
    struct Case {
        const char* name;
        std::vector<Bad> bad;
        // Rows finished ahead of the failing one, each of which reports one progress step.
        size_t rowsBefore;
        const char* identifier;
    };
    const Case cases[] = {
        {"first column", {{0, 0, 14}}, 0, "14"},
        {"two in one late row", {{27, 3, 15}, {27, 1, 14}}, 27, "14"},
        {"a later row's earlier column", {{25, 0, 15}, {12, 3, 14}}, 12, "14"},
        {"last column", {{NX - 1, NY - 1, 15}}, NX - 1, "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lays all columns anew, which also wipes the bad codes of the previous case.
        layColumns();
        // The last unit is the topmost, and cores are read from the top, hence sample #0 in the
        // expected message.
        for (const Bad& bad : c.bad) domain.at(bad.i, bad.j)->_units.back()._facies.set_raw(bad.raw);
        const Result expected{false,
                              {},
                              std::vector<int32_t>(c.rowsBefore, 1),
                              {{ERROR,
                                "Error when converting deposition into core:\nInvalid facies for sample "
                                "#0 (unknown facies identifier: " +
                                    std::string(c.identifier) + ")"}}};
        EXPECT_EQ(extract(1), expected);
        // With several threads a later row may fail earlier in time, but the report has to name
        // the first one in row order, with the same number of steps.
        EXPECT_EQ(extract(5), expected);
    }
}

}  // namespace
}  // namespace ravol::test
