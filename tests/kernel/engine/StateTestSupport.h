#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interface/RunStatus.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {

/// A fluvial simulation on a small grid of 40 x 30 cells of 10 m, its messages recorded, and a folder.
class SimulationFixture : public ::testing::Test {
protected:
    void SetUp() override { prepare(simulator, sink); }

    static void prepare(Simulator& sim, RecordingSink& recorder) {
        recorder.attach(*sim.getTracer());
        sim.getParameters()->setInt("DOMAIN_NX", NX);
        sim.getParameters()->setInt("DOMAIN_NY", NY);
    }

    /// Initialises the simulation and runs it for `iterations` in one sequence.
    static void runFor(Simulator& sim, uint32_t iterations) {
        if (!sim.isReady(false)) {
            ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
        }
        ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
        ASSERT_EQ(sim.run(iterations), RunStatusCode::SUCCESS);
        ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    }

    std::string file(const std::string& name) const { return dir.file(name); }
    std::string folder() const { return dir.path().string(); }
    static std::string bytes(const std::string& path) { return TempDir::read(path); }

    static constexpr int32_t NX = 40;
    static constexpr int32_t NY = 30;

    TempDir dir;
    Simulator simulator;
    RecordingSink sink;
};

}  // namespace ravol::test
