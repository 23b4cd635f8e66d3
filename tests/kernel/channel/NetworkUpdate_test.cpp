#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NetworkTestSupport.h"
#include "kernel/channel/ChannelGrid.h"
#include "kernel/foundation/geometry/Centerline.h"

namespace ravol::test {
namespace {

/// A 10 x 5 domain of 10 m cells, margins of 2 cells (margin lines at x = -20 and x = 110), flow
/// along +x, tops falling 0.1 m per column from 5 m; channel 20 m wide.
class NetworkUpdateTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        _parameters.setValue("CHNL_WIDTH", 20.0);
        _parameters.setValue("CHNL_MARGIN", 1.0);
        _parameters.setValue("CHNL_WAVELENGTH", 240.0);
        build(10, 5);
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 10; ++i) setTop(*_dom, i, j, 5.0 - 0.1 * i);
        }
    }

    /// Positions every `spacing` metres along y = 20 from x0 to x1, on the surface.
    static std::vector<Point3D> along(double x0, double x1, double spacing) {
        std::vector<Point3D> points;
        for (double x = x0; x <= x1 + 1e-9; x += spacing) points.emplace_back(x, 20.0, 5.0 - 0.01 * x);
        return points;
    }

    double totalTop() const {
        double sum = 0.0;
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 10; ++i) sum += _dom->at(i, j)->getTop(false);
        }
        return sum;
    }

    const std::string _notEnough = "Not enough channel points!";
};

TEST_F(NetworkUpdateTest, TwoCoincidentPointsAreCompletedAlongTheFlow) {
    _net->updateAlteredTopography();
    Channel channel(&_calc, std::vector<Point3D>{Point3D(40, 20, 4.6), Point3D(40, 20, 4.6)});
    EXPECT_TRUE(_net->manage_extremities(&channel));
    // Upstream first; the downstream end then takes its direction from the new upstream points.
    EXPECT_EQ(_sink.countLogged(WARNING, _notEnough), 1);
    EXPECT_LT(channel.first()->x(), 0.0);
    EXPECT_GT(channel.last()->x(), 100.0);
    expectConsistent(channel);
}

TEST_F(NetworkUpdateTest, EndWithinHalfAWidthOfTheMarginLineIsNotExtended) {
    _net->updateAlteredTopography();
    auto channel = std::make_unique<Channel>(&_calc, along(-15.0, 105.0, 10.0));
    channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
    EXPECT_FALSE(_net->completeDownstream(channel.get()));
    EXPECT_FALSE(_net->completeUpstream(channel.get()));
    EXPECT_EQ(channel->pointCount(), 13);
}

TEST_F(NetworkUpdateTest, NoDepositFlagKeepsTheColumnsButRebuildsTheCells) {
    _net->setChannel(std::make_unique<Channel>(&_calc, along(-20.0, 110.0, 10.0)));
    _net->setChannelHydraulics(3.0, 20.0, 240.0, 0.001, 1.0);
    _net->rebuildChannelGrid();
    const double before = totalTop();
    _net->updateChannel(false);
    EXPECT_DOUBLE_EQ(totalTop(), before);
    EXPECT_FALSE(_net->cells().empty());
    _net->updateChannel(true);
    EXPECT_NE(totalTop(), before);
}

