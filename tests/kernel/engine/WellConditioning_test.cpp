/*
 * Checks how wells steer the channel through WellConditioning: they can refuse aggradation or
 * avulsion, ask for avulsions, report that they are all honoured, and receive geometry settings
 * derived from keywords. The fixture keeps one map of wells, one parameter set and one seed, and
 * the conditioning object works on that same map and parameter set. A test therefore adds wells or
 * changes a keyword after construction and the next call sees it. Random draws go through the
 * uniform generator passed to the call, and outcomes are read from return values and from the
 * messages recorded by the world's sink.
 */
#include "kernel/engine/WellConditioning.h"

#include <gtest/gtest.h>

#include <climits>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellTestSupport.h"

namespace ravol::test {
namespace {

// Member order matters, because C++ builds members in declaration order: the uniform generator
// needs the seed, and the conditioning needs the map and the world.
struct ConditioningFixture : ::testing::Test {
    WellWorld world;
    WellMap wells;
    SeedGenerator seed;
    UniformDistributionGenerator uniform{seed, 0.0, 1.0};
    WellConditioning conditioning{wells, world.parameters, world.tracer};

    // Forcing starts switched off so that a test gets forced avulsions only after addForcingWell
    // turns it on.
    ConditioningFixture() { world.parameters.setCondWellsForceAv(false); }

