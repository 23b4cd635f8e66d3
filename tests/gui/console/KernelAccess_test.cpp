/*
 * Checks that KernelAccess hands out the installed simulator and that simulator's own parameters,
 * tracer and meander calculator, or null for all four when null is installed.
 */
#include "gui/console/KernelAccess.h"

#include <gtest/gtest.h>

#include <memory>

#include "interface/iSimulator.h"

namespace ravol {
namespace {

TEST(KernelAccess, AnswersNullUntilASimulatorIsInstalled) {
    KernelAccess::install(nullptr);
    EXPECT_EQ(KernelAccess::simulator(), nullptr);
    EXPECT_EQ(KernelAccess::parameters(), nullptr);
    EXPECT_EQ(KernelAccess::tracer(), nullptr);
    EXPECT_EQ(KernelAccess::meanderCalculator(), nullptr);
}

TEST(KernelAccess, ReachesTheInstalledSimulatorsObjects) {
    const std::unique_ptr<iSimulator> simulator(createSimulator());
    KernelAccess::install(simulator.get());
    EXPECT_EQ(KernelAccess::simulator(), simulator.get());
    EXPECT_EQ(KernelAccess::parameters(), simulator->getParameters());
    EXPECT_EQ(KernelAccess::tracer(), simulator->getTracer());
    EXPECT_EQ(KernelAccess::meanderCalculator(), simulator->getMeanderCalculator());
    // The test owns the simulator, so the shared pointer is cleared before the unique_ptr deletes
    // the object; otherwise later tests would reach a dead simulator.
    KernelAccess::install(nullptr);
}

}  // namespace
}  // namespace ravol
