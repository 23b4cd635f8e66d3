/*
 * Checks how the keywords become the processes and generators that time and size the events of a
 * run. Some tests initialise a simulator, start a sequence and look at the resulting objects
 * through SimulatorProbe. Others only set keywords and ask for the overbank intensity or period,
 * which needs no initialisation.
 */
#include <gtest/gtest.h>

#include <string>

#include "SimulatorTestSupport.h"
#include "interface/RunStatus.h"

namespace ravol::test {
namespace {

using SimulatorProcesses = SimulatorFixture;

TEST_F(SimulatorProcesses, InitBuildsEveryProcessAndGenerator) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    EXPECT_NE(SimulatorProbe::epProcess(sim), nullptr);
    EXPECT_NE(SimulatorProbe::aggProcess(sim), nullptr);
    EXPECT_NE(SimulatorProbe::lavProcess(sim), nullptr);
    EXPECT_NE(SimulatorProbe::ravProcess(sim), nullptr);
    EXPECT_NE(SimulatorProbe::statsProcess(sim), nullptr);
    EXPECT_NE(SimulatorProbe::epGenerator(sim), nullptr);
    ASSERT_NE(SimulatorProbe::aggGenerator(sim), nullptr);
    ASSERT_NE(SimulatorProbe::scaleGenerator(sim), nullptr);
    // Fresh processes at iteration 0: the next forced avulsions come half a period on.
    EXPECT_EQ(SimulatorProbe::nextLav(sim), 140u);
    EXPECT_EQ(SimulatorProbe::nextRav(sim), 250u);
}

// Pointer identity shows whether newSequence kept an object or built a new one.
TEST_F(SimulatorProcesses, UnchangedSettingsKeepTheProcesses) {
    small();
    params().setInt("AV_LOC_FREQ", 1);
    params().setInt("AV_LOC_PERIOD", 250);
    start();
    TimeProcess* lav = SimulatorProbe::lavProcess(sim);
    DistributionGenerator* agg = SimulatorProbe::aggGenerator(sim);
    sim.setIteration(200);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(SimulatorProbe::lavProcess(sim), lav);
    EXPECT_EQ(SimulatorProbe::aggGenerator(sim), agg);
    // A kept process keeps the first iteration of a forced avulsion, half a period after its start.
    EXPECT_EQ(SimulatorProbe::nextLav(sim), 125u);
    EXPECT_FALSE(lav->isEventAt(249));
    EXPECT_TRUE(lav->isEventAt(250));  // the event due at 250 still comes at 250

    params().setInt("AV_LOC_PERIOD", 101);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_NE(SimulatorProbe::lavProcess(sim), nullptr);
    // The changed period rebuilds the process at iteration 200, and half of 101 is rounded down to
    // 50.
    EXPECT_EQ(SimulatorProbe::nextLav(sim), 200u + 50u);
    // The regional settings did not change, so their date still counts from iteration 0 and not
    // from 200.
    EXPECT_EQ(SimulatorProbe::nextRav(sim), 250u);
}

// AG_TYPE 0 outweighs the overbank keywords: the process still exists, but with period 0 in place
// of 5.
TEST_F(SimulatorProcesses, NoAggradationMeansNoOverbankEvent) {
    small();
    params().setInt("AG_TYPE", 0);
    params().setInt("AG_OB_FREQ", 1);
    params().setInt("AG_OB_PERIOD", 5);
    start();
    EXPECT_EQ(SimulatorProbe::aggProcess(sim)->getPeriod(), 0u);
    EXPECT_DOUBLE_EQ(sim.overbankPeriod(), 0.0);
}

TEST_F(SimulatorProcesses, NegativeDrawsAreReplaced) {
    small();
    // A mean of -1000 with a deviation of 1 makes practically each raw draw negative.
    for (const std::string prefix : {"AG_OB_", "CHNL_SCALE_"}) {
        params().setInt(prefix + "DIST", 2);
        params().setDouble(prefix + "NORM_MEAN", -1000.0);
        params().setDouble(prefix + "NORM_STDEV", 1.0);
    }
    ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    // The replacement differs by use: a negative intensity becomes 0, a negative scale 10.
    EXPECT_DOUBLE_EQ(SimulatorProbe::aggGenerator(sim)->draw(), 0.0);
    EXPECT_DOUBLE_EQ(SimulatorProbe::scaleGenerator(sim)->draw(), 10.0);
    EXPECT_LT(SimulatorProbe::epGenerator(sim)->draw(), 1.0);
}

TEST_F(SimulatorProcesses, OverbankIntensityByDistribution) {
    params().setDouble("AG_OB_CONST", 0.2);
    params().setDouble("AG_OB_MIN", 0.1);
    params().setDouble("AG_OB_MAX", 0.5);
    params().setDouble("AG_OB_NORM_MEAN", 0.7);
    params().setDouble("AG_OB_LOGNORM_MEAN", 0.9);
    // Indexed by AG_OB_DIST: the constant, the middle of the range, (0.1 + 0.5) / 2 = 0.3, the
    // normal mean, the lognormal mean, and 0 for kind 4.
    const double expected[] = {0.2, 0.3, 0.7, 0.9, 0.0};
    for (int32_t kind = 0; kind < 5; ++kind) {
        params().setInt("AG_OB_DIST", kind);
        EXPECT_DOUBLE_EQ(sim.overbankIntensity(), expected[kind]) << kind;
    }
}

TEST_F(SimulatorProcesses, OverbankPeriodOnlyInOverbankMode) {
    params().setInt("AG_OB_PERIOD", 40);
    params().setInt("AG_OB_POISSON", 60);
    struct Case {
        int32_t mode;
        int32_t frequency;
        double period;
    };
    // In mode 2, frequency 1 takes AG_OB_PERIOD, 2 takes AG_OB_POISSON and 0 gives none. The other
    // modes listed answer 0 even with a frequency set.
    const Case cases[] = {{2, 1, 40.0}, {2, 2, 60.0}, {2, 0, 0.0}, {1, 1, 0.0}, {0, 2, 0.0}, {4, 1, 0.0}};
    for (const Case& c : cases) {
        params().setInt("AG_TYPE", c.mode);
        params().setInt("AG_OB_FREQ", c.frequency);
        EXPECT_DOUBLE_EQ(sim.overbankPeriod(), c.period) << c.mode << " " << c.frequency;
    }
}

}  // namespace
}  // namespace ravol::test