    /// A wet levee well: it refuses every aggradation.
    void addBlockingWell(const std::string& name) {
        auto well = world.well({{LV, 2}});
        well->setWet(true);
        wells.emplace(name, std::move(well));
    }
    /// A main well whose child sits just under the surface in its sand: it asks for avulsions.
    void addForcingWell(const std::string& name) {
        auto main = world.well({{OB, 2}});
        // The child gets a raw pointer to its parent. It stays valid when main is moved into the
        // map, because moving a unique_ptr does not move the Well it owns.
        main->addChild(world.well({{PB, 1}, {OB, 1}}, 0, 4, 100, main.get()));
        WellSettings steering;
        steering.maxDepth = 4;
        steering.width = 100;
        steering.leveeWidth = 300;
        steering.migrationDistance = 1500;
        main->setConditioningSettings(steering);
        Well& child = *main->children()[0];
        // The child's first brick is 1 thick, so 0.5 puts the active level halfway up it, inside
        // the PB part. The overbank deposit below then brings the surface close above that level.
        child.moveActiveLevel(0.5);
        DepositionSet column;
        child.onDeposit(Facies(OB), 0.01, 0.96, 0.0, column);
        wells.emplace(name, std::move(main));
        world.parameters.setCondWellsForceAv(true);
    }
    // Period 10 gives the tests a process that fires at iterations 10 and 50, and period 0 one
    // that stays silent.
    static std::unique_ptr<TimeProcess> process(SeedGenerator& seed, int32_t period) {
        TimeProcessParams p;
        p.kind = 1;
        p.period = period;
        return TimeProcess::create(seed, p, 0);
    }
};

TEST_F(ConditioningFixture, WithoutWellsNothingIsBlockedForcedOrDrawn) {
    const int32_t state = seed.getSeed();
    int32_t postponement = -1;
    EXPECT_TRUE(conditioning.aggradationAllowed(uniform));
    EXPECT_TRUE(conditioning.avulsionAllowed(postponement, uniform));
    auto lav = process(seed, 10);
    EXPECT_FALSE(conditioning.localAvulsionForced(50, 0, lav.get()));
    EXPECT_FALSE(conditioning.regionalAvulsionForced(50, 0, lav.get()));
    // An unchanged seed shows that neither the four queries nor the creation of the process
    // consumed a random number. A draw here would shift the random sequence of runs that have no
    // wells.
    EXPECT_EQ(seed.getSeed(), state);
    EXPECT_FALSE(conditioning.allWellsHonored());
    world.parameters.setBool("COND_WELL_STOP_HONORED", true);
    // With no well in the map there is nothing left to honour, so the answer depends on the stop
    // keyword alone.
    EXPECT_TRUE(conditioning.allWellsHonored());
}

TEST_F(ConditioningFixture, RelaxationOverrulesABlockingWithItsProbability) {
    addBlockingWell("L");
    world.parameters.setDouble("COND_WELL_RELAX", 100);
    EXPECT_TRUE(conditioning.aggradationAllowed(uniform));
    EXPECT_TRUE(world.sink.logged(DEBUG, "   Blocking aggradation relaxed"));
    world.parameters.setDouble("COND_WELL_RELAX", 0);
    // At 0 percent no draw may relax the blocking, so the call is repeated 20 times to rule out a
    // lucky single draw.
    for (int k = 0; k < 20; ++k) EXPECT_FALSE(conditioning.aggradationAllowed(uniform));
    EXPECT_TRUE(world.sink.logged(DEBUG, "   Blocking aggradation confirmed"));
    // Without the conditioning trace the outcome is the same, and silent.
    world.tracer.setTraceConditioning(false);
    // The messages of the earlier calls must go first, or the check for silence would find them.
    world.sink.clear();
    EXPECT_FALSE(conditioning.aggradationAllowed(uniform));
    EXPECT_TRUE(world.sink.texts().empty());
}

TEST_F(ConditioningFixture, RelaxedShareFollowsThePercentage) {
    addBlockingWell("L");
    world.tracer.setTraceConditioning(false);
    world.parameters.setDouble("COND_WELL_RELAX", 25);
    int relaxed = 0;
    for (int k = 0; k < 4000; ++k) relaxed += conditioning.aggradationAllowed(uniform) ? 1 : 0;
    // The standard deviation of the share is sqrt(0.25 * 0.75 / 4000), about 0.007, so the
    // tolerance of 0.03 is more than four deviations wide and still tells 25 percent from 20 or
    // 30.
    EXPECT_NEAR(relaxed / 4000.0, 0.25, 0.03);
}

TEST_F(ConditioningFixture, BlockedAvulsionGivesTheWellsPostponement) {
    auto well = world.well({{OB, 1}, {PB, 3}, {OB, 2}});
    // Counted from the first brick, the thicknesses 1 + 3 put level 4 at the boundary between the
    // PB brick and the last OB brick.
    well->moveActiveLevel(4);
    well->setWet(true);
    wells.emplace("S", std::move(well));
    world.parameters.setDouble("COND_WELL_RELAX", 0);
    // The value -1 is a marker: finding 20 afterwards shows that the refusal wrote the
    // postponement through the reference.
    int32_t postponement = -1;
    EXPECT_FALSE(conditioning.avulsionAllowed(postponement, uniform));
    EXPECT_EQ(postponement, 20);
    EXPECT_TRUE(world.sink.logged(DEBUG, "   Blocking avulsion confirmed"));
}

TEST_F(ConditioningFixture, ForcedAvulsionsWaitForTheirIterationAndAFiringProcess) {
    addForcingWell("F");
    auto firing = process(seed, 10);
    auto silent = process(seed, 0);
    struct Case {
        uint32_t iteration;
        uint32_t next;
        const TimeProcess* process;
        bool leveeBreachesInOverbank;
        bool local;
        bool regional;
    };
    // Iteration 9 is before the next allowed iteration 10, so nothing is forced. At 10 a firing
    // process forces both kinds. With a silent or null process only the local avulsion can still
    // be forced, and only when AV_LV_OB is set.
    const Case cases[] = {
        {9, 10, firing.get(), false, false, false},  {10, 10, firing.get(), false, true, true},
        {10, 10, silent.get(), false, false, false}, {10, 10, silent.get(), true, true, false},
        {10, 10, nullptr, true, true, false},        {10, 10, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        world.parameters.setBool("AV_LV_OB", c.leveeBreachesInOverbank);
        EXPECT_EQ(conditioning.localAvulsionForced(c.iteration, c.next, c.process), c.local) << c.iteration;
        EXPECT_EQ(conditioning.regionalAvulsionForced(c.iteration, c.next, c.process), c.regional)
            << c.iteration;
    }
}

TEST_F(ConditioningFixture, HonouredRunNeedsEveryPieceOfEveryWell) {
    world.parameters.setBool("COND_WELL_STOP_HONORED", true);
    auto a = world.well({{PB, 1}});
    auto b = world.well({{PB, 1}});
    b->addChild(world.well({{OB, 1}}, 0, 4, 100, b.get()));
    // These references outlive the moves below, since the map takes over the pointers while the
    // wells stay where they are in memory.
    Well& pa = *a;
    Well& pb = *b;
    wells.emplace("A", std::move(a));
    wells.emplace("B", std::move(b));
    EXPECT_FALSE(conditioning.allWellsHonored());
    // Each piece has a single brick, so one step past it is enough to make that piece honoured.
    pa.nextActiveBrick();
    pb.nextActiveBrick();
    ASSERT_TRUE(pa.isHonored() && pb.isHonored());
    EXPECT_FALSE(conditioning.allWellsHonored());  // the child is not
    pb.children()[0]->nextActiveBrick();
    EXPECT_TRUE(conditioning.allWellsHonored());
    // Honoured wells do not stop the run by themselves: with the keyword off the answer is false
    // even though all three pieces are honoured.
    world.parameters.setBool("COND_WELL_STOP_HONORED", false);
    EXPECT_FALSE(conditioning.allWellsHonored());
}

TEST_F(ConditioningFixture, SettingsComeFromTheKeywordsAndTheFlowDirection) {
    Domain domain(&world.tracer, &world.parameters, 10, 10, 5, 5, Point2D(0, 0), 0, 0.0);
    domain.setSlopeAndFlowDirection(0.001, 0.0);  // flowing north: angle pi/2
    world.parameters.setDouble("CHNL_WIDTH", 50);
    world.parameters.setDouble("CHNL_MAX_DEPTH", 4);
    world.parameters.setDouble("AG_LV_WIDTH", 3);
    world.parameters.setCondMigWellsFactor(3);
    WellSettings s = WellConditioning::settings(world.parameters, domain);
    EXPECT_EQ(s.width, 50);
    EXPECT_EQ(s.maxDepth, 4);
    EXPECT_EQ(s.leveeWidth, 3);
    EXPECT_EQ(s.flowCos, domain.getFlowCos());
    EXPECT_EQ(s.flowSin, domain.getFlowSin());
    EXPECT_NEAR(s.flowSin, 1.0, 1e-9);
    EXPECT_EQ(s.closure, -1.0);
    // The migration distance is the factor times the channel width, here 3 * 50 = 150.
    EXPECT_EQ(s.migrationDistance, 150);
    world.parameters.setBool("COND_WELL_CLOSURE_ON", true);
    world.parameters.setDouble("COND_WELL_CLOSURE", 0.5);
    world.parameters.setCondMigWellsFactor(INT_MAX);
    s = WellConditioning::settings(world.parameters, domain);
    EXPECT_EQ(s.closure, 0.5);
    // The product has to be computed in double, because 50 * INT_MAX does not fit in a 32-bit
    // integer.
    EXPECT_EQ(s.migrationDistance, 50.0 * INT_MAX);

    wells.emplace("A", world.well({{PB, 1}}));
    // The well was added after the keywords were set, so its settings can only come from this
    // call.
    conditioning.applySettings(domain);
    EXPECT_EQ(wells.at("A")->settings().closure, 0.5);
    EXPECT_EQ(wells.at("A")->settings().width, 50);
}

}  // namespace
}  // namespace ravol::test
