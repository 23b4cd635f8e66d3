#include "kernel/deposition/Domain.h"

#include <gtest/gtest.h>

#include "../wells/WellTestSupport.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/SeedGenerator.h"
#include "kernel/foundation/Topo.h"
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
    WellWorld world;
    MeanderCalculator calc{&world.parameters, &world.tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    Domain domain{&calc, &seed, &balance, &flat, 10, 10, 5, 5, Point2D(0, 0), 0, 0, 0, Facies()};

    std::unique_ptr<Well> wellAt(const Point2D& worldPosition, const std::string& name = "W1") {
        auto well = world.well({{PB, 2}, {OB, 1}});
        well->setName(name);
        well->initialize(worldPosition, worldPosition);
        return well;
    }
};

TEST_F(DomainFixture, ConvertsBetweenWorldAndNodes) {
    EXPECT_EQ(domain.geoToIndex(Point2D(25, -5)), Point2D(3, -1));  // halves away from zero
    EXPECT_EQ(domain.indexToGeo(3, 4), Point2D(30, 40));
    EXPECT_TRUE(domain.isInside(4, 4));
    EXPECT_FALSE(domain.isInside(5, 0));
    EXPECT_FALSE(domain.isInside(0, -1));
    EXPECT_EQ(domain.at(2, 1)->_location_geo, Point2D(20, 10));
}

TEST_F(DomainFixture, RotatedDomainPlacesItsColumnsInTheWorld) {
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
    column->setUpperLimit(7.5);
    column->setFlatteningShift(1.0);
    column->setWaterDepth(2.0);
    auto well = wellAt(Point2D(31, 38));
    ASSERT_TRUE(domain.attachWell(well.get()));
    EXPECT_EQ(column->getWell(), well.get());
    EXPECT_EQ(well->gridIndex(), Point2D(4, 5));
    EXPECT_EQ(well->_zlimit, 7.5);
    EXPECT_EQ(well->_zflat, 1.0);
    EXPECT_TRUE(well->is_wet());
    column->setWaterDepth(0.0);
    EXPECT_FALSE(well->is_wet());
    column->setReferenceElevation(3.0);
    column->setUpperLimitGeo(20.0);
    EXPECT_EQ(well->_zref, 3.0);
    EXPECT_EQ(well->_zlimit, 16.0);

    auto second = wellAt(Point2D(29, 41), "W2");
    EXPECT_FALSE(domain.attachWell(second.get()));
    EXPECT_TRUE(world.sink.contains("##  ERROR  ## : There is already a well at 3 4\n"));
    auto outside = wellAt(Point2D(46, 0), "W3");
    EXPECT_FALSE(domain.attachWell(outside.get()));
    EXPECT_TRUE(world.sink.contains("##  ERROR  ## : Well W3 goes out of the domain!\n"));
    EXPECT_EQ(outside->gridIndex(), Point2D(0, 0));
}

TEST_F(DomainFixture, NegativeWaterDepthIsRefused) {
    try {
        domain.at(0, 0)->setWaterDepth(-1);
        FAIL();
    } catch (const KernelException& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("wd >= 0. failed at [src/kernel/deposition/DepositionSet.cpp", 0),
            0u);
    }
}

TEST_F(DomainFixture, NoWellNoStatistics) {
    WellStat total;
    std::vector<WellStat> perWell;
    EXPECT_FALSE(domain.computeGlobalConditioningStats(total, perWell));
    EXPECT_EQ(total._name, "Total");
    EXPECT_TRUE(domain.getConditioningStats().empty());
    EXPECT_TRUE(
        world.sink.contains("##  ERROR  ## : No deposits found inside wells to compute statistics\n"));
}

TEST_F(DomainFixture, StatisticsFileLayout) {
    auto well = wellAt(Point2D(30, 40));
    ASSERT_TRUE(domain.attachWell(well.get()));
    fillColumn(*domain.at(3, 4), {{PB, 1.5}, {OB, 1.5}});
    well->moveActiveLevel(3);
    WellStat total;
    std::vector<WellStat> perWell;
    ASSERT_TRUE(domain.computeGlobalConditioningStats(total, perWell));
    ASSERT_EQ(perWell.size(), 1u);
    EXPECT_TRUE(world.sink.contains("              : Global conditioning statistics\nTotal\n"));
    const auto records = domain.getConditioningStats();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]._name, "Total");
    EXPECT_NEAR(records[1].value(WellStat::Sand, WellStat::Data), 2.0 / 3, 1e-12);

    TempDir dir;
    ASSERT_TRUE(domain.writeConditioningStats(dir.file("stats.txt"), total, perWell));
    const std::string header =
        " ,   Bottom ,      Top ,   Length ,     Sand , Mud Plug ,  Channel ,    Levee , Overbank ,  Wetland "
        ",    Total \n";
    const std::string values =
        "    Data ,    0.000 ,    3.000 ,    3.000 ,    0.667 ,    0.000 ,    0.667 ,    0.000 ,    0.333 ,  "
        "  0.000 ,    1.000 \n"
        "    Simu ,    0.000 ,    3.000 ,    3.000 ,    0.500 ,    0.000 ,    0.500 ,    0.000 ,    0.500 ,  "
        "  0.000 ,    1.000 \n"
        "Matching ,    0.000 ,    3.000 ,    3.000 ,    0.500 ,    0.000 ,    0.500 ,    0.000 ,    0.333 ,  "
        "  0.000 ,    0.833 \n"
        "\n";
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
    world.parameters.setTurbidite();
    WellStat total;
    std::vector<WellStat> perWell;
    ASSERT_TRUE(domain.computeGlobalConditioningStats(total, perWell));
    TempDir dir;
    ASSERT_TRUE(domain.writeConditioningStats(dir.file("s.txt"), total, perWell));
    const std::string text = TempDir::read(dir.file("s.txt"));
    EXPECT_NE(text.find("% Matching at Sand , N/A, \n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hemipelagic Plug ,  Channel ,    Levee , Overbank ,  Pelagic ,"), std::string::npos)
        << text;
    EXPECT_FALSE(domain.writeConditioningStats(dir.file("missing/s.txt"), total, perWell));
    EXPECT_TRUE(world.sink.contains("##  ERROR  ## : Unable to open output file for writing!\n"));
}

}  // namespace
}  // namespace ravol::test
