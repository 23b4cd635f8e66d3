/*
 * Exercises how a domain takes in gridded input: surfaces that fill, cut or limit its columns,
 * tectonic rate maps, a basement to stack on, a domain to copy and a surface to erode a clone to.
 * Surfaces arrive in geographic elevation and are migrated to relative elevation before they touch
 * a column, so a surface that cannot be migrated makes the calling operation fail. The domain
 * stays tied to the fixture's world: the tests change its flattening surface between calls, and
 * read messages and deposited amounts back from it. GoogleTest builds a new fixture for each test,
 * so no column, message or budget carries over.
 */
#include "kernel/deposition/SurfaceReplacer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/FaciesCodes.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;

// A 3 by 2 grid of 10 m cells at the world origin, reference elevation 100; every column holds
// 2 m of OB from relative 0. Input surfaces are grids of the same nodes, geographic values.
struct SurfaceReplacerTest : ::testing::Test {
    // Must be declared before the domain: members are initialised in declaration order and the
    // domain's initialiser calls it. Destruction runs in reverse, so the domain goes first.
    DomainWorld world;
    std::unique_ptr<Domain> domain = world.make(3, 2, 10, 10, 100.0);

    SurfaceReplacerTest() {
        for (int32_t i = 0; i < 3; ++i) {
            // Thickness is given in steps of 1 cm, so 200 steps make the 2 m column. The last
            // argument is the age that the clone test reads back as 4.
            for (int32_t j = 0; j < 2; ++j) setUnits(*domain->at(i, j), {{OB, 200}}, 0.0, 4);
        }
    }

    // Passing UNDEFINED as z gives a surface without a single defined node, which the failure
    // tests rely on.
    static GridReal surface(double z, int32_t nx = 3, int32_t ny = 2) {
        return GridReal(10, 10, nx, ny, 0, 0, z);
    }

    // An undefined node is reported as a test failure, but the caller still continues with the
    // returned number.
    double value(const GridReal& grid, int32_t i, int32_t j) const {
        double v = 0;
        EXPECT_TRUE(grid.get_value_2d(i, j, v));
        return v;
    }
};

TEST_F(SurfaceReplacerTest, MigratedSurfacesAreRelativeAndFlattened) {
    GridReal input = surface(103.0);
    input.set_value_2d(2, 1, 104.5);
    Topo out;
    ASSERT_TRUE(domain->migrateTopography(input, out));
    EXPECT_EQ(out.get_nx(), 3);
    EXPECT_DOUBLE_EQ(value(out, 0, 0), 3.0);
    EXPECT_DOUBLE_EQ(value(out, 2, 1), 4.5);
    // Only the relief of the flattening surface counts, not its level. Node (0, 0) stays at 103 -
    // 100 = 3, while (2, 1) stands 1 m higher on the flattening surface and gives 104.5 - 100 - 1
    // = 3.5.
    world.flat = Topo(10, 10, 3, 2, 0, 0, 5.0);
    world.flat.set_value_2d(2, 1, 6.0);
    ASSERT_TRUE(domain->migrateTopography(input, out));
    EXPECT_DOUBLE_EQ(value(out, 0, 0), 3.0);
    EXPECT_DOUBLE_EQ(value(out, 2, 1), 3.5);
}

TEST_F(SurfaceReplacerTest, ASurfaceWithoutValuesCannotBeMigrated) {
    Topo out;
    EXPECT_FALSE(domain->migrateTopography(surface(UNDEFINED), out));
    EXPECT_TRUE(world.sink.logged(ERROR, "Error while migrating topography"));
    world.sink.clear();
    // Callers add their own message on top of the migration error, so the log tells which
    // operation was refused.
    EXPECT_FALSE(domain->replaceTopo(surface(UNDEFINED), 1, 5, OB, false));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot migrate input topography!"));
    EXPECT_FALSE(domain->loadUpperLimit(surface(UNDEFINED)));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot migrate input upper limit topography!"));
}