TEST_F(NetworkUpdateTest, TailsBeyondTheMarginLinesAreTrimmedOverUpdatesWithoutAWarning) {
    // A tail of points 10 m apart beyond a margin line (x = -20 upstream, x = 110 downstream) loses
    // one point a restart at each end; an update trims at most 11 (ten restarts, then the update goes
    // on) and leaves the rest to the next. The points between the lines stay, the last of a tail
    // stays beyond its line as the channel's end, and the cap is a debug line, not a warning.
    struct Case {
        int32_t upstreamTail;
        int32_t downstreamTail;
    };
    const Case cases[] = {{1, 1}, {11, 1}, {12, 1}, {13, 2}, {1, 12}, {25, 3}, {13, 34}};
    const std::string cap = "Channel update restarted 10 times at iteration ";
    _tracer.setVerbosity(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tails " << c.upstreamTail << " and " << c.downstreamTail);
        _sink.clear();
        _net->setChannel(std::make_unique<Channel>(
            &_calc, along(-20.0 - 10.0 * c.upstreamTail, 110.0 + 10.0 * c.downstreamTail, 10.0)));
        _net->setChannelHydraulics(3.0, 20.0, 240.0, 0.001, 1.0);
        _net->rebuildChannelGrid();
        int32_t up = c.upstreamTail;
        int32_t down = c.downstreamTail;
        int32_t capped = 0;
        for (int32_t update = 1; up > 1 || down > 1; ++update) {
            ASSERT_LE(update, 4) << "the tails are not trimmed";
            const int32_t removable = std::max(up, down) - 1;
            _net->_iteration = update;
            const int64_t before = _net->_restartCount;
            _net->updateChannel(false);
            EXPECT_EQ(_net->_restartCount - before, std::min(removable, 10));
            up -= std::min(up - 1, 11);
            down -= std::min(down - 1, 11);
            if (removable > 10) {
                ++capped;
                EXPECT_TRUE(_sink.logged(DEBUG, cap + std::to_string(update) +
                                                    ": the rest of the channel ends' trimming waits for "
                                                    "the next update"));
            }
            const Channel& channel = *_net->channel();
            expectConsistent(channel);
            EXPECT_DOUBLE_EQ(channel.first()->x(), -20.0 - 10.0 * up);
            EXPECT_DOUBLE_EQ(channel.last()->x(), 110.0 + 10.0 * down);
            // Every point between the lines is still there: only a tail's points went.
            EXPECT_EQ(channel.pointCount(), 14 + up + down);
            EXPECT_FALSE(_net->cells().empty()) << "the update went on after the restarts";
        }
        EXPECT_EQ(countMessages(cap), capped);
        EXPECT_TRUE(_sink.logged(WARNING).empty()) << _sink.logged(WARNING).front();
        const int64_t before = _net->_restartCount;
        _net->updateChannel(false);
        EXPECT_EQ(_net->_restartCount, before) << "the ends are not settled";
    }
}

TEST_F(NetworkUpdateTest, AbandonDeletesTheChannelOnly) {
    _net->abandonChannel(nullptr);
    EXPECT_EQ(_net->channel(), nullptr);
    _net->setChannel(std::make_unique<Channel>(&_calc, along(-20.0, 110.0, 10.0)));
    _net->initChannel(true);
    const size_t cells = _net->cells().size();
    ASSERT_GT(cells, 0u);
    int32_t side = 0;
    _net->abandonChannel(&side);
    EXPECT_EQ(_net->channel(), nullptr);
    EXPECT_EQ(_net->cells().size(), cells);
}

TEST_F(NetworkUpdateTest, NewDepthBelowAQuarterMovesTheChannelDown) {
    _tracer.setVerbosity(5);
    for (const double fraction : {0.25, 0.2}) {
        SetUp();
        _net->setChannel(std::make_unique<Channel>(&_calc, along(-20.0, 110.0, 10.0)));
        _net->initChannel(true);
        _sink.clear();
        _parameters.setValue("CHNL_MAX_DEPTH", fraction * _net->currentMaxDepth());
        _net->applyChannelParameters();
        EXPECT_EQ(_sink.logged(INFO, "move_channel_down"), fraction < 0.25) << fraction;
    }
}

