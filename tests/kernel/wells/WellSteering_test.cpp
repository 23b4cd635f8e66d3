/*
 * Checks how a well steers the channel: it attracts or repels, scales migration, and forces or
 * blocks avulsions and aggradation. The answers depend on the active brick, the surface, the wet
 * flag and switches in the parameter store, so each test sets up that state before it asks. Two
 * helpers move the surface through small deposits. Links between a well and a channel point are
 * tested from both sides, including the destruction of the point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WellTestSupport.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/wells/Well.h"

namespace ravol::test {
namespace {

// Sets the well's notion of the column surface without moving its active level: a deposit that
// lies wholly above the top of a wet well changes nothing else.
void setSurfaceAboveTop(Well& well, double z) {
    DepositionSet column;
    const bool wet = well.is_wet();
    well.setWet(true);
    // The deposit starts 0.01 above the top and ends at z. For a top of 4.5 and z = 5 it is 0.49
    // thick from 4.51.
    well.onDeposit(Facies(OB), z - well.top() - 0.01, well.top() + 0.01, 1.0, column);
    // The wet flag was raised for the deposit alone; callers rely on getting the well back as they
    // gave it.
    well.setWet(wet);
}

// Sets the surface of a well whose active brick is channelized, below that brick's top.
void setSurfaceInActiveBrick(Well& well, double z) {
    DepositionSet column;
    // A deposit of 0.01 m from z - 0.01 ends exactly at z.
    well.onDeposit(Facies(OB), 0.01, z - 0.01, 0.0, column);
}

// Width 100 and depth 4 are the base of the distances expected in the tests; a width W below means
// these 100 m.
WellSettings steering(double migrationDistance = 1500) {
    WellSettings s;
    s.maxDepth = 4;
    s.width = 100;
    s.leveeWidth = 300;
    s.migrationDistance = migrationDistance;
    return s;
}

TEST(WellSteeringTest, SwitchedOffConditioningIsNeutral) {
    WellWorld world;
    world.parameters.setCondAvWells(false);
    auto well = world.well({{OB, 2}});
    well->setWet(true);
    // Each flag starts at the opposite of its neutral value, which proves that the call writes all
    // three.
    bool local = true, regional = true, aggradation = false;
    EXPECT_EQ(well->evaluateConditioning(Point2D(0, 0), &local, &regional, &aggradation), 0.0);
    EXPECT_FALSE(local);
    EXPECT_FALSE(regional);
    EXPECT_TRUE(aggradation);
}

TEST(WellSteeringTest, OverbankBrickRepelsWithAGaussianOfElevenWidths) {
    WellWorld world;
    auto well = world.well({{OB, 2}});
    well->setConditioningSettings(steering());
    EXPECT_DOUBLE_EQ(well->evaluateConditioning(Point2D(0, 0)), -1.0);
    // With r the distance, the value is -exp(-(1.73 r / 1100)^2), where 1100 is eleven widths. At
    // r = 1100 / 1.73 the exponent is exactly -1.
    EXPECT_DOUBLE_EQ(well->evaluateConditioning(Point2D(1100 / 1.73, 0)), -std::exp(-1.0));
    // Cross-flow distances count double.
    EXPECT_DOUBLE_EQ(well->evaluateConditioning(Point2D(0, 550 / 1.73)), -std::exp(-1.0));
}

TEST(WellSteeringTest, WetLeveeWellRefusesAggradation) {
    WellWorld world;
    world.parameters.setCondWellsForceAv(false);
    auto well = world.well({{LV, 2}});
    well->setWet(true);
    bool aggradation = true;
    // Flags that the caller does not need may be passed as null.
    well->evaluateConditioning(Point2D(0, 0), nullptr, nullptr, &aggradation);
    EXPECT_FALSE(aggradation);
    EXPECT_TRUE(well->aggradationBlocked());
    well->setWet(false);
    EXPECT_FALSE(well->aggradationBlocked());
}

TEST(WellSteeringTest, ProtectionRadiusKeepsTheChannelOffAHonouredSandBody) {
    WellWorld world;
    auto well = world.well({{OB, 2}, {PB, 2.5}});
    well->setConditioningSettings(steering());
    // 4.5 is the top of the well, so the PB brick from 2 to 4.5 is complete, yet it remains the
    // active brick with index 1.
    well->moveActiveLevel(4.5);
    setSurfaceAboveTop(*well, 5);
    ASSERT_EQ(well->surface(), 5.0);
    ASSERT_EQ(well->activeBrickIndex(), 1);
    // The channel reaches from 5 - 3.92 = 1.08 up to 5 and would cut through the whole PB brick.
    // The two distances below stand on either side of the resulting radius.
    EXPECT_DOUBLE_EQ(well->protectionRadius(5 - 0.98 * 4, 5), 25.0);
    EXPECT_EQ(well->evaluateConditioning(Point2D(24.9, 0)), -2.0);
    EXPECT_NE(well->evaluateConditioning(Point2D(25.1, 0)), -2.0);
    // At its own place the well repels and never forces an avulsion.
    EXPECT_FALSE(well->forcesLocalAvulsion());
    EXPECT_FALSE(well->forcesRegionalAvulsion());
}

TEST(WellSteeringTest, MigrationFactorIsNeutralBeyondTheMigrationDistance) {
    WellWorld world;
    auto well = world.well({{OB, 2}});
    well->setConditioningSettings(steering(1500));
    // The distance a is taken from the channel's edge, half a width nearer than its centre: 1551 -
    // 50 = 1501, just beyond the migration distance of 1500.
    EXPECT_EQ(well->influenceFactor(Point3D(1551, 0, 1)), 1.0);
    EXPECT_EQ(well->influenceFactor(Point3D(650, 0, 1)), 1.0);  // a = 600 is at 6 W
    EXPECT_EQ(well->influenceFactor(Point3D(50, 0, 1)), 0.0);   // overbank stops the channel
    // The value fits a ramp from a = 200 to a = 600, as (400 - 200) / 400 = 0.5.
    EXPECT_EQ(well->influenceFactor(Point3D(450, 0, 1)), 0.5);  // a = 400, halfway up the ramp
    // A factor of 0 switches the influence off, even where overbank stopped the channel above.
    world.parameters.setCondMigWellsFactor(0);
    EXPECT_EQ(well->influenceFactor(Point3D(50, 0, 1)), 1.0);
}

TEST(WellSteeringTest, MigrationFactorNearANonChannelizedBrickBoundary) {
    WellWorld world;
    auto well = world.well({{PB, 1}, {OB, 1}});
    well->setConditioningSettings(steering());
    well->moveActiveLevel(0.5);
    EXPECT_EQ(well->influenceFactor(Point3D(0, 0, 0.95)), 2.0);  // h = 0.05
    // Here h = 1 - 0.85 = 0.15. The difference is not exact in doubles, hence the tolerance.
    EXPECT_NEAR(well->influenceFactor(Point3D(0, 0, 0.85)), 1.5, 1e-12);
    // A wet well that is not honoured: 1 for a channelized brick, 2 for any other.
    well->setWet(true);
    EXPECT_EQ(well->influenceFactor(Point3D(900, 0, 0.85)), 1.0);
    // 1.5 lies in the OB brick from 1 to 2, so the same point now gets the other factor.
    well->moveActiveLevel(1.5);
    EXPECT_EQ(well->influenceFactor(Point3D(900, 0, 0.85)), 2.0);
}

TEST(WellSteeringTest, RampAndItsLimits) {
    EXPECT_EQ(Well::ramp(5, 0, 10), 0.5);
    EXPECT_EQ(Well::ramp(-1, 0, 10), 0.0);
    EXPECT_EQ(Well::ramp(11, 0, 10), 1.0);
    // Equal limits leave no slope to divide by; a value on the limit counts as past it.
    EXPECT_EQ(Well::ramp(3, 3, 3), 1.0);
    try {
        Well::ramp(0, 2, 1);
        FAIL();
    } catch (const KernelException& e) {
        // Searching backwards from position 0 tests for a prefix, so whatever follows the path in
        // the message is left free.
        EXPECT_EQ(std::string(e.what()).rfind("lim1 <= lim2 failed at [src/kernel/wells/Well.cpp", 0), 0u);
    }
}

TEST(WellSteeringTest, LinkStoresFactorModeAndUnlinksCleanly) {
    WellWorld world;
    auto well = world.well({{OB, 2}});
    well->setConditioningSettings(steering());
    struct Case {
        Point3D position;
        double factor;
        int32_t mode;
    };
    const Case cases[] = {{Point3D(2000, 0, 1), 1.0, 0}, {Point3D(50, 0, 1), 0.0, 2}};
    for (const Case& c : cases) {
        // The point lives for one pass of the loop, so its destructor unlinks the well before the
        // next case links again.
        ChannelPoint point(c.position);
        linkWellToChannelPoint(well.get(), &point);
        EXPECT_EQ(point.wellFactor(), c.factor);
        EXPECT_EQ(point.wellMode(), c.mode);
        EXPECT_EQ(point.getWell(), well.get());
        EXPECT_EQ(well->channelPoint(), &point);
        linkWellToChannelPoint(well.get(), &point);  // linking again keeps the link
        EXPECT_EQ(well->channelPoint(), &point);
    }
    EXPECT_EQ(well->channelPoint(), nullptr);  // the point's destructor unlinked it

    ChannelPoint first(Point3D(2000, 0, 1));
    {
        ChannelPoint second(Point3D(2000, 0, 1));
        linkWellToChannelPoint(well.get(), &first);
        // The second point now holds the well while the well stays linked to the first. Its
        // destructor therefore must not reset the well's link blindly.
        second.setWell(well.get());
    }
    EXPECT_EQ(well->channelPoint(), &first);  // a point the well left does not unlink it
    // Clearing resets the factor and mode to neutral and removes the link on both sides.
    first.clearWell();
    EXPECT_EQ(first.getWell(), nullptr);
    EXPECT_EQ(first.wellFactor(), 1.0);
    EXPECT_EQ(first.wellMode(), 0);
    EXPECT_EQ(well->channelPoint(), nullptr);
}

TEST(WellSteeringTest, SandBetweenSurfaceAndActiveLevelBlocksAvulsions) {
    WellWorld world;
    auto well = world.well({{OB, 1}, {PB, 3}, {OB, 2}});
    well->moveActiveLevel(4);
    // Starts at a value that differs from both outcomes, 20 when protected and 0 when not blocked.
    int32_t reason = -1;
    EXPECT_FALSE(well->sandProtected(reason));  // dry
    well->setWet(true);
    EXPECT_TRUE(well->sandProtected(reason));
    EXPECT_EQ(reason, 20);
    EXPECT_TRUE(well->avulsionBlocked(reason));
    // Measured from the well's bottom, sand makes up 3 of the 4 m below the active level. That
    // share of 0.75 is under 0.8 but over 0.5.
    world.parameters.setCondWellsBlockAvRatio(0.8);
    EXPECT_FALSE(well->avulsionBlocked(reason));
    EXPECT_EQ(reason, 0);
    world.parameters.setCondWellsBlockAvRatio(0.5);
    // The ratio is back at 0.5, so the refusal that follows comes from the switch.
    world.parameters.setCondWellsBlockAv(false);
    EXPECT_FALSE(well->avulsionBlocked(reason));
}

TEST(WellSteeringTest, AChildCanForceARegionalAvulsion) {
    WellWorld world;
    auto main = world.well({{OB, 2}});
    main->addChild(world.well({{PB, 1}, {OB, 1}}, 0, 4, 100, main.get()));
    main->setConditioningSettings(steering());
    Well& child = *main->children()[0];
    child.moveActiveLevel(0.5);
    setSurfaceInActiveBrick(child, 0.97);  // h = 0.03 below the 0.05 m threshold
    // The main well is overbank and does not attract at its own place, so the avulsion asked for
    // below comes from the child.
    EXPECT_FALSE(main->evaluateConditioning(main->localPosition()) > 0);
    EXPECT_TRUE(main->forcesRegionalAvulsion());
    EXPECT_TRUE(main->forcesLocalAvulsion());  // no channel point linked: distance 0
    world.parameters.setCondWellsForceAv(false);
    EXPECT_FALSE(main->forcesRegionalAvulsion());
}

// The turbiditic thresholds are the fluvial ones scaled by 14 in doubles: 0.05 x 14 and 0.1 x 14
// lie just above 0.7 and 1.4.
TEST(WellSteeringTest, TurbiditeThresholdsAreScaledFluvialOnes) {
    WellWorld world;
    auto well = world.well({{PB, 1}, {OB, 1}});
    well->setConditioningSettings(steering());
    well->moveActiveLevel(0.5);
    setSurfaceInActiveBrick(*well, 0.3);  // h = 1 - 0.3 = 0.7 exactly
    // The distance 0.7 is far above the fluvial threshold of 0.05.
    EXPECT_FALSE(well->forcesRegionalAvulsion());
    world.parameters.setTurbidite();
    EXPECT_TRUE(well->forcesRegionalAvulsion());

    auto deep = world.well({{PB, 2}, {OB, 1}});
    DepositionSet column;
    fillColumn(column, {{PB, 0.6}});
    // The 1.4 m left is just under the scaled threshold, so the PB brick counts as finished and
    // the active level moves to its top, 2. The world is still turbiditic from the step above.
    deep->onDeposit(Facies(PB), 0.6, 0, 0, column);  // 2 - 0.6 = 1.4 is left in the brick
    EXPECT_EQ(deep->activeBrickIndex(), 1);
    EXPECT_TRUE(world.sink.contains("Dep. Case G3 al=2\n"));
}

}  // namespace
}  // namespace ravol::test