// One run of replaceTopo on the 2 m column; bottom and top are the relative elevations expected
// afterwards.
struct ModeCase {
    const char* name;
    int32_t mode;
    double z;   // relative elevation of the surface
    double wd;  // water depth of the column
    double bottom, top;
};

// Mode 1 moves the top either way, 2 only raises it, 3 only lowers it, and 4 raises the base and
// leaves the top alone. In the wet case the water surface is what must land on 1.5, so with 0.5 m
// of water the bed is cut from 2 to 1.
TEST_F(SurfaceReplacerTest, ModesMoveTheSurfaceOrTheBase) {
    const ModeCase cases[] = {
        {"erode and fill, dry, below the surface", 1, 3.0, 0.0, 0.0, 3.0},
        {"erode and fill, wet: the surface with water meets it", 1, 1.5, 0.5, 0.0, 1.0},
        {"fill", 2, 3.0, 0.0, 0.0, 3.0},
        {"fill below the column", 2, 1.0, 0.0, 0.0, 2.0},
        {"erode", 3, 1.5, 0.0, 0.0, 1.5},
        {"erode above the column", 3, 3.0, 0.0, 0.0, 2.0},
        {"cut the base", 4, 0.5, 0.0, 0.5, 2.0},
        {"cut below the base", 4, -1.0, 0.0, 0.0, 2.0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacement alters the columns, so each case needs its own domain to start from 2 m
        // again.
        auto fresh = world.make(3, 2, 10, 10, 100.0);
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 2; ++j) {
                setUnits(*fresh->at(i, j), {{OB, 200}}, 0.0, 4);
                fresh->at(i, j)->setWaterDepth(c.wd);
            }
        }
        ASSERT_TRUE(fresh->replaceTopo(surface(100.0 + c.z), c.mode, 9, PB, false));
        const DepositionSet& column = *fresh->at(2, 1);
        EXPECT_NEAR(column.getBottom(), c.bottom, 1e-9);
        EXPECT_NEAR(column.getTop(false), c.top, 1e-9);
    }
}

TEST_F(SurfaceReplacerTest, FilledDepositsTakeTheFaciesIterationAndBudgetAsked) {
    ASSERT_TRUE(domain->replaceTopo(surface(103.0), 2, 9, PB, false));
    const DepositionSet& column = *domain->at(0, 0);
    EXPECT_EQ(column.units().back()._facies.code(), PB);
    EXPECT_EQ(column.units().back()._facies.grain_class(), Facies(PB).grain_class());
    EXPECT_EQ(column.age(), 9u);
    // Sums over the grain classes, so the budget checks do not depend on which class the fill goes
    // to.
    const auto total = [](const MassBalance::ClassAmounts& amounts) {
        return std::accumulate(amounts.begin(), amounts.end(), 0.0);
    };
    // The first fill ran with the budget flag off, so its 6 m must not show up here or in the
    // total checked below.
    EXPECT_EQ(total(world.mb.deposited()), 0.0);
    ASSERT_TRUE(domain->replaceTopo(surface(104.0), 2, 10, PB, true));
    EXPECT_NEAR(total(world.mb.deposited()), 6.0, 1e-9);  // 1 m on each of the 6 columns
}

TEST_F(SurfaceReplacerTest, RefusedModesChangeNothing) {
    EXPECT_FALSE(domain->replaceTopo(surface(103.0), 0, 9, PB, false));
    EXPECT_FALSE(domain->replaceTopo(surface(103.0), 5, 9, PB, false));
    EXPECT_FALSE(domain->replaceTopo(surface(103.0), -1, 9, PB, false));
    // Comparing the whole log also proves that a refused mode emits exactly one message. Mode 0 is
    // recognised and has its own text, while 5 and -1 are reported as unknown.
    EXPECT_EQ(world.sink.logged(),
              (std::vector<Logged>{{ERROR, "SURF_EXCD mode not supported to replace topography!"},
                                   {ERROR, "Unknown mode (5) to replace topography!"},
                                   {ERROR, "Unknown mode (-1) to replace topography!"}}));
    EXPECT_EQ(domain->at(0, 0)->getTop(false), 2.0);
}

