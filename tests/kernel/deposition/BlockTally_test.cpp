// The block's composition as the domain keeps it through every kind of change a column goes
// through: the very doubles of a composition counted afresh, and the totals its columns hold.
#include "kernel/deposition/BlockTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/channel/ChannelCell.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol::test {
namespace {

constexpr int32_t CODES = BlockComposition::CODE_COUNT;

/// The composition worked out column by column: whole steps per code, the mean of top minus
/// bottom, the lowest geographic bottom.
struct Totals {
    std::array<int64_t, CODES> steps{};
    double deposit = 0.0;
    double minBottomGeo = UNDEFINED_REAL;
    double columns = 0.0;

    explicit Totals(const Domain& domain) {
        for (int32_t j = 0; j < domain.get_ny(); ++j) {
            for (int32_t i = 0; i < domain.get_nx(); ++i) {
                const DepositionSet& column = *domain.at(i, j);
                for (const DepositionUnit& unit : column.units()) steps[unit._facies.code()] += unit._steps;
                deposit += std::max(0.0, column.getTop(false) - column.getBottom());
                minBottomGeo = std::min(minBottomGeo, column.getBottom() + (column._zref + column._zflat));
                columns += 1.0;
            }
        }
        deposit /= columns;
    }
};

/// The composition kept is the one counted afresh, to the last bit, and holds the column totals.
void expectKeptAsCounted(const Domain& domain, const std::string& after) {
    const BlockComposition kept = domain.composition();
    const BlockComposition counted = domain.recountComposition();
    const Totals totals(domain);
    EXPECT_EQ(kept.minBottomGeo(), counted.minBottomGeo()) << after;
    EXPECT_EQ(kept.minBottomGeo(), totals.minBottomGeo) << after;
    EXPECT_EQ(kept.depositThickness(), counted.depositThickness()) << after;
    EXPECT_NEAR(kept.depositThickness(), totals.deposit, 1e-12 * (1.0 + totals.deposit)) << after;
    for (int32_t code = 0; code < CODES; ++code) {
        EXPECT_EQ(kept.faciesThickness(code), counted.faciesThickness(code)) << after << ", code " << code;
        EXPECT_EQ(kept.faciesThickness(code),
                  static_cast<double>(totals.steps[static_cast<size_t>(code)]) * DU_STEP / totals.columns)
            << after << ", code " << code;
    }
    EXPECT_TRUE(kept == counted) << after;
}

/// Stacks of one to eight units of the codes a run lays, on bottoms between -1 and 2 m.
void randomStacks(Domain& domain, uint32_t seed) {
    std::mt19937 engine(seed);
    const uint8_t codes[] = {1, 2, 3, 7, 8, 9, 11, 12};
    for (int32_t j = 0; j < domain.get_ny(); ++j) {
        for (int32_t i = 0; i < domain.get_nx(); ++i) {
            std::vector<Unit> stack(1 + engine() % 8);
            for (Unit& unit : stack) {
                unit = {codes[engine() % 8], static_cast<int32_t>(1 + engine() % 300),
                        static_cast<uint8_t>(engine() % 3)};
            }
            setUnits(*domain.at(i, j), stack, 0.01 * static_cast<double>(engine() % 300) - 1.0, 40);
        }
    }
}

GridReal constantGrid(const Domain& domain, double value) {
    return GridReal(domain.get_dx(), domain.get_dy(), domain.get_nx(), domain.get_ny(), 0, 0, value);
}

// Every way a column changes, each applied to the block left by the ones before it (7 by 5 columns
// of 10 m at reference elevation 50, iteration 40 on).
struct Change {
    const char* name;
    std::function<void(Domain&, DomainWorld&)> apply;
    /// False for a change that leaves the geographic block where it was.
    bool showsInTheComposition = true;
};

const Change CHANGES[] = {
    {"a deposit", [](Domain& d, DomainWorld& w) { d.at(1, 2)->deposit(0.37, Facies(2, 3), 41, w.mb); }},
    {"a deposit up to a level, graded",
     [](Domain& d, DomainWorld& w) {
         d.at(3, 1)->depositUpToWithGrain(d.at(3, 1)->getTop(false) + 1.2, Facies(1, 4), 0.6, 42, w.mb);
     }},
    {"an erosion into the units", [](Domain& d, DomainWorld& w) { d.at(1, 2)->erode(0.55, &w.mb); }},
    {"an erosion down into the basement", [](Domain& d, DomainWorld&) { d.at(4, 4)->erode(40.0, nullptr); }},
    {"an erosion down to a water bed",
     [](Domain& d, DomainWorld&) {
         d.at(5, 0)->setWaterDepth(0.8);
         d.at(5, 0)->erodeToWaterBed(d.at(5, 0)->getTop(false) - 0.3);
     }},
    {"a removal from the base", [](Domain& d, DomainWorld&) { d.at(2, 2)->removeFromBase(0.73); }},
    {"a removal of more than the column holds",
     [](Domain& d, DomainWorld&) { d.at(6, 3)->removeFromBase(30.0); }},
    {"an unbooked deposit told",
     [](Domain& d, DomainWorld& w) {
         const double booked = d.at(0, 4)->depositUnbooked(0.26, Facies(8, 2), 43);
         w.mb.bookDeposit(booked, Facies(8, 2));
         d.at(0, 4)->tellBlock();
     }},
    {"a uniform layer", [](Domain& d, DomainWorld&) { d.depositUniformLayer(0.21, Facies(12, 1), 44); }},
    {"a pelagic drape", [](Domain& d, DomainWorld&) { d.depositPelagic(1000.0, 1.0, 45); }},
    {"depressions filled", [](Domain& d, DomainWorld&) { d.fillDepressions(100.0, 0.5, 0.05, 0.6, 46); }},
    {"the channel's water filled",
     [](Domain& d, DomainWorld& w) {
         for (int32_t i = 0; i < 7; ++i) d.at(i, 3)->setWaterDepth(0.45);
         std::vector<ChannelCell> cells(7, ChannelCell(&w.calc));
         for (int32_t i = 0; i < 7; ++i) {
             cells[static_cast<size_t>(i)].i = i;
             cells[static_cast<size_t>(i)].j = 3;
         }
         d.fillChannelWaterDepth(cells, 47);
     }},
    {"tectonics",
     [](Domain& d, DomainWorld&) {
         for (int32_t i = 0; i < 7; ++i) d.at(i, 1)->setTectonicRate(-0.0007 * (i + 1));
         d.at(2, 4)->setTectonicRate(0.0013);
         d.at(4, 4)->setTectonicRate(-0.002);
         d.applyTectonics(1000);
     }},
    {"a surface eroded and filled to",
     [](Domain& d, DomainWorld&) { ASSERT_TRUE(d.replaceTopo(constantGrid(d, 51.3), 1, 48, 8, false)); }},
    {"a surface filled to",
     [](Domain& d, DomainWorld&) { ASSERT_TRUE(d.replaceTopo(constantGrid(d, 52.0), 2, 48, 9, false)); }},
    {"a surface eroded to",
     [](Domain& d, DomainWorld&) { ASSERT_TRUE(d.replaceTopo(constantGrid(d, 51.7), 3, 48, 8, false)); }},
    {"a base raised to a surface",
     [](Domain& d, DomainWorld&) { ASSERT_TRUE(d.replaceTopo(constantGrid(d, 50.4), 4, 48, 8, false)); }},
    {"a backup stacked back under an erosion",
     [](Domain& d, DomainWorld& w) {
         const std::unique_ptr<Domain> basement = d.cloneErodedTo(constantGrid(d, 50.9));
         ASSERT_NE(basement, nullptr);
         ASSERT_TRUE(d.replaceTopo(constantGrid(d, 50.9), 3, 49, 8, false));
         d.depositUniformLayer(0.5, Facies(7, 2), 50);
         d.at(3, 3)->deposit(2.0, Facies(2, 3), 51, w.mb);
         ASSERT_TRUE(d.stackOnBasement(*basement));
     }},
    {"a column read from another's record",
     [](Domain& d, DomainWorld&) {
         std::stringstream record;
         d.at(1, 1)->write(record);
         ASSERT_TRUE(d.at(5, 3)->read(record));
     }},
    {"the facies replaced", [](Domain& d, DomainWorld&) { ASSERT_TRUE(d.replaceFacies(11)); }},
    {"flattened",
     [](Domain& d, DomainWorld& w) {
         w.flat = Topo(10, 10, 7, 5, 0, 0, 0.0);
         for (int32_t i = 0; i < 7; ++i) w.flat.set_value_2d(i, 2, 0.3 * i);
         d.applyFlattening();
     },
     false},
    {"a new reference elevation", [](Domain& d, DomainWorld&) { d.at(6, 4)->setReferenceElevation(-20.0); }},
};

TEST(BlockTally, EveryChangeOfAColumnKeepsTheCompositionOfARecount) {
    DomainWorld world;
    const std::unique_ptr<Domain> domain = world.make(7, 5, 10, 10, 50.0);
    expectKeptAsCounted(*domain, "the start");
    randomStacks(*domain, 3);
    expectKeptAsCounted(*domain, "the random stacks");
    for (const Change& change : CHANGES) {
        const BlockComposition before = domain->composition();
        change.apply(*domain, world);
        if (change.showsInTheComposition) {
            EXPECT_FALSE(domain->composition() == before) << change.name << " changed nothing";
        }
        expectKeptAsCounted(*domain, change.name);
    }
}

TEST(BlockTally, ABlockCopiedOrReadBackHasTheCompositionOfItsOriginal) {
    DomainWorld world;
    const std::unique_ptr<Domain> domain = world.make(7, 5, 10, 10, 50.0);
    randomStacks(*domain, 5);
    domain->applyTectonics(1);
    const BlockComposition original = domain->composition();

    const std::unique_ptr<Domain> copy = world.make(7, 5, 10, 10, 50.0);
    randomStacks(*copy, 6);
    copy->composition();
    copy->copyFrom(*domain);
    EXPECT_TRUE(copy->composition() == original);
    expectKeptAsCounted(*copy, "a copy");

    std::stringstream block;
    ASSERT_TRUE(domain->write(block));
    // The block read in replaces one whose totals were kept, and changes as it runs on.
    const std::unique_ptr<Domain> read = world.make(7, 5, 10, 10, 50.0);
    randomStacks(*read, 7);
    read->composition();
    ASSERT_TRUE(read->read(block));
    EXPECT_TRUE(read->composition() == original);
    expectKeptAsCounted(*read, "a block read back");
    read->at(3, 2)->erode(0.37, nullptr);
    randomStacks(*read, 8);
    expectKeptAsCounted(*read, "a block read back and changed");
}

TEST(BlockTally, TheOrderOfTheChangesNeverShows) {
    // One block reaches its columns directly, the other after deposits, erosions and a first set
    // of stacks, asking for its composition in between: the same doubles.
    DomainWorld world;
    const std::unique_ptr<Domain> direct = world.make(9, 4);
    const std::unique_ptr<Domain> roundabout = world.make(9, 4);
    roundabout->depositUniformLayer(3.17, Facies(8, 1), 1);
    roundabout->composition();
    randomStacks(*roundabout, 12);
    roundabout->at(4, 2)->erode(1.11, nullptr);
    roundabout->composition();
    randomStacks(*roundabout, 11);
    randomStacks(*direct, 11);
    EXPECT_TRUE(direct->composition() == roundabout->composition());
    expectKeptAsCounted(*roundabout, "the roundabout way");
}

TEST(BlockTally, ABlockOfOneFaciesHoldsExactlyAllOfIt) {
    // Deposits of point bar, in the pieces a run lays them, on bottoms far from zero: the sums of steps
    // leave a drift in the tops, which must not make the share a hair above or below 1 (a share of
    // 1 + 1e-16 makes the migration constant of the statistics lines undefined).
    DomainWorld world;
    const std::unique_ptr<Domain> domain = world.make(5, 4, 10, 10, 0.0);
    std::mt19937 engine(17);
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 5; ++i) setUnits(*domain->at(i, j), {}, 137.1 + 0.37 * i - 0.61 * j);
    }
    const Facies pointBar(2, 3);
    for (uint32_t t = 1; t <= 300; ++t) {
        DepositionSet& column =
            *domain->at(static_cast<int32_t>(engine() % 5), static_cast<int32_t>(engine() % 4));
        column.deposit(0.01 * static_cast<double>(1 + engine() % 7) + 0.003, pointBar, t, world.mb);
        if (t % 50 == 0) column.erode(0.05, nullptr);
        EXPECT_EQ(domain->composition().proportion(2), 1.0) << "after deposit " << t;
    }
    expectKeptAsCounted(*domain, "the deposits of point bar");
}

