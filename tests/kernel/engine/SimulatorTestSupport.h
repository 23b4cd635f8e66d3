#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "SimulatorProbe.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "support/RecordingSink.h"

namespace ravol::test {

/// A simulator whose messages are recorded; `small` puts it on a 60 x 50 grid of 10 m cells, which keeps
/// the default channel but makes iterations cheap.
class SimulatorFixture : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(*sim.getTracer()); }

    iParameters& params() { return *sim.getParameters(); }

    void small() {
        params().setInt("DOMAIN_NX", 60);
        params().setInt("DOMAIN_NY", 50);
    }

    /// init, then a first sequence; both must succeed.
    void start() {
        ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS) << sim.getLastMessage();
        ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    }

    /// Messages at a level, in order.
    std::vector<std::string> atLevel(int32_t level) const { return sink.logged(level); }

    /// The simulation block as Domain::write gives it.
    std::string block() {
        std::ostringstream out;
        SimulatorProbe::domain(sim)->write(out);
        return out.str();
    }

    Simulator sim;
    RecordingSink sink;
};

/// A message sink that raises the given exception once a message contains `marker`.
template <typename E>
inline void raiseOn(Simulator& sim, const std::string& marker, const std::string& text) {
    sim.getTracer()->setMessageCallback([marker, text](const std::string& message, int32_t) {
        if (message.find(marker) != std::string::npos) throw E(text);
    });
}

struct Thrown {
    int value = 0;
};

}  // namespace ravol::test