TEST_F(SurfaceReplacerTest, UpperLimits) {
    ASSERT_TRUE(domain->loadUpperLimit(surface(100.0)));
    EXPECT_EQ(domain->at(1, 1)->_zlimit, 0.0);
    world.flat = Topo(10, 10, 3, 2, 0, 0, 5.0);
    world.flat.set_value_2d(1, 1, 7.0);
    // A second load overwrites the earlier limits. The flattening surface is 2 m higher at (1, 1)
    // than elsewhere, so the limit there drops from 0 to 0 - 2 = -2.
    ASSERT_TRUE(domain->loadUpperLimit(surface(100.0)));
    EXPECT_EQ(domain->at(1, 1)->_zlimit, -2.0);
    EXPECT_EQ(domain->at(0, 0)->_zlimit, 0.0);
}

TEST_F(SurfaceReplacerTest, ATectonicMapOneNodeShortIsCompletedFromItsNeighbours) {
    // The map covers i = 0 and 1; domain nodes (2, 0) and (2, 1) fall outside it.
    GridReal map(10, 10, 2, 2, 0, 0, 0.0);
    map.set_value_2d(0, 0, 0.1);
    map.set_value_2d(1, 0, 0.2);
    map.set_value_2d(0, 1, 0.3);
    map.set_value_2d(1, 1, 0.4);
    ASSERT_TRUE(domain->loadTectoMap(map));
    EXPECT_EQ(domain->at(0, 1)->getTectonicRate(), 0.3);
    EXPECT_EQ(domain->at(1, 1)->getTectonicRate(), 0.4);
    // The first defined node around (2, q), lower indices first, is (1, 0) for both.
    EXPECT_EQ(domain->at(2, 0)->getTectonicRate(), 0.2);
    // The directly adjacent node (1, 1) holds 0.4, but the search order, not the distance,
    // decides, so the diagonal node wins.
    EXPECT_EQ(domain->at(2, 1)->getTectonicRate(), 0.2);
    EXPECT_EQ(world.sink.logged(),
              (std::vector<Logged>{{WARNING, "Domain not fully covered by Imported Tectonic Map at : 2 0"},
                                   {WARNING, "Domain not fully covered by Imported Tectonic Map at : 2 1"}}));
}

// The map covers only i = 0, leaving the 12 nodes of i = 1 uncovered. Rows 0 to 9 are named, row
// 10 yields the ellipsis and row 11 is silent, hence 11 messages. Silent nodes are still filled,
// as the last check shows.
TEST_F(SurfaceReplacerTest, CoverageWarningsStopAfterTenThenEllipsisOnce) {
    auto tall = world.make(2, 12);
    const GridReal map(10, 10, 1, 12, 0, 0, 0.5);
    ASSERT_TRUE(tall->loadTectoMap(map));
    const std::vector<Logged> logged = world.sink.logged();
    ASSERT_EQ(logged.size(), 11u);
    EXPECT_EQ(logged[9], (Logged{WARNING, "Domain not fully covered by Imported Tectonic Map at : 1 9"}));
    EXPECT_EQ(logged[10], (Logged{WARNING, "..."}));
    EXPECT_EQ(tall->at(1, 11)->getTectonicRate(), 0.5);
}

// All neighbours of (0, 0) are undefined too, so nothing can be borrowed. Loading stops at this
// first failure with one message, and even (2, 1), which has a value in the map, keeps its old
// rate of 0.
TEST_F(SurfaceReplacerTest, ANodeWithoutAnyDefinedValueNearbyFailsBeforeAnyChange) {
    domain->at(0, 0)->setTectonicRate(0.7);
    GridReal map(10, 10, 3, 2, 0, 0, UNDEFINED);
    map.set_value_2d(2, 1, 0.5);
    EXPECT_FALSE(domain->loadTectoMap(map));
    EXPECT_EQ(world.sink.logged(),
              (std::vector<Logged>{{ERROR, "At location iX=0,iY=0 the tectonic value is not defined!"}}));
    EXPECT_EQ(domain->at(0, 0)->getTectonicRate(), 0.7);
    EXPECT_EQ(domain->at(2, 1)->getTectonicRate(), 0.0);
}