// Columns (3 by 2):   (0,0) CL 1 m, PB 2 m    (1,0) OB 3 m          (2,0) nothing
//                     (0,1) PB 1.5 m          (1,1) LV 0.5, PB 0.5  (2,1) nothing, bottom at -2
TEST(BlockTally, CompositionMatchesTheDomainMeasures) {
    DomainWorld world;
    const std::unique_ptr<Domain> domain = world.make(3, 2);
    setUnits(*domain->at(0, 0), {{1, 100}, {2, 200}});
    setUnits(*domain->at(1, 0), {{8, 300}});
    setUnits(*domain->at(0, 1), {{2, 150}});
    setUnits(*domain->at(1, 1), {{7, 50}, {2, 50}}, 1.0);
    setUnits(*domain->at(2, 1), {}, -2.0);
    const BlockComposition block = domain->composition();
    EXPECT_DOUBLE_EQ(block.depositThickness(), 8.5 / 6.0);
    EXPECT_EQ(block.minBottomGeo(), -2.0);
    EXPECT_EQ(block.minBottomGeo(), domain->getBottomMinGeo());
    EXPECT_DOUBLE_EQ(block.depositThickness(), domain->getDepositThickness(1e30, 1e30));
    for (int32_t code = 0; code < CODES; ++code) {
        Facies f;
        f.set_raw(static_cast<uint8_t>(code));
        EXPECT_NEAR(block.faciesThickness(code), domain->getFaciesThickness(f, 1e30, 1e30), 1e-12) << code;
        EXPECT_NEAR(block.proportion(code), domain->getFaciesProportion(code, 1e30, 1e30), 1e-12) << code;
    }
    EXPECT_DOUBLE_EQ(block.proportion(2), 4.0 / 8.5);
    EXPECT_EQ(block.proportion(16), 0.0);
    EXPECT_EQ(block.proportion(-1), 0.0);
}

TEST(BlockTally, ABlockWithoutDepositHasNoProportion) {
    // Fresh, then flat at 2 m without units; a block of one column is all its one stack.
    DomainWorld world;
    const std::unique_ptr<Domain> domain = world.make(3, 2);
    for (int pass = 0; pass < 2; ++pass) {
        const BlockComposition block = domain->composition();
        EXPECT_EQ(block.depositThickness(), 0.0) << pass;
        for (int32_t code = 0; code < CODES; ++code) EXPECT_EQ(block.proportion(code), 0.0) << pass;
        for (int32_t k = 0; k < 6; ++k) setUnits(*domain->at(k % 3, k / 3), {}, 2.0);
    }
    EXPECT_EQ(domain->composition().minBottomGeo(), 2.0);
    const std::unique_ptr<Domain> one = world.make(1, 1);
    setUnits(*one->at(0, 0), {{2, 100}});
    EXPECT_EQ(one->composition().proportion(2), 1.0);
    EXPECT_EQ(one->composition().depositThickness(), 1.0);
}

}  // namespace
}  // namespace ravol::test
