/*
 * Checks what a channel reads from a small grid of columns: the uplift its points take from the
 * columns under them, their elevation once slope and depth are removed, and its sinuosity and
 * tortuosity against the domain's length along the flow. The tests build their domains and
 * channels by hand, with lengths, curvatures and rates simple enough to work out the expected
 * values on paper. Measuring along the flow depends on the domain's slope and direction having
 * been set; without them the ratios fall back to 1. Refused calls are recognised by the condition
 * they violate, and the log is read to tell a silent refusal from a reported one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChannelTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

using test::CHANNEL_SOURCE;
using test::expectInvariant;

/// Channels measured and moved against a small domain.
class ChannelOnDomainTest : public test::ChannelTest {
protected:
    // The channel positions in the tests are local: (0, 0) falls on node (0, 0) although the
    // domain is built with the point (1000, 2000). Separate spacings let a test catch x and y
    // being swapped.
    std::unique_ptr<Domain> makeDomain(int32_t nx, int32_t ny, double dx, double dy) {
        return std::make_unique<Domain>(&_calc, &_seed, &_mb, &_flat, dx, dy, nx, ny, Point2D(1000, 2000),
                                        0.0, 100.0, 0, Facies());
    }

    // Domains receive the addresses of these members, so they must not outlive the fixture; the
    // tests keep them as locals of their bodies.
    SeedGenerator _seed;
    MassBalance _mb{false};
    Topo _flat;
};

// ---------------------------------------------------------------------------------------------
// Tectonic deformation

TEST_F(ChannelOnDomainTest, TectonicsRaisesThePointsOverTheGridByTheirColumnsRate) {
    // Nodes 10 m apart along x, 20 m along y; rates in mm per iteration:
    //   j = 1:  -2   12   13
    //   j = 0:   1    2    3
    //         i = 0    1    2
    const auto domain = makeDomain(3, 2, 10.0, 20.0);
    // Indexed [j][i] with j = 0 first, so the rows are in the opposite order to the sketch above.
    // The values are in metres: 0.001 over 1000 iterations lifts a point from 5 m to 6 m.
    const double rates[2][3] = {{0.001, 0.002, 0.003}, {-0.002, 0.012, 0.013}};
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 3; ++i) domain->at(i, j)->setTectonicRate(rates[j][i]);
    }
    struct Case {
        double x, y;
        double z;  // after 1000 iterations, from 5 m
    };
    // Halves round away from zero, which -0.5 going to -1 and 2.5 going to 3 pin down: rounding to
    // even would keep both points on the grid. At (15, 30), i = 2 is still a valid column and only
    // j = 2 is outside. A point outside keeps its 5 m.
    const Case cases[] = {
        {0.0, 0.0, 6.0},       // node (0, 0)
        {-4.9, 0.0, 6.0},      // i = -0.49 rounds to 0
        {-5.0, 0.0, 5.0},      // i = -0.5 rounds to -1: outside
        {14.9, 29.9, 17.0},    // (1.49, 1.495) rounds to (1, 1)
        {15.0, 30.0, 5.0},     // (1.5, 1.5) rounds to (2, 2): outside
        {24.9, -9.9, 8.0},     // (2.49, -0.495) rounds to (2, 0)
        {25.0, 0.0, 5.0},      // i = 2.5 rounds to 3: outside
        {0.0, 20.0, 3.0},      // a sinking column
        {20.0, 20.0, 18.0},    // the last node
        {500.0, -900.0, 5.0},  // far away
    };
    // One channel carries all the cases, a point per case in the same order, so the check below
    // can walk both together. The points form no realistic path.
    std::vector<Point3D> positions;
    for (const Case& c : cases) positions.emplace_back(c.x, c.y, 5.0);
    Channel channel(&_calc, positions);
    channel.applyTectonics(domain.get(), 1000);
    const ChannelPoint* p = channel.first();
    for (const Case& c : cases) {
        EXPECT_NEAR(p->z(), c.z, 1e-9) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(p->x(), c.x);
        EXPECT_EQ(p->y(), c.y);
        p = p->next();
    }
}

TEST_F(ChannelOnDomainTest, TectonicsOverNoIterationChangesNothing) {
    const auto domain = makeDomain(3, 2, 10.0, 20.0);
    // The rate is large, so only the zero iteration count can leave the first point at 7 m.
    domain->at(0, 0)->setTectonicRate(0.5);
    Channel channel(&_calc, {Point3D(0, 0, 7.0), Point3D(10, 0, 8.0)});
    channel.applyTectonics(domain.get(), 0);
    EXPECT_EQ(channel.first()->z(), 7.0);
    EXPECT_EQ(channel.last()->z(), 8.0);
}

TEST_F(ChannelOnDomainTest, TectonicsNeedsADomain) {
    Channel channel(&_calc, straight(3, 10));
    expectInvariant([&] { channel.applyTectonics(nullptr, 1000); }, "dom != NULL", CHANNEL_SOURCE);
    EXPECT_EQ(channel.first()->z(), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Relative elevation

TEST_F(ChannelOnDomainTest, RelativeElevationRemovesSlopeAndDepthOnRequest) {
    // A point at (1000, 500), z = 50 m, mean depth 2 m (maximum depth 3 m).
    struct Case {
        double slope, direction;
        bool removeSlope, removeDepth;
        double expected;
    };
    // Directions turn clockwise from +y, so 90 is +x and 180 is -y. The slope term is subtracted
    // with its sign: along -y it is -0.002 x 500 = -1 m, which raises 50 to 51. Removing depth
    // takes off the maximum depth of 3 m, not the mean of 2 m: 51 - 3 = 48.
    const Case cases[] = {
        {0.001, 90.0, false, false, 50.0}, {0.001, 90.0, true, false, 49.0},  // along +x: 0.001 x 1000
        {0.001, 90.0, false, true, 47.0},  {0.001, 90.0, true, true, 46.0},
        {0.002, 180.0, true, false, 51.0},  // along -y: slope along y -0.002, times 500
        {0.002, 180.0, true, true, 48.0},  {0.0, 45.0, true, false, 50.0},  // a flat domain
    };
    for (const Case& c : cases) {
        const auto domain = makeDomain(4, 4, 10.0, 10.0);
        domain->setMargins(0, 0);
        domain->setSlopeAndFlowDirection(c.slope, c.direction);
        ChannelPoint p(&_calc, {}, 0.0, Point3D(1000.0, 500.0, 50.0), nullptr, nullptr);
        p.flow().init(100.0, 2.0, 1.0, 0.0, 0.01, {});
        EXPECT_NEAR(p.relativeElevation(*domain, c.removeSlope, c.removeDepth), c.expected, 1e-6)
            << c.direction << " " << c.removeSlope << c.removeDepth;
        // The relative elevation is only returned; the point keeps its own.
        EXPECT_EQ(p.z(), 50.0);
    }
}

TEST_F(ChannelOnDomainTest, RelativeElevationOfAPointWithoutFormulaServiceHasNoDepthToRemove) {
    const auto domain = makeDomain(4, 4, 10.0, 10.0);
    const ChannelPoint lone(Point3D(1000.0, 500.0, 50.0));
    EXPECT_EQ(lone.relativeElevation(*domain, false, true), 50.0);
}

// ---------------------------------------------------------------------------------------------
// Measures against the domain's length along the flow

class ChannelDomainMeasuresTest : public ChannelOnDomainTest {
protected:
    /// The small meander of the measures: chord sum 40 m between its inflexions, 60 m end to end,
    /// curvilinear length 80 m.
    std::unique_ptr<Channel> meander() {
        // The curvature changes sign on reaching points 2, 4 and 6, which lie on y = 0 at x = 20,
        // 40 and 60: two chords of 20 m make the 40 m. The points off the axis, (30, 8) and (50,
        // -20), would change the sum if they were taken as inflexions.
        auto channel = std::make_unique<Channel>(
            &_calc, positions({{0, 0}, {10, 0}, {20, 0}, {30, 8}, {40, 0}, {50, -20}, {60, 0}}));
        const double curvatures[] = {0.01, 0.01, -0.01, -0.01, 0.01, 0.01, -0.01};
        ChannelPoint* p = channel->first();
        for (double c : curvatures) {
            p->setCurvature(c);
            p = p->next();
        }
        // The length is imposed, not measured: the segments between these positions add up to more
        // than 80 m.
        channel->last()->setAbscissa(80.0);
        return channel;
    }
};

TEST_F(ChannelDomainMeasuresTest, SinuosityAndTortuosityUseTheFlowLength) {
    struct Case {
        int32_t nx, ny, marginX, marginY;
        double direction;
        double flowLength, sinuosity, tortuosity;
    };
    // The flow length is (nodes - 1 + 2 x margin) x 10 m along the flow axis: (5 - 1 + 4) x 10 =
    // 80 m in the second case. Sinuosity is 80 m over that length and tortuosity 40 m over it.
    const Case cases[] = {
        {5, 3, 0, 0, 90.0, 40.0, 2.0, 1.0},   // along +x: 4 cells of 10 m
        {5, 3, 2, 1, 90.0, 80.0, 1.0, 0.5},   // margins widen it by 2 cells on each side
        {5, 3, 0, 0, 180.0, 20.0, 4.0, 2.0},  // along -y
        {9, 3, 0, 0, 270.0, 80.0, 1.0, 0.5},  // along -x
        {1, 1, 0, 0, 90.0, 0.0, 1.0, 1.0},    // one node: no length, ratio 1
    };
    for (const Case& c : cases) {
        const auto domain = makeDomain(c.nx, c.ny, 10.0, 10.0);
        domain->setMargins(c.marginX, c.marginY);
        domain->setSlopeAndFlowDirection(0.001, c.direction);
        ASSERT_NEAR(domain->flowLength(), c.flowLength, 1e-6);  // pi is written 3.14159265
        const auto channel = meander();
        EXPECT_NEAR(channel->sinuosity(true, domain.get()), c.sinuosity, 1e-6) << c.nx << " " << c.direction;
        EXPECT_NEAR(channel->tortuosity(true, domain.get()), c.tortuosity, 1e-6)
            << c.nx << " " << c.direction;
        // Without the domain the ends are compared: 80 / 60 and 40 / 60.
        EXPECT_DOUBLE_EQ(channel->sinuosity(false, domain.get()), 80.0 / 60.0);
        EXPECT_DOUBLE_EQ(channel->tortuosity(false, domain.get()), 40.0 / 60.0);
    }
    // Not even the domain of zero length causes a message.
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelDomainMeasuresTest, FlowFrameNotSetGivesRatioOne) {
    const auto domain = makeDomain(5, 3, 10.0, 10.0);
    const auto channel = meander();
    EXPECT_EQ(channel->sinuosity(true, domain.get()), 1.0);
    EXPECT_EQ(channel->tortuosity(true, domain.get()), 1.0);
}

TEST_F(ChannelDomainMeasuresTest, MeasuringAgainstNoDomainIsRefused) {
    const auto channel = meander();
    expectInvariant([&] { channel->sinuosity(true, nullptr); }, "domp != NULL", CHANNEL_SOURCE);
    expectInvariant([&] { channel->tortuosity(true, nullptr); }, "domp != NULL", CHANNEL_SOURCE);
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelDomainMeasuresTest, ImplausibleLengthIsLoggedBeforeTheDomainIsChecked) {
    auto channel = meander();
    // A zero length is logged as an error but does not end the call, which goes on to the domain
    // check.
    channel->last()->setAbscissa(0.0);
    expectInvariant([&] { channel->sinuosity(true, nullptr); }, "domp != NULL", CHANNEL_SOURCE);
    EXPECT_EQ(_sink.logged(), (std::vector<Logged>{{ERROR, "Cannot calculate sinuosity"}}));
    const auto domain = makeDomain(5, 3, 10.0, 10.0);
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    // With a flow length of 40 m the ratio is 0 / 40 = 0, so this time the check on the result
    // refuses it.
    expectInvariant([&] { channel->sinuosity(true, domain.get()); }, "s > 0.", CHANNEL_SOURCE);
}

TEST_F(ChannelDomainMeasuresTest, TortuosityWithoutTwoInflexionsIsRefusedAgainstTheDomainToo) {
    const auto domain = makeDomain(5, 3, 10.0, 10.0);
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    // A straight line has no inflexions to sum chords between, so its tortuosity comes to zero and
    // is refused, while its sinuosity of 50 / 40 remains valid.
    Channel channel(&_calc, straight(6, 10));
    channel.last()->setAbscissa(50.0);
    EXPECT_DOUBLE_EQ(channel.sinuosity(true, domain.get()), 50.0 / 40.0);
    expectInvariant([&] { channel.tortuosity(true, domain.get()); }, "tortuosity > 0.", CHANNEL_SOURCE);
}

}  // namespace
}  // namespace ravol