TEST_F(SurfaceReplacerTest, BasementMustHaveTheSameLagsAndCounts) {
    auto other = world.make(3, 2, 20, 10, 100.0);
    EXPECT_FALSE(domain->stackOnBasement(*other));
    EXPECT_TRUE(world.sink.logged(ERROR, "Basement grid size does not match domain grid size"));
    // Placed elsewhere but of the same lattice: accepted; each column lands on its basement column.
    auto basement = world.make(3, 2, 10, 10, 100.0, Point2D(500, 0));
    // 300 steps from -3 end at 0, exactly where the domain column starts. After stacking, the
    // column begins at -3 with the basement's unit as its lowest.
    setUnits(*basement->at(1, 0), {{PB, 300}}, -3.0, 2);
    domain->at(1, 0)->_zb = 0.0;
    ASSERT_TRUE(domain->stackOnBasement(*basement));
    EXPECT_EQ(domain->at(1, 0)->getBottom(), -3.0);
    EXPECT_EQ(domain->at(1, 0)->units().front()._facies.code(), PB);
}

// Unlike stacking, copying also compares the origin: a shift of 1 m is enough to be refused, and
// the target keeps its columns.
TEST_F(SurfaceReplacerTest, CopyNeedsTheSamePlace) {
    auto elsewhere = world.make(3, 2, 10, 10, 100.0, Point2D(1, 0));
    try {
        domain->copyFrom(*elsewhere);
        FAIL();
    } catch (const KernelException& e) {
        // Matches only the start of the message, so the test does not depend on the source line
        // that follows the path.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "isCompatibleWith(dom, true) failed at [src/kernel/deposition/Domain.cpp", 0),
                  0u);
    }
    EXPECT_EQ(domain->at(0, 0)->getTop(false), 2.0);
}

// The clone loses the 3 m of water and is cut to 101.5 - 100 = 1.5. Erosion leaves the age at 4,
// and the source domain keeps both its top and its water.
TEST_F(SurfaceReplacerTest, TheErodedCloneIsADryCopyDownToTheSurface) {
    domain->at(1, 0)->setWaterDepth(3.0);
    auto clone = domain->cloneErodedTo(surface(101.5));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getReferenceElevation(), 100.0);
    EXPECT_NEAR(clone->at(1, 0)->getTop(false), 1.5, 1e-9);
    EXPECT_EQ(clone->at(1, 0)->getWaterDepth(), 0.0);
    EXPECT_EQ(clone->at(1, 0)->age(), 4u);
    EXPECT_EQ(domain->at(1, 0)->getTop(false), 2.0);
    EXPECT_EQ(domain->at(1, 0)->getWaterDepth(), 3.0);

    // Failure is signalled by a null pointer, so callers must test the result before using it.
    EXPECT_EQ(domain->cloneErodedTo(surface(UNDEFINED)), nullptr);
    EXPECT_TRUE(world.sink.logged(ERROR, "Failed to erode down to erosive surface"));
}

TEST_F(SurfaceReplacerTest, UniformFaciesKeepsEveryThickness) {
    setUnits(*domain->at(2, 0), {{PB, 150}, {OB, 120}}, -1.0, 4);
    ASSERT_TRUE(domain->replaceFacies(PB));
    const DepositionSet& column = *domain->at(2, 0);
    EXPECT_NEAR(column.getTop(false) - column.getBottom(), 2.7, 1e-9);
    // Steps are summed over however many units remain, so the test holds whether or not the two
    // units, now of equal facies, are merged: 150 + 120 = 270.
    int32_t steps = 0;
    for (const DepositionUnit& unit : column.units()) {
        EXPECT_EQ(unit._facies.code(), PB);
        steps += unit._steps;
    }
    EXPECT_EQ(steps, 270);
}

}  // namespace
}  // namespace ravol::test
