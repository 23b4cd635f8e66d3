/*
 * Checks the hydraulic state of a channel: setting the parameters, computing the initial flow,
 * following the sinuosity as the channel evolves, and deriving bed depth from the section shape.
 * Parameters have to be set before the flow, since they fix the depth, width and slope that the
 * flow is computed from. A later update resamples the points and then renews the curvature and the
 * velocity perturbation, and it may skip work when nothing has changed. That shortcut is held to
 * bit-for-bit equality with a full pass. The geometry tests at the end use round numbers, so each
 * expected value can be traced by hand.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ChannelTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

using test::CHANNEL_SOURCE;
using test::expectInvariant;

class ChannelHydraulicsTest : public test::ChannelTest {
protected:
    /// Ten points 50 m apart with a 6 m deep, 100 m wide channel.
    std::unique_ptr<Channel> channel(double factor = 1.0, int count = 10) {
        auto c = std::make_unique<Channel>(&_calc, straight(count, 50));
        // The 6 m is the maximum depth. The section is a parabola, whose mean is two thirds of its
        // maximum, so the mean depth used throughout these tests is 4 m.
        c->setHydraulicParameters(6.0, 100.0, 1200.0, 0.002, factor);
        return c;
    }
};

TEST_F(ChannelHydraulicsTest, SettingTheParameters) {
    auto c = channel();
    EXPECT_EQ(c->initialMeanDepth(), 4.0);
    EXPECT_EQ(c->meanDepth(), 4.0);
    EXPECT_EQ(c->halfWidth(), 50.0);
    EXPECT_EQ(c->width(), 100.0);
    EXPECT_EQ(c->slope(), 0.002);
    EXPECT_EQ(c->wavelengthParameter(), 1200.0);
    EXPECT_EQ(c->dimFac(), 1.0);
    EXPECT_EQ(c->pointCount(), 10);
    EXPECT_EQ(c->boundingBoxMax(), Point2D(450, 0));
    EXPECT_EQ(c->maxElevation(), 0.0);
    // The channel-wide values are also copied to each point. With a factor of 1 they are the same
    // from end to end.
    for (const ChannelPoint* p = c->first(); p != nullptr; p = p->next()) {
        EXPECT_EQ(p->flow().width(), 100.0);
        EXPECT_EQ(p->getFlowHmean(), 4.0);
        EXPECT_EQ(p->slope(), 0.002);
    }
    EXPECT_EQ(c->last()->abscissa(), 450.0);
    EXPECT_EQ(c->section()[1], 5.0);
    EXPECT_DOUBLE_EQ(c->section()[0], 5.0 / 300.0);
}

TEST_F(ChannelHydraulicsTest, SettingTheParametersNeedsThreePoints) {
    // Two points make one segment with no interior point, and the parameters are refused by an
    // invariant before anything is computed.
    Channel c(&_calc, straight(2, 50));
    expectInvariant([&] { c.setHydraulicParameters(6.0, 100.0, 1200.0, 0.002, 1.0); },
                    "_first->next() != _last", CHANNEL_SOURCE);
    // Copying with false takes the channel without its points, which is how these tests obtain an
    // empty channel.
    Channel empty(&_calc, c, false);
    expectInvariant([&] { empty.updateMeanFlow(); }, "_first != NULL", CHANNEL_SOURCE);
}

// The points share the first one's grain classes: each must hold what its load fractions give.
TEST_F(ChannelHydraulicsTest, InitialFlowGivesEveryPointTheClassesOfTheLoadFractions) {
    // Four unequal loads that add up to 100 make the classes differ from each other, so a class
    // copied to the wrong place would show.
    _parameters.setSedLoadVol({0, 10, 20, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto c = channel();
    c->computeInitialFlow();
    Flow expected(&_calc);
    // The reference flow is built on its own, straight from the load fractions, so it shares
    // nothing with the points it is compared with.
    expected.init(100.0, 4.0, 1.0, 0.0, 0.01, _parameters.getSedLoadFractions());
    ASSERT_EQ(expected.grains().size(), 15u);
    for (const ChannelPoint* p = c->first(); p != nullptr; p = p->next()) {
        ASSERT_EQ(p->flow().grains().size(), 15u);
        for (size_t k = 0; k < 15; ++k) {
            const Grainsize& got = p->flow().grains()[k];
            const Grainsize& want = expected.grains()[k];
            EXPECT_EQ(got.classIndex(), want.classIndex());
            for (const auto& [a, b] :
                 {std::pair{got.fraction(), want.fraction()}, std::pair{got.diameter(), want.diameter()},
                  std::pair{got.settlingVelocity(), want.settlingVelocity()},
                  std::pair{got.turbulentSettlingVelocity(), want.turbulentSettlingVelocity()}}) {
                // Bits are compared because sharing the classes must not alter a value at all. It
                // also lets a NaN equal itself and tells 0.0 from -0.0, which a comparison of
                // doubles would not do.
                EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << k;
            }
        }
    }
}

TEST_F(ChannelHydraulicsTest, DownstreamScalingUsesTheShareOfThePointCount) {
    auto c = channel(1.2);
    EXPECT_DOUBLE_EQ(c->first()->flow().width(), 100.0);
    // The scale at point k is 1 + 0.2 * k / 10, dividing by the number of points and not by the
    // number of segments. The last point has k = 9 and gets 1.18, so the full factor of 1.2 is not
    // reached; point 5 gets 1.1.
    EXPECT_DOUBLE_EQ(c->last()->flow().width(), 100.0 * 1.18);
    EXPECT_DOUBLE_EQ(c->last()->getFlowHmean(), 4.0 * 1.18);
    EXPECT_DOUBLE_EQ(c->point(5)->flow().width(), 100.0 * 1.1);
}

TEST_F(ChannelHydraulicsTest, InitialFlowIsUniformWithoutPerturbation) {
    auto c = channel(1.2);
    // Both the factor of 1.2 and this perturbation have to be gone after the initial flow is
    // computed: each point below is back to a width of 100 and a perturbation of 0.
    c->point(3)->flow().setU1(0.7);
    c->computeInitialFlow();
    // The expected values go through the same calculator in the same order (friction, then
    // velocity, then discharge), so exact equality can be asked for.
    const double cf = _calc.frictionCoefficient(4.0, 1200.0);
    const double u0 = _calc.flowVelocity(4.0, cf, 0.002, 1.0);
    EXPECT_EQ(c->frictionCoefficient(), cf);
    EXPECT_EQ(c->initialMeanVelocity(), u0);
    EXPECT_EQ(c->initialDischarge(), _calc.discharge(100.0, 4.0, u0));
    for (const ChannelPoint* p = c->first(); p != nullptr; p = p->next()) {
        EXPECT_EQ(p->velocityPerturbation(), 0.0);
        EXPECT_EQ(p->flow().width(), 100.0);
        EXPECT_EQ(p->velocity(), u0);
        EXPECT_EQ(p->flow().friction(), cf);
        EXPECT_EQ(p->flow().grains().size(), 15u);
    }
}

TEST_F(ChannelHydraulicsTest, MeanFlowFollowsTheInflexionSinuosity) {
    struct Case {
        uint32_t interval;
        bool followsSinuosity;
    };
    // An interval of 0 switches the adjustment off and the mean flow stays at its initial values.
    // Any sinuosity of the centreline is then ignored.
    for (const Case& k : {Case{0, false}, Case{10, true}}) {
        _parameters.setSinuosityInterval(k.interval);
        // The centreline alternates between y = 0 and y = 20, so the curvature changes sign
        // several times and there are inflexions to measure between.
        auto c = std::make_unique<Channel>(&_calc, positions({{0, 0},
                                                              {50, 0},
                                                              {100, 20},
                                                              {150, 20},
                                                              {200, 0},
                                                              {250, 0},
                                                              {300, 20},
                                                              {350, 20},
                                                              {400, 0},
                                                              {450, 0}}));
        c->setHydraulicParameters(6.0, 100.0, 1200.0, 0.002, 1.0);
        c->setBirth(0);
        c->computeInitialFlow();
        c->updateMeanFlow();
        if (k.followsSinuosity) {
            const double s = c->inflexionSinuosity();
            // A sinuosity of exactly 1 would not show that the depth and velocity respond to it,
            // so the test first makes sure that the bends count.
            EXPECT_GT(s, 1.0);
            EXPECT_DOUBLE_EQ(c->meanDepth(), _calc.depthForSinuosity(4.0, s));
            EXPECT_DOUBLE_EQ(c->meanVelocity(), _calc.velocityForSinuosity(c->initialMeanVelocity(), s));
            // The new mean depth has to reach the points as well as the channel's own value.
            EXPECT_DOUBLE_EQ(c->point(4)->getFlowHmean(), c->meanDepth());
        } else {
            EXPECT_EQ(c->meanDepth(), c->initialMeanDepth());
            EXPECT_EQ(c->meanVelocity(), c->initialMeanVelocity());
        }
    }
}

TEST_F(ChannelHydraulicsTest, UpdateDueEveryIntervalAfterBirth) {
    auto c = channel();
    c->setBirth(100);
    _parameters.setSinuosityInterval(0);
    // Iterations 101 and 111 are due with an interval of 10, so their refusal here comes from the
    // interval of 0 alone.
    for (int32_t it : {100, 101, 111}) EXPECT_FALSE(c->isHydraulicUpdateDue(it));
    _parameters.setSinuosityInterval(10);
    struct Case {
        int32_t iteration;
        bool due;
    };
    // Updates fall on birth + 1 and then every 10 iterations: 101, 111, 121. The birth iteration
    // itself is not due. The two extreme values check the arithmetic: INT32_MIN minus a birth of
    // 100 does not fit in 32 bits.
    for (const Case& k :
         {Case{101, true}, Case{111, true}, Case{121, true}, Case{100, false}, Case{105, false},
          Case{110, false}, Case{INT32_MIN, false}, Case{INT32_MAX, false}}) {
        EXPECT_EQ(c->isHydraulicUpdateDue(k.iteration), k.due) << k.iteration;
    }
}

TEST_F(ChannelHydraulicsTest, UpdateHydraulicsResamplesAndMeasuresCurvature) {
    auto c = channel();
    // The last point moves from 450 to 600, which opens a 200 m gap after the point at 400. At the
    // regular 50 m spacing the gap takes four segments, so three points are added and 10 becomes
    // 13.
    c->last()->setPosition(Point2D(600, 0));
    c->point(4)->setPosition(Point2D(200, 10));
    const int32_t count = c->updateHydraulics();
    EXPECT_EQ(count, c->pointCount());
    // Resampling adds points between the ends but leaves the end itself where it was put.
    EXPECT_EQ(c->last()->x(), 600.0);
    EXPECT_EQ(count, 13);
    EXPECT_GT(c->point(4)->curvature(), 0.0);  // the top of the bump turns right
    EXPECT_EQ(c->checkSpacing(), "");
}

namespace {

/// Every value a resampling, curvature and perturbation pass writes at a point, as bits.
std::vector<uint64_t> passValues(const ChannelPoint* p) {
    // Bits are used so that a difference in the last place, or between two zeros, is seen as a
    // difference.
    std::vector<uint64_t> bits;
    for (const double v :
         {p->x(), p->y(), p->segmentLength(), p->abscissa(), p->curvature(), p->normal().get_abscissa(),
          p->normal().get_ordinate(), p->velocityPerturbation()}) {
        bits.push_back(std::bit_cast<uint64_t>(v));
    }
    return bits;
}

/// Every value a resampling, curvature and perturbation pass writes, bit for bit.
void expectSameCentreline(const Channel& a, const Channel& b, const std::string& label) {
    // The loop below steps through both channels but only tests the first for its end, so equal
    // counts are needed before it starts. A failed ASSERT leaves this helper, not the calling
    // test.
    ASSERT_EQ(a.pointCount(), b.pointCount()) << label;
    const ChannelPoint* q = b.first();
    for (const ChannelPoint* p = a.first(); p != nullptr; p = p->next(), q = q->next()) {
        const std::vector<uint64_t> pv = passValues(p);
        const std::vector<uint64_t> qv = passValues(q);
        for (size_t k = 0; k < pv.size(); ++k) EXPECT_EQ(pv[k], qv[k]) << label << " field " << k;
    }
}

}  // namespace

// An update of a centreline the last update left as a new resampling would keep it skips the
// resampling: it must leave what a full pass leaves, whatever changed in between.
TEST_F(ChannelHydraulicsTest, RepeatedUpdatesLeaveWhatAFullPassLeaves) {
    using Shape = std::function<Point2D(int32_t)>;
    // The shapes share their spacing along x and differ in amplitude. The larger swing of the
    // sharp one makes its segments much longer, so resampling has more to do there.
    const Shape gentle = [](int32_t i) { return Point2D(50.0 * i, 20.0 * std::sin(i * 1.3)); };
    const Shape sharp = [](int32_t i) { return Point2D(50.0 * i, 90.0 * std::sin(i * 1.3)); };
    // Point 3 lies 5 m past point 2: a pass removes it and leaves 100 m to point 4, that the next
    // pass splits.
    const Shape closePair = [](int32_t i) { return Point2D(i == 3 ? 105.0 : 50.0 * i, 0.0); };
    struct Case {
        const char* name;
        Shape shape;
        std::function<void(Channel&)> change;
    };
    // Each change touches one input or one result of the pass: position, width, curvature, normal,
    // abscissa, a parameter or the list of points. A result overwritten from outside must also be
    // restored, so checking the positions alone would not be enough to decide on skipping.
    const Case cases[] = {
        {"unchanged gentle bends", gentle, [](Channel&) {}},
        {"unchanged sharp bends", sharp, [](Channel&) {}},
        {"a close pair before a gap", closePair, [](Channel&) {}},
        {"a point moved", gentle, [](Channel& c) { c.point(5)->setPosition(Point2D(c.point(5)->x(), 3.0)); }},
        {"a point moved by the last bit", gentle,
         [](Channel& c) {
             // nextafter gives the smallest possible move, so a shortcut that compared positions
             // within a tolerance would miss it and fail here.
             c.point(5)->setPosition(Point2D(std::nextafter(c.point(5)->x(), 1e9), c.point(5)->y()));
         }},
        {"a width changed", gentle, [](Channel& c) { c.point(4)->flow().update(400.0, 4.0, 1.0, 0.0); }},
        {"a curvature overwritten", gentle, [](Channel& c) { c.point(3)->setCurvature(0.5); }},
        {"a normal overwritten", gentle, [](Channel& c) { c.point(3)->setNormal(Vector2D(1.0, 0.0)); }},
        {"an abscissa overwritten", gentle, [](Channel& c) { c.point(3)->setAbscissa(-1.0); }},
        {"curvature points changed", gentle, [this](Channel&) { _parameters.setCurvaturePointsNb(3); }},
        {"a point removed", gentle, [](Channel& c) { c.removeLoop(c.point(2), c.point(4)); }},
    };
    for (const Case& k : cases) {
        // One case sets this parameter to 3, so it is put back before each case starts.
        _parameters.setCurvaturePointsNb(1);
        auto c = channel(1.0, 16);
        for (int32_t i = 0; i < c->pointCount(); ++i) c->point(i)->setPosition(k.shape(i));
        // The first pass starts from the raw shape, the second from what the first left, and the
        // third from the same with the change applied. The second is where an unchanged centreline
        // can take the shortcut.
        for (int32_t pass = 0; pass < 3; ++pass) {
            if (pass == 2) k.change(*c);
            // The copy is taken after the change and before the update, so both channels start
            // from the same state. It then goes through the three steps explicitly, giving the
            // result that the update has to match.
            Channel full(&_calc, *c, true);
            full.resample();
            full.computeCurvature(_parameters.getCurvaturePointsNb());
            full.computeVelocityPerturbation();
            c->updateHydraulics();
            expectSameCentreline(*c, full, std::string(k.name) + ", pass " + std::to_string(pass));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bed geometry

TEST_F(ChannelHydraulicsTest, SegmentFraction) {
    Channel c(&_calc, positions({{0, 0}, {100, 0}}));
    struct Case {
        Point2D location;
        Vector2D normalB;
        double fraction;
    };
    // The fraction is measured parallel to the segment, between the normal lines of its two ends.
    // In the fourth case the normal line of b, through (100, 0) along (-0.6, 0.8), crosses y = 40
    // at x = 100 - 30 = 70, so x = 50 gives 50 / 70. In the third, x = -25 is 25 m from a's line
    // with 100 m between the lines: 0.25, without a sign. A normal along the segment has no such
    // crossing, and the plain projection is used.
    const Case cases[] = {
        {Point2D(25, 7), Vector2D(0, 1), 0.25},
        {Point2D(25, -30), Vector2D(0, 1), 0.25},
        {Point2D(-25, 7), Vector2D(0, 1), 0.25},  // unsigned beyond a's normal line
        {Point2D(50, 40), Vector2D(-0.6, 0.8), 50.0 / 70.0},
        {Point2D(50, 40), Vector2D(1, 0), 0.5},  // normal along the segment: the projection
    };
    for (const Case& k : cases) {
        c.last()->setNormal(k.normalB);
        EXPECT_DOUBLE_EQ(c.segmentFraction(k.location, c.first(), c.last()), k.fraction)
            << k.location.to_string();
    }
    // Both points coincide, so the segment has no length to divide by and the fraction is 0.
    Channel point(&_calc, positions({{5, 5}, {5, 5}}));
    EXPECT_EQ(point.segmentFraction(Point2D(9, 9), point.first(), point.last()), 0.0);
}

TEST_F(ChannelHydraulicsTest, BedElevationUnderANode) {
    std::vector<Point3D> v = {{0, 0, 10}, {100, 0, 8}};
    Channel c(&_calc, v);
    setWidths(c, 100.0);
    const GridParams grid(10.0, 10.0, 20, 20, 0.0, 0.0);
    struct Case {
        int32_t i;
        int32_t j;
        double bed;
        double depth;
    };
    // At node (5, 3) the location is (50, 30): halfway along, the surface is 9, and 30 m out of a
    // half width of 50 gives 1 - 0.36 = 0.64. The depth is 3 * 0.64 = 1.92 and the bed is at 7.08.
    // At 60 m from the centreline the depth is 0, not negative, and the bed equals the surface.
    const Case cases[] = {
        {5, 0, 9.0 - 3.0, 3.0},                      // on the centreline, halfway
        {5, 3, 9.0 - 3.0 * (1 - 0.36), 3.0 * 0.64},  // 30 m to the left of it
        {0, 0, 10.0 - 3.0, 3.0},
        {15, 0, 8.0 - 3.0, 3.0},  // beyond b: clamped to b
        {5, 6, 9.0, 0.0},         // outside the banks
    };
    for (const Case& k : cases) {
        // Starting from -1 shows that the depth is written in each case, including the 0 outside
        // the banks.
        double depth = -1.0;
        EXPECT_DOUBLE_EQ(c.bedElevationAt(grid, k.i, k.j, c.first(), c.last(), depth), k.bed)
            << k.i << "," << k.j;
        EXPECT_DOUBLE_EQ(depth, k.depth);
    }
    // A zero mean depth at either end is refused. This replaces only the flow of the second point,
    // so the first still meets the condition.
    c.last()->flow().init(100.0, 0.0, 1.0, 0.0, 0.01, {});
    double depth = 0.0;
    expectInvariant([&] { c.bedElevationAt(grid, 5, 0, c.first(), c.last(), depth); },
                    "cp1->getFlowHmean() > 0. && cp2->getFlowHmean() > 0.", CHANNEL_SOURCE);
}

TEST_F(ChannelHydraulicsTest, ParabolicDepthFallsBackOnTheChannelValues) {
    auto c = channel();
    // The arguments are the distance from the centreline, the width and the mean depth; a negative
    // width or depth stands for the channel's own. At 25 m with the channel's half width of 50 the
    // shape factor is 1 - 0.25 = 0.75, and with a width of 200 it is 1 - 0.0625.
    EXPECT_DOUBLE_EQ(c->parabolicDepth(0.0, -1.0, -1.0), 1.5 * 4.0);
    EXPECT_DOUBLE_EQ(c->parabolicDepth(25.0, -1.0, 2.0), 0.75 * 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(c->parabolicDepth(25.0, 200.0, -1.0), (1 - 0.0625) * 1.5 * 4.0);
}

TEST_F(ChannelHydraulicsTest, SectionCoefficients) {
    auto c = channel();
    // The divisors come from the half width of 50: 2500 is its square and 6250000 its fourth
    // power.
    const std::array<double, 5> expected = {5.0 / 300.0, 5.0, 12.0, -12.0 / 2500.0, -5.0 / 6250000.0};
    for (size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(c->section()[k], expected[k]) << k;
    Channel narrow(&_calc, straight(3, 10));
    // Without hydraulic parameters the half width is 0. The error is logged but the calculation
    // goes on, so the three coefficients that divide by the half width are not finite while the
    // other two remain usable.
    narrow.Polynomial_4_section_calculate_coefficients();
    EXPECT_EQ(_sink.logged(), (std::vector<Logged>{{ERROR,
                                                    "Polynomial_4_section_calculate_coefficients : "
                                                    "channel half width is null !"}}));
    EXPECT_FALSE(std::isfinite(narrow.section()[0]));
    EXPECT_TRUE(std::isfinite(narrow.section()[1]));
    EXPECT_TRUE(std::isfinite(narrow.section()[2]));
    EXPECT_FALSE(std::isfinite(narrow.section()[3]));
    EXPECT_FALSE(std::isfinite(narrow.section()[4]));
}

}  // namespace
}  // namespace ravol