TEST_F(NetworkUpdateTest, AWidenedChannelIsIndexedInCellsOfItsNewWidth) {
    _net->setChannel(std::make_unique<Channel>(&_calc, along(-20.0, 110.0, 10.0)));
    _net->initChannel(true);
    const double width = _parameters.getDouble("CHNL_WIDTH");
    ASSERT_DOUBLE_EQ(_net->channelGrid()->get_dx(), width);
    // Contacts are looked for in the neighbouring cells only: narrower cells would miss some.
    _parameters.setValue("CHNL_WIDTH", 1.5 * width);
    _net->applyChannelParameters();
    EXPECT_DOUBLE_EQ(_net->channelGrid()->get_dx(), 1.5 * width);
}

TEST_F(NetworkUpdateTest, InitChannelZeroesCountersButKeepsEventIterations) {
    _net->setChannel(std::make_unique<Channel>(&_calc, along(-20.0, 110.0, 10.0)));
    _net->_nbCutoff = 3;
    _net->_nbAvulsion = 2;
    _net->_nbCutoffSum = 4;
    _net->_tauCutValue = 5.0;
    _net->_tauCutTortuo = 1.2;
    _net->_lastAvulsion = 17;
    _net->_lastOverbank = 12;
    _net->initChannel(false);
    EXPECT_EQ(_net->_nbCutoff + _net->_nbAvulsion + _net->_nbCutoffSum, 0);
    EXPECT_DOUBLE_EQ(_net->_tauCutValue, 0.0);
    EXPECT_DOUBLE_EQ(_net->_tauCutTortuo, 0.0);
    EXPECT_EQ(_net->_lastAvulsion, 17);
    EXPECT_EQ(_net->_lastOverbank, 12);
    EXPECT_DOUBLE_EQ(_net->channel()->width(), 20.0);
}

// --- Creation and replacement

TEST_F(NetworkUpdateTest, CenterlineNeedsThreePoints) {
    Centerline two;
    two.addPoint(0, 20, 5, {});
    two.addPoint(50, 20, 4.5, {});
    EXPECT_FALSE(_net->replaceCenterline(two, true));
    EXPECT_TRUE(_sink.logged(ERROR, "Not enough points in the Centerline!"));
    Centerline three = two;
    three.addPoint(100, 20, 4, {});
    ASSERT_TRUE(_net->replaceCenterline(three, true));
    ASSERT_NE(_net->channel(), nullptr);
    Centerline out;
    ASSERT_TRUE(_net->exportCenterline(out));
    EXPECT_EQ(out.size(), _net->channel()->pointCount());
    EXPECT_DOUBLE_EQ(out.getPoint(0).get_abscissa(), _net->channel()->first()->x());
}

TEST_F(NetworkUpdateTest, ACenterlineReachingFarOutsideTheDomainIsRefusedAndTheChannelKept) {
    Centerline kept;
    for (const Point3D& p : along(-15.0, 105.0, 10.0))
        kept.addPoint(p.get_abscissa(), p.get_ordinate(), p.get_z(), {});
    ASSERT_TRUE(_net->replaceCenterline(kept, true));
    const Channel* before = _net->channel();
    // Reach: x in [-215, 305], y in [-215, 255] (the length of a chain of 14 points 20 m wide, at
    // most 15 m apart, beyond the 2-cell margins of the 90 x 40 m domain).
    for (const double far : {305.5, 1e7, -1e300}) {
        Centerline centerline = kept;
        centerline.addPoint(far, 20.0, 4.0, {});
        _sink.clear();
        EXPECT_FALSE(_net->replaceCenterline(centerline, true)) << far;
        EXPECT_EQ(_sink.messages().size(), 1u) << far;
        EXPECT_TRUE(_sink.contains("Refused centerline: point 14 of 14 at (")) << far;
        EXPECT_TRUE(_sink.contains(
            "x in [0, 90], y in [0, 40] m after the domain's origin and rotation, reached "
            "up to 195 m beyond its margins along and across the flow (the length of a channel "
            "of 14 points 20 m wide, its points at most 0.75 widths apart)"))
            << far;
        EXPECT_EQ(_net->channel(), before) << far;
    }
}

