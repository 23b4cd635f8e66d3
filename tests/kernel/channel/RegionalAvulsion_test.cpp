#include "kernel/channel/RegionalAvulsion.h"

#include <gtest/gtest.h>

#include <functional>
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

/// A sequence ends with the keywords back at their reference values; the first run of the next
/// one gives them the scale of the last regional avulsion again only while its channel runs on
/// with nothing changed, so that a pause never changes the run.
TEST_F(RegionalAvulsionTest, TheScaleOutlivesTheEndOfASequenceWhileNothingChanged) {
    struct Case {
        const char* name;
        std::function<void()> change;  // between the end of a sequence and the next one
        bool resumed;
        bool keywordsToApply;  // the run gives the channel the keywords in force
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true, false},
        {"a reference keyword changed",
         [&] { _parameters.setValue("EROD_COEF", 2.0 * _parameters.getDouble("EROD_COEF")); }, false, true},
        {"another channel",
         [&] {
             std::string message;
             _network.setChannel(nullptr);
             ASSERT_EQ(_network.createChannelAutomatically(message), 0) << message;
         },
         false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(_network.regionalAvulsion(0.8)) << c.name;
        const double scaledErodibility = _parameters.getDouble("EROD_COEF");
        _network.restoreReferenceParameters();
        c.change();
        _network.initFromParameters();
        _network.resumeChannelScale();
        const double width = _network.referenceValue(0);
        EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), c.resumed ? 0.8 * width : width) << c.name;
        EXPECT_EQ(_parameters.getDouble("EROD_COEF"),
                  c.resumed ? scaledErodibility : _network.referenceValue(3))
            << c.name;
        EXPECT_EQ(_network.channelKeywordsChanged(), c.keywordsToApply) << c.name;
    }
    // Within a sequence, a keyword set between two runs reaches the channel unscaled.
    ASSERT_TRUE(_network.regionalAvulsion(0.8));
    _parameters.setValue("CHNL_WIDTH", 50.0);
    _network.resumeChannelScale();
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 50.0);
}

}  // namespace
}  // namespace ravol
