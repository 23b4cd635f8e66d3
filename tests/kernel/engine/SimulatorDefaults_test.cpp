#include <gtest/gtest.h>

#include <string>

#include "SimulatorTestSupport.h"
#include "interface/RunStatus.h"

namespace ravol::test {
namespace {

/// The default parameter sets of both system types run a sequence from init to endRun without a single
/// error. (The benchmark runs them for thousands of iterations.)
class SimulatorDefaults : public SimulatorFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SimulatorDefaults, RunWithoutError) {
    if (GetParam()) params().setTurbidite();
    sim.getTracer()->setVerbosity(3);
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(sim.checkParameters(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.run(300), RunStatusCode::SUCCESS) << sim.getLastMessage();
    EXPECT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getIteration(), 300u);
    EXPECT_NE(sim.getChannel(), nullptr);
    EXPECT_TRUE(atLevel(FATAL).empty());
    EXPECT_TRUE(atLevel(ERROR).empty()) << atLevel(ERROR).front();
}

INSTANTIATE_TEST_SUITE_P(SystemTypes, SimulatorDefaults, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Turbidite" : "Fluvial"; });

}  // namespace
}  // namespace ravol::test