// A saved channel is laid with the points the run left, even where a resampling would add some: the run
// in one go goes on from them as they are.
TEST_F(NetworkUpdateTest, ASavedChannelIsLaidWithItsPointsAsSaved) {
    Centerline laid;
    for (const Point3D& p : along(-15.0, 105.0, 10.0))
        laid.addPoint(p.get_abscissa(), p.get_ordinate(), p.get_z(), {});
    ASSERT_TRUE(_net->replaceCenterline(laid, false));
    Centerline saved;
    ASSERT_TRUE(_net->exportCenterline(saved));

    // Every other point dropped: a resampling would put points back into the long segments.
    Centerline sparse;
    for (size_t k = 0; k < saved.variableNames().size(); ++k)
        sparse.nameVariable(static_cast<int>(k), saved.variableNames()[k]);
    for (int i = 0; i < saved.size(); i += 2) {
        std::vector<double> values;
        for (const std::vector<double>& column : saved.variableValues())
            values.push_back(column[static_cast<size_t>(i)]);
        const Point3D p = saved.getPoint(i);
        sparse.addPoint(p.get_abscissa(), p.get_ordinate(), p.get_z(), values);
    }
    _sink.clear();
    ASSERT_TRUE(_net->restoreCenterline(sparse));
    EXPECT_EQ(_net->channel()->pointCount(), sparse.size());
    Centerline restored;
    ASSERT_TRUE(_net->exportCenterline(restored));
    EXPECT_EQ(restored.variableValues(), sparse.variableValues());
    EXPECT_TRUE(_sink.logged(WARNING).empty());
}

TEST_F(NetworkUpdateTest, PointMustRoundIntoTheGrid) {
    EXPECT_FALSE(_net->replaceCenterlineFromPoint(Point2D(95.1, 20.0)));
    EXPECT_TRUE(_sink.logged(ERROR,
                             "Centerline point is not inside the domain! The point (95.1, 20) lies at "
                             "(95.1, 20) in the domain's local frame, outside x in [0, 90], y in [0, 40] "
                             "m after the domain's origin and rotation"));
    // Just beyond the rounding edge: the point is told as given, not rounded onto the edge.
    EXPECT_FALSE(_net->replaceCenterlineFromPoint(Point2D(95.0000001, 20.0)));
    EXPECT_TRUE(_sink.contains("The point (95.0000001, 20) lies at (95.0000001, 20)"));
    EXPECT_TRUE(_net->replaceCenterlineFromPoint(Point2D(94.9, 20.0)));
    ASSERT_NE(_net->channel(), nullptr);
    EXPECT_LT(_net->channel()->first()->x(), 0.0);
}

TEST_F(NetworkUpdateTest, EveryInletFailingEndsWithStatusFour) {
    _tracer.setVerbosity(5);
    _tracer.setTraceConstruction(true);
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i)
            _dom->at(i, j)->setErodibility(std::vector<double>(1, 0.0), 1e30, 0.0);
    }
    std::string message;
    EXPECT_EQ(_net->createChannelAutomatically(message), 4);
    EXPECT_EQ(
        message,
        "Cannot construct initial route for the channel. Check your topography/erodibility file or please, "
        "build the channel centerline manually!");
    EXPECT_EQ(_net->channel(), nullptr);
    const int32_t inlets = static_cast<int32_t>(_net->entries().entries().size());
    ASSERT_GT(inlets, 0);
    EXPECT_EQ(countMessages("   Attempt for Creating New Channel Iter 0 #"), inlets);
    EXPECT_TRUE(
        _sink.contains("   Attempt for Creating New Channel Iter 0 #" + std::to_string(inlets) + " from "));
    EXPECT_TRUE(_sink.logged(INFO, "   Steepest Channel Creation Failed !!!"));
    EXPECT_TRUE(_sink.logged(ERROR, message));
}

}  // namespace
}  // namespace ravol::test
