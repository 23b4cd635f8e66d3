#include <gtest/gtest.h>

#include <chrono>

#include "NetworkTestSupport.h"

namespace ravol::test {
namespace {

using NetworkMigrationTest = NetworkTest;

TEST_F(NetworkMigrationTest, Smoke) {
    buildDefault();
    std::string message;
    ASSERT_EQ(_net->createChannelAutomatically(message), 0) << message;
    std::cerr << "points " << _net->channel()->pointCount() << " restarts " << _net->_restartCount << "\n";
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 1000; ++k) {
        ++_net->_iteration;
        _net->freeMigration(1);
    }
    auto t1 = std::chrono::steady_clock::now();
    std::cerr << "points " << _net->channel()->pointCount() << " restarts " << _net->_restartCount
              << " cutoffs " << _net->_nbCutoff << " time " << std::chrono::duration<double>(t1 - t0).count()
              << "\n";
    for (const auto& m : _sink.messages())
        if (m.level <= 3) std::cerr << m.text;
    std::cerr << _net->channel()->checkSpacing() << "\n";
}

}  // namespace
}  // namespace ravol::test
