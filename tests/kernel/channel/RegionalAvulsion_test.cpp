#include "kernel/channel/RegionalAvulsion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChannelDomainSupport.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

/// A network over a domain of 40 x 20 cells of 10 m sloping along +x, margins of 3 cells, with a
/// channel created from an inlet cell.
class RegionalAvulsionTest : public test::ChannelDomainTest {
protected:
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _parameters.setValue("CHNL_MARGIN", 1.0);
        for (int32_t j = 0; j < 20; ++j) {
            for (int32_t i = 0; i < 40; ++i) setTop(*_domain, i, j, 4.0 - 0.01 * i);
        }
        _network.initFromParameters();
        std::string message;
        ASSERT_EQ(_network.createChannelAutomatically(message), 0) << message;
        _network._iteration = 10;
        _tracer.setVerbosity(5);
        _tracer.setTraceAvulsion(true);
        _sink.clear();
    }

    std::unique_ptr<Domain> _domain = makeDomain(40, 20);
    UniformDistributionGenerator _random{_seed};
    Network _network{&_calc, &_parameters, _domain.get(), &_seed, &_mb, &_random};
};

TEST_F(RegionalAvulsionTest, NewCourseReplacesTheChannel) {
    ASSERT_EQ(_domain->getMarginX(), 3);
    const Channel* old = _network.channel();
    _network._nbCutoffAvuls = 4;
    ASSERT_TRUE(_network.regionalAvulsion(1.0));
    EXPECT_NE(_network.channel(), old);
    EXPECT_EQ(_network._nbAvulsion, 1);
    EXPECT_EQ(_network._nbCutoffSum, 4);
    EXPECT_EQ(_network._nbCutoffAvuls, 0);
    EXPECT_EQ(_network._lastAvulsion, 10);
    EXPECT_TRUE(_sink.contains("   Attempt for Regional Avulsion Iter 10 #1 from "));
    EXPECT_TRUE(_sink.contains("     Regional Avulsion Attempt: "));
}

TEST_F(RegionalAvulsionTest, MarginShareOfTheWidenedBorder) {
    // 2 (3 + 3) / (2 (3 + 3) + 40 + 20).
    EXPECT_DOUBLE_EQ(RegionalAvulsion(_network).marginChance(), 12.0 / 72.0);
}

TEST_F(RegionalAvulsionTest, NothingWithoutAChannel) {
    _network.setChannel(nullptr);
    EXPECT_FALSE(_network.regionalAvulsion(1.0));
    EXPECT_EQ(_network._nbAvulsion, 0);
}

}  // namespace
}  // namespace ravol
