/*
 * Covers the channel operations that work on the whole list of points: resampling to an even
 * spacing, curvature along the line, and trimming at the inlet and outlet. Most tests build a
 * short channel from explicit positions, run one operation and compare the surviving points with
 * positions worked out by hand. Resampling takes its target spacing from the flow widths, so these
 * are set before it runs; curvature and trimming are tested on channels that were not resampled.
 * Failures are observed through the messages kept in _sink or through the invariant exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "ChannelTestSupport.h"
#include "kernel/channel/Channel.h"

namespace ravol {
namespace {

using test::ERROR;
using test::WARNING;

using test::CHANNEL_SOURCE;
using test::expectInvariant;

class ChannelResamplingTest : public test::ChannelTest {
protected:
    /// A channel through the positions, every flow 100 m wide: target spacing 50 m.
    std::unique_ptr<Channel> resampled(const std::vector<Point3D>& v) {
        // The widths must be in place before resample(), because the spacing is half the flow
        // width: 100 / 2 = 50.
        auto channel = std::make_unique<Channel>(&_calc, v);
        setWidths(*channel, 100.0);
        channel->resample();
        return channel;
    }
};

// Spacing 50 m: insertion above 75 m, deletion below 25 m.
TEST_F(ChannelResamplingTest, SpacingLadder) {
    struct Case {
        const char* what;
        std::vector<double> before;
        std::vector<double> after;
    };
    // Distances are measured from the last point kept. In {0, 50, 200, 250} the gap of 150 gets a
    // point at 100, the remaining 100 is still above 75 and gets one at 150, and the last 50
    // stays. In the run 55, 60, 70 each point is less than 25 from 50, so all three go. Both
    // limits are strict, hence the cases at exactly 75 and 25.
    const Case cases[] = {
        {"already at the target spacing", {0, 50, 100, 150, 200}, {0, 50, 100, 150, 200}},
        {"a gap of 3 spacings is filled twice", {0, 50, 200, 250}, {0, 50, 100, 150, 200, 250}},
        {"a gap of exactly 1.5 spacings stays", {0, 50, 125, 175}, {0, 50, 125, 175}},
        {"a gap of exactly 0.5 spacing stays", {0, 50, 75, 125, 175}, {0, 50, 75, 125, 175}},
        {"a close point goes", {0, 50, 60, 100, 150}, {0, 50, 100, 150}},
        {"close points go one after the other", {0, 50, 55, 60, 70, 100, 150}, {0, 50, 100, 150}},
        {"a short last stretch goes", {0, 50, 100, 110}, {0, 50, 100}},
        {"the first gap is filled from the chord", {0, 150, 200}, {0, 50, 100, 150, 200}},
    };
    for (const Case& c : cases) {
        std::vector<Point3D> v;
        for (double x : c.before) v.emplace_back(x, 0.0, 0.0);
        auto channel = resampled(v);
        EXPECT_EQ(xs(*channel), c.after) << c.what;
        expectConsistent(*channel);
    }
}

TEST_F(ChannelResamplingTest, AbscissaeAndNormalsFollowTheNewPoints) {
    auto channel = resampled(straight(5, 50));
    double sum = 0.0;
    double s = 0.0;
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
        sum += p->segmentLength();
        EXPECT_EQ(p->abscissa(), s);
        s += 50.0;
        EXPECT_EQ(p->normal(), Point2D(0, 1));
    }
    // A segment length belongs to the stretch before its point, so the first point has none and
    // the lengths add up to the last abscissa, 4 * 50 = 200.
    EXPECT_EQ(channel->first()->segmentLength(), 0.0);
    EXPECT_EQ(channel->last()->abscissa(), sum);
    EXPECT_EQ(sum, 200.0);
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelResamplingTest, InsertedPointsInterpolateElevationAndFlow) {
    std::vector<Point3D> v = {{0, 0, 0}, {50, 0, 3}, {200, 0, 0}, {250, 0, 0}};
    auto channel = std::make_unique<Channel>(&_calc, v);
    setWidths(*channel, 100.0);
    // Before resampling, index 2 is the original point at x = 200; afterwards the same index names
    // the first inserted point. The narrower width here shortens the spacing of this gap.
    channel->point(2)->flow().init(40.0, 5.0, 1.0, 0.0, 0.01, _parameters.getSedLoadFractions());
    channel->resample();
    // Spacing (100 / 2 + 40 / 2) / 2 = 35: the first insertion lands 35 m on, weighing 35 / 150.
    const ChannelPoint* inserted = channel->point(2);
    EXPECT_DOUBLE_EQ(inserted->x(), 85.0);
    EXPECT_DOUBLE_EQ(inserted->z(), (3.0 * 115.0) / 150.0);
    EXPECT_DOUBLE_EQ(inserted->flow().width(), 100.0 * 35.0 / 150.0 + 40.0 * 115.0 / 150.0);
    EXPECT_DOUBLE_EQ(inserted->getFlowHmean(), 2.0 * 35.0 / 150.0 + 5.0 * 115.0 / 150.0);
    EXPECT_EQ(inserted->flow().grains().size(), 15u);
    EXPECT_DOUBLE_EQ(inserted->segmentLength(), 35.0);
    expectConsistent(*channel);
}

TEST_F(ChannelResamplingTest, NormalsPointLeftWhateverTheTurn) {
    struct Case {
        const char* what;
        double turn;  // radians, positive to the left
    };
    // The difference of the two unit segment directions is about as long as the turn in radians
    // and changes side with its sign. The tiny turns check that the normal still comes out with
    // length 1 and on the left when that difference almost vanishes.
    const Case cases[] = {{"left, a few millionths", 4e-6},       {"right, a few millionths", -4e-6},
                          {"left, a tenth of a millionth", 1e-7}, {"right, a tenth of a millionth", -1e-7},
                          {"left, 30 degrees", 0.5236},           {"right, 30 degrees", -0.5236}};
    for (const Case& c : cases) {
        auto channel =
            resampled({{0, 0, 0}, {50, 0, 0}, {50 + 50 * std::cos(c.turn), 50 * std::sin(c.turn), 0}});
        const Vector2D& n = channel->point(1)->normal();
        EXPECT_NEAR(n.norm(), 1.0, 1e-12) << c.what;
        const Point2D b(std::cos(c.turn), std::sin(c.turn));
        // The cross product of two unit vectors is the sine of the angle from b to n. It is about
        // 1 for the tiny turns and cos(15 degrees) = 0.97 for the 30 degree ones.
        EXPECT_GT(Point2D::cross(b, n), 0.5) << c.what;  // to the left of the outgoing segment
        // Only the middle point has a segment on both sides; the end points take over its normal.
        EXPECT_EQ(channel->first()->normal(), n) << c.what;
        EXPECT_EQ(channel->last()->normal(), n) << c.what;
    }
}

TEST_F(ChannelResamplingTest, BisectorNormalOfARightBend) {
    // A step of (40, -30) is 50 m long, so resampling leaves these points alone and point(1) is
    // still the bend.
    auto channel = resampled({{0, 0, 0}, {50, 0, 0}, {90, -30, 0}, {130, -60, 0}});
    // Out of the bend: unit((1, 0) - (0.8, -0.6)) = (0.2, 0.6) / |(0.2, 0.6)|.
    const Vector2D& n = channel->point(1)->normal();
    EXPECT_NEAR(n.get_abscissa(), 0.2 / std::sqrt(0.4), 1e-12);
    EXPECT_NEAR(n.get_ordinate(), 0.6 / std::sqrt(0.4), 1e-12);
}

TEST_F(ChannelResamplingTest, ANewLastPointTakesItsPredecessorsNormal) {
    // The last point is only 10 m from its predecessor and goes. The point at (130, 60) becomes
    // the end, and its normal must no longer reflect the removed segment.
    auto channel = resampled({{0, 0, 0}, {50, 0, 0}, {90, 30, 0}, {130, 60, 0}, {140, 60, 0}});
    EXPECT_EQ(channel->pointCount(), 4);
    EXPECT_EQ(channel->last()->x(), 130.0);
    EXPECT_EQ(channel->last()->next(), nullptr);
    EXPECT_EQ(channel->last()->normal(), channel->point(2)->normal());
    EXPECT_EQ(channel->first()->normal(), channel->point(1)->normal());
}

TEST_F(ChannelResamplingTest, AChannelHardlyLongerThanHalfItsWidthKeepsTwoPoints) {
    // The point at 10 is too close and goes. The one at 20 is also less than 25 from the start,
    // but it stays because a channel keeps at least two points.
    auto channel = resampled(straight(3, 10));
    EXPECT_EQ(xs(*channel), (std::vector<double>{0, 20}));
    expectConsistent(*channel);
    EXPECT_EQ(channel->first()->normal(), Point2D(0, 1));
    EXPECT_EQ(channel->last()->normal(), Point2D(0, 1));
    EXPECT_EQ(channel->last()->abscissa(), 20.0);
}

TEST_F(ChannelResamplingTest, FailedInsertionDropsTheNextPoint) {
    // Doubling back: the chord point and the extrapolated point cancel on the current point.
    auto channel = resampled({{0, 0, 0}, {50, 0, 0}, {-100, 0, 0}, {-150, 0, 0}});
    // Dropping -100 leaves a gap of 200 m, which is not tried again in this pass.
    EXPECT_EQ(xs(*channel), (std::vector<double>{0, 50, -150}));
    expectConsistent(*channel);
    const std::vector<std::string> expected = {
        "Error while adding a channel point (d1 is null)",
        "ds=150, d1=0",
        "p1=0 0",
        "p2=50 0",
        "p_new=50 0",
        "p3=-100 0",
        "p4=-150 0",
        "p_new1=0 0",
        "p_new2=100 0",
        "Deleting point: (  -100,      0) between (    50,      0) and (  -150,      0)",
    };
    EXPECT_EQ(_sink.logged(WARNING), expected);
    // Comparing the totals shows that nothing was logged at another level.
    EXPECT_EQ(_sink.logged().size(), expected.size());
}

TEST_F(ChannelResamplingTest, FailedInsertionOnTheLastStretchKeepsTheLastPoint) {
    auto channel = resampled({{0, 0, 0}, {50, 0, 0}, {-100, 0, 0}});
    EXPECT_EQ(xs(*channel), (std::vector<double>{0, 50, -100}));
    expectConsistent(*channel);
    // Here the next point is the end of the channel, so it is kept and the 150 m stretch stays
    // unfilled.
    EXPECT_EQ(channel->last()->segmentLength(), 150.0);
    EXPECT_FALSE(_sink.contains("Deleting point"));
    EXPECT_TRUE(_sink.contains("Error while adding a channel point (d1 is null)"));
}

TEST_F(ChannelResamplingTest, CoincidentPointsGoWithoutAMessage) {
    // Points at distance 0 are removed by the ordinary rule for close points, before a direction
    // between them is needed.
    auto channel = resampled({{0, 0, 0}, {50, 0, 0}, {50, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    EXPECT_EQ(xs(*channel), (std::vector<double>{0, 50, 100}));
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelResamplingTest, ImplausibleAbscissaIsLoggedAndTheWalkGoesOn) {
    auto far = resampled({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    far->last()->setPosition(Point2D(2e6, 0));
    // A width of 4e6 makes the spacing 2e6, so the 2000 km gap is left as it is and not filled
    // with thousands of points.
    far->point(1)->flow().init(4e6, 2.0, 1.0, 0.0, 0.01, {});
    far->last()->flow().init(4e6, 2.0, 1.0, 0.0, 0.01, {});
    far->first()->flow().init(4e6, 2.0, 1.0, 0.0, 0.01, {});
    far->resample();
    EXPECT_TRUE(_sink.logged(ERROR,
                             "Error while computing discretization: 1 points out of (0, 1e+06] m along "
                             "the channel (logged once for this channel)"));
    // The middle point lay closer than half the 2000 km spacing.
    EXPECT_EQ(xs(*far), (std::vector<double>{0, 2e6}));
}

// The channel is resampled at every iteration: the failure is told once, with its count, and
// the log does not grow with the iterations.
TEST_F(ChannelResamplingTest, ImplausibleAbscissasRepeatedAtEveryStepAreLoggedOnceWithTheirCount) {
    auto far = resampled({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    // With a spacing of 2e6, gaps of 1.2e6 lie between the limits of 1e6 and 3e6. No point is
    // added or removed, so the same two points are out of range at each step.
    far->point(1)->setPosition(Point2D(1.2e6, 0));
    far->last()->setPosition(Point2D(2.4e6, 0));
    for (ChannelPoint* p = far->first(); p != nullptr; p = p->next())
        p->flow().init(4e6, 2.0, 1.0, 0.0, 0.01, {});
    // The first resampling ran on plausible positions; clearing here makes the count below cover
    // the loop alone.
    _sink.clear();
    for (int step = 0; step < 20; ++step) far->resample();
    EXPECT_EQ(xs(*far), (std::vector<double>{0, 1.2e6, 2.4e6}));
    // The reported count of 2 is that of a single pass, not a sum over the 20 steps.
    ASSERT_EQ(_sink.messages().size(), 1u);
    EXPECT_TRUE(_sink.logged(ERROR,
                             "Error while computing discretization: 2 points out of (0, 1e+06] m along "
                             "the channel (logged once for this channel)"));
}

TEST_F(ChannelResamplingTest, ResamplingNeedsThreePoints) {
    Channel channel(&_calc, straight(2, 50));
    // Resampling can itself end with two points, as in the tests above, and such a channel cannot
    // be resampled again.
    expectInvariant([&] { channel.resample(); }, "_first->next() != _last", CHANNEL_SOURCE);
    expectInvariant([&] { channel.computeCurvature(3); }, "_first->next() != _last", CHANNEL_SOURCE);
}

// ---------------------------------------------------------------------------------------------
// Curvature

/// Points on a circle of radius r whose centre lies to the left (left turn) or right of the flow.
std::vector<Point3D> onCircle(int count, double r, bool left) {
    std::vector<Point3D> v;
    const double centreY = left ? r : -r;
    for (int k = 0; k < count; ++k) {
        const double a = 0.3 * k;  // 30 m of arc
        // At k = 0 this is the origin, with the flow heading along +x; later points bend towards
        // the centre.
        v.emplace_back(r * std::sin(a), centreY - (left ? r : -r) * std::cos(a), 0.0);
    }
    return v;
}

TEST_F(ChannelResamplingTest, CurvatureOfACircleAndItsEnds) {
    struct Case {
        bool left;
        double curvature;
    };
    // Right turns are positive and left turns negative, 1 / 100 = 0.01 in size.
    for (const Case& c : {Case{false, 0.01}, Case{true, -0.01}}) {
        // Any three points of a circle give the same radius, so the stencil size must not change
        // the result.
        for (int32_t n : {1, 3}) {
            Channel channel(&_calc, onCircle(8, 100.0, c.left));
            channel.computeCurvature(n);
            for (int32_t k = 1; k < 7; ++k)
                EXPECT_NEAR(channel.point(k)->curvature(), c.curvature, 1e-12) << k;
            // The ends are extrapolated as 1.9 times the neighbour minus the next one, which on a
            // constant curvature leaves 0.9 of it.
            EXPECT_NEAR(channel.first()->curvature(), 0.9 * c.curvature, 1e-12);
            EXPECT_NEAR(channel.last()->curvature(), 0.9 * c.curvature, 1e-12);
        }
    }
}

TEST_F(ChannelResamplingTest, StraightStretchHasNoCurvature) {
    Channel channel(&_calc, straight(6, 50));
    channel.computeCurvature(3);
    for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) EXPECT_EQ(p->curvature(), 0.0);
}

/// Signed curvature through three points, as the stencil computes it.
double curvatureThrough(const ChannelPoint* a, const ChannelPoint* b, const ChannelPoint* c) {
    const Point2D ab = Point2D(b->x() - a->x(), b->y() - a->y());
    const Point2D bc = Point2D(c->x() - b->x(), c->y() - b->y());
    const Point2D ac = Point2D(c->x() - a->x(), c->y() - a->y());
    // The cross product is twice the triangle's area, so the circumradius is the product of the
    // sides over 2 |h|. For (0, 0), (1, 0), (1, 1): h = 1, r = 1.414 / 2 = 0.707, and the left
    // turn gives -1.414.
    const double h = Point2D::cross(ab, bc);
    const double r = ab.norm() * bc.norm() * ac.norm() / (2.0 * std::fabs(h));
    return h > 0 ? -1.0 / r : 1.0 / r;
}

TEST_F(ChannelResamplingTest, StencilGrowsToNPointsAndShrinksTowardTheEnd) {
    struct Case {
        int32_t n;
        int count;
        std::vector<std::pair<int, int>> reach;  // neighbours behind and ahead, from the second point on
    };
    // In a channel of at least 2 n + 1 points, point k reaches min(k, n, count - 1 - k) neighbours
    // on both sides. With n = 3 and 10 points, point 2 reaches 2, points 3 to 6 reach 3 and point
    // 7 reaches 2 again.
    const Case cases[] = {
        {3, 10, {{1, 1}, {2, 2}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {2, 2}, {1, 1}}},
        {1, 6, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {2, 7, {{1, 1}, {2, 2}, {2, 2}, {2, 2}, {1, 1}}},
        {3, 5, {{1, 1}, {2, 2}, {2, 1}}},  // shorter than 2 n + 1 points: uneven
    };
    for (const Case& c : cases) {
        std::vector<Point3D> v;
        // The bend varies along this line, so a stencil of the wrong reach gives a different
        // curvature, which a circle would hide.
        for (int k = 0; k < c.count; ++k)
            v.emplace_back(40.0 * k, 7.0 * std::sin(1.3 * k) + 0.5 * k * k, 0.0);
        Channel channel(&_calc, v);
        channel.computeCurvature(c.n);
        for (int k = 1; k + 1 < c.count; ++k) {
            const auto [behind, ahead] = c.reach[k - 1];
            const double expected =
                curvatureThrough(channel.point(k - behind), channel.point(k), channel.point(k + ahead));
            EXPECT_DOUBLE_EQ(channel.point(k)->curvature(), expected) << "n " << c.n << " point " << k;
        }
        const int N = c.count;
        EXPECT_DOUBLE_EQ(channel.last()->curvature(),
                         1.9 * channel.point(N - 2)->curvature() - channel.point(N - 3)->curvature());
        EXPECT_DOUBLE_EQ(channel.first()->curvature(),
                         1.9 * channel.point(1)->curvature() - channel.point(2)->curvature());
    }
}

TEST_F(ChannelResamplingTest, EndCurvatureExtrapolatesFromTheTwoNeighbours) {
    // Right turns: P0, P1, P2 on a circle of radius 100 m, P1, P2, P3 on one of radius 1 / 0.012 m.
    const auto onArc = [](const Point2D& centre, double r, double a) {
        return centre + Point2D(r * std::sin(a), r * std::cos(a));
    };
    const Point2D c1(0, -100);
    const Point2D p1 = onArc(c1, 100, 0.0);
    const Point2D p2 = onArc(c1, 100, 0.4);
    const double r2 = 1.0 / 0.012;
    const Point2D chord = p2 - p1;
    const double half = chord.norm() / 2.0;
    const Point2D right = Point2D(chord.get_ordinate(), -chord.get_abscissa()) / chord.norm();
    // The second centre lies on the perpendicular bisector of p1 p2, to the right of the chord, at
    // the distance that puts both points at radius r2.
    const Point2D c2 = (p1 + p2) / 2.0 + std::sqrt(r2 * r2 - half * half) * right;
    const Point2D q = p2 - c2;
    // The abscissa comes first in atan2 because onArc measures its angle from +y; a2 is then the
    // angle of p2 on the second circle.
    const double a2 = std::atan2(q.get_abscissa(), q.get_ordinate());
    std::vector<Point3D> v = {Point3D(onArc(c1, 100, -0.4)), Point3D(p1), Point3D(p2),
                              Point3D(onArc(c2, r2, a2 + 0.5))};
    Channel channel(&_calc, v);
    // With n = 1 each inner point sees only its direct neighbours, so point 1 lies wholly on the
    // first circle and point 2 on the second.
    channel.computeCurvature(1);
    EXPECT_NEAR(channel.point(1)->curvature(), 0.010, 1e-12);
    EXPECT_NEAR(channel.point(2)->curvature(), 0.012, 1e-12);
    // 1.9 * 0.010 - 0.012 = 0.007; at the other end 0.0228 - 0.010 = 0.0128.
    EXPECT_NEAR(channel.first()->curvature(), 0.007, 1e-12);
    EXPECT_NEAR(channel.last()->curvature(), 1.9 * 0.012 - 0.010, 1e-12);
}

// ---------------------------------------------------------------------------------------------
// End trimming

TEST_F(ChannelResamplingTest, TrimEndsAgainstTheInletAndOutletLines) {
    struct Case {
        const char* what;
        std::vector<double> before;
        std::vector<double> after;
        bool removed;
    };
    // Inlet line x = 0, outlet line x = 300, flow along +x.
    const Case cases[] = {
        {"half a segment downstream of the inlet: pulled back",
         {25, 75, 150, 200, 275},
         {0, 75, 150, 200, 300},
         false},
        {"two segments downstream: left", {100, 150, 200, 250}, {100, 150, 200, 250}, false},
        {"first point upstream, second past the line: left", {-10, 40, 90, 140}, {-10, 40, 90, 140}, false},
        {"first two points upstream: first removed", {-60, -10, 40, 90}, {-10, 40, 90}, true},
        {"last two points downstream: last removed", {200, 250, 310, 360}, {200, 250, 310}, true},
        {"one point removed at each end only",
         {-90, -60, -10, 40, 310, 360, 400},
         {-60, -10, 40, 310, 360},
         true},
        {"two points both outside stay", {-60, -10}, {-60, -10}, false},
    };
    for (const Case& c : cases) {
        std::vector<Point3D> v;
        for (double x : c.before) v.emplace_back(x, 0.0, 0.0);
        Channel channel(&_calc, v);
        // The result reports removals only: the first case moves both ends and still returns
        // false.
        EXPECT_EQ(channel.trimEnds(Point2D(0, 0), Point2D(300, 0), 1.0, 0.0), c.removed) << c.what;
        EXPECT_EQ(xs(channel), c.after) << c.what;
        expectConsistent(channel);
    }
}

TEST_F(ChannelResamplingTest, TrimmingMovesOnlyAlongTheEndSegment) {
    Channel channel(&_calc, positions({{10, 5}, {50, 25}, {100, 25}}));
    channel.first()->set_z(7.0);
    // The first segment runs along (40, 20), so going back 10 in x also takes 5 off y and lands on
    // (0, 0). A shift along the flow direction would leave y at 5. The elevation is not touched,
    // and the outlet is too far away to move the last point.
    channel.trimEnds(Point2D(0, 0), Point2D(1000, 0), 1.0, 0.0);
    EXPECT_DOUBLE_EQ(channel.first()->x(), 0.0);
    EXPECT_DOUBLE_EQ(channel.first()->y(), 0.0);
    EXPECT_EQ(channel.first()->z(), 7.0);
}

}  // namespace
}  // namespace ravol
