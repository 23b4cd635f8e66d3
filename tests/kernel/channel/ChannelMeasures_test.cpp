/*
 * Checks the measures taken along a centreline: inflexions, sinuosity, tortuosity, amplitude,
 * wavelength and depth range, followed by the texts used for debugging. Most of them rest on the
 * inflexions, the points where the curvature changes sign, and on the straight chords between
 * them. The tests therefore set the signs directly instead of bending the channel. The inflexions
 * are cached and only renewed once the points are reported as moved. Channels built without
 * hydraulic parameters keep zero widths and abscissas, which some tests rely on to reach the
 * limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ChannelTestSupport.h"
#include "kernel/channel/Channel.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

using test::CHANNEL_SOURCE;
using test::expectInvariant;

class ChannelMeasuresTest : public test::ChannelTest {
protected:
    /// Curvature signs given as a text of '+' and '-', one per point.
    static void setSigns(Channel& channel, const std::string& signs) {
        // Only the sign matters to the inflexions, so one magnitude does for all. The text must
        // not be longer than the channel, since the walk does not test for its end.
        ChannelPoint* p = channel.first();
        for (char c : signs) {
            p->setCurvature(c == '+' ? 0.01 : -0.01);
            p = p->next();
        }
    }

    /// Channel along x, 50 m apart, 100 m wide, resampled (nothing moves).
    std::unique_ptr<Channel> wide(int count, double spacing = 50.0) {
        // The default 50 m is half the width, and it lies within the spacing bounds of 25 to 75 m.
        // Resampling therefore has no reason to add or remove a point, and the signs still match
        // the indices.
        auto channel = std::make_unique<Channel>(&_calc, straight(count, spacing));
        channel->setHydraulicParameters(3.0, 100.0, 1000.0, 0.001, 1.0);
        return channel;
    }
};

TEST_F(ChannelMeasuresTest, InflexionsOfASmallMeander) {
    //        P3
    //   P0 P1 P2   P4   P6
    //                P5
    Channel channel(&_calc, positions({{0, 0}, {10, 0}, {20, 0}, {30, 8}, {40, 0}, {50, -20}, {60, 0}}));
    // The sign differs from the previous point at P2, P4 and P6, at x = 20, 40 and 60. That makes
    // two chords of 20 m: a total of 40 and a count of 2, the number of chords and not of sign
    // changes.
    setSigns(channel, "++--++-");
    // The positions alone don't set the abscissas, so the channel length of 80 is given by hand.
    // It yields 80 / 40 = 2 between inflexions and 80 / 60 from end to end.
    channel.last()->setAbscissa(80.0);
    int32_t count = 0;
    EXPECT_DOUBLE_EQ(channel.findInflexions(count), 40.0);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(channel.inflexionSinuosity(), 2.0);
    EXPECT_DOUBLE_EQ(channel.tortuosity(false, nullptr), 40.0 / 60.0);
    // The first bend counts for 10 m, half its chord, although P3 is only 8 m off the line. The
    // second counts for the 20 m of P5.
    EXPECT_DOUBLE_EQ(channel.amplitude(), (10.0 + 20.0) / 2.0);
    // The wavelength is twice the mean chord: 2 * 40 / 2 = 40.
    EXPECT_DOUBLE_EQ(channel.wavelength(), 40.0);
    EXPECT_DOUBLE_EQ(channel.sinuosity(false, nullptr), 80.0 / 60.0);
}

TEST_F(ChannelMeasuresTest, TheFirstPointNeverCounts) {
    Channel channel(&_calc, straight(5, 10));
    // The sign changes at P1 and P4. Counting both would give a chord of 30, but P1 differs only
    // from the first point, so a single inflexion remains and there is no chord.
    setSigns(channel, "-+++-");
    int32_t count = 7;
    EXPECT_EQ(channel.findInflexions(count), 0.0);
    EXPECT_EQ(count, 0);
}

TEST_F(ChannelMeasuresTest, OneSignChangeHasNoChord) {
    auto channel = wide(6);
    setSigns(*channel, "+++---");
    int32_t count = 7;
    EXPECT_EQ(channel->findInflexions(count), 0.0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(channel->inflexionSinuosity(), 1.0);
    // With no chord to measure, the wavelength falls back on its lower limit, twice the 100 m
    // width.
    EXPECT_EQ(channel->wavelength(), 200.0);
    EXPECT_EQ(channel->amplitude(), 0.0);
    // Here the tortuosity would be the zero chord length over the end-to-end distance, which the
    // invariant refuses.
    expectInvariant([&] { channel->tortuosity(false, nullptr); }, "tortuosity > 0.", CHANNEL_SOURCE);
}

TEST_F(ChannelMeasuresTest, RegularMeanderTrain) {
    Channel channel(&_calc, straight(50, 10));
    std::string signs;
    // The sign flips at points 10, 20, 30 and 40, leaving three chords of 100 m.
    for (int k = 0; k < 50; ++k) signs += (k / 10) % 2 == 0 ? '+' : '-';
    setSigns(channel, signs);
    int32_t count = 0;
    EXPECT_DOUBLE_EQ(channel.findInflexions(count), 300.0);
    EXPECT_EQ(count, 3);  // four sign changes
}

TEST_F(ChannelMeasuresTest, WavelengthNeverDropsBelowTwiceTheWidth) {
    struct Case {
        double spacing;
        int every;
        double wavelength;
    };
    // Twelve points of 50 m make chords of 600 and a wavelength of 1200. Two points of 40 m make
    // chords of 80, and the resulting 160 is raised to 200, twice the width.
    for (const Case& c : {Case{50, 12, 1200}, Case{40, 2, 200}}) {
        auto channel = wide(40, c.spacing);
        std::string signs;
        for (int k = 0; k < channel->pointCount(); ++k)
            signs += ((k + c.every - 1) / c.every) % 2 == 0 ? '+' : '-';
        setSigns(*channel, signs);
        EXPECT_DOUBLE_EQ(channel->wavelength(), c.wavelength) << c.spacing;
    }
}

TEST_F(ChannelMeasuresTest, InflexionCacheLastsUntilThePointsMove) {
    auto channel = wide(10);
    setSigns(*channel, "++---+++--");
    // Inflexions at points 2, 5 and 8 give chords of 150, so 300. This call also fills the cache.
    EXPECT_DOUBLE_EQ(channel->wavelength(), 300.0);
    setSigns(*channel, "++++++++--");
    // Setting curvatures does not reset the cache, so the old value is returned although one
    // inflexion is left.
    EXPECT_DOUBLE_EQ(channel->wavelength(), 300.0);
    // Updating the bounding box is what marks the points as moved. The next call sees the single
    // inflexion and returns the lower limit.
    channel->updateBoundingBox();
    EXPECT_DOUBLE_EQ(channel->wavelength(), 200.0);
}

TEST_F(ChannelMeasuresTest, SinuosityOfStraightAndClosedChannels) {
    auto channel = wide(5);
    EXPECT_EQ(channel->sinuosity(false, nullptr), 1.0);
    // The ends coincide, so there is no end-to-end distance to divide by. The result is 1 whatever
    // the length, and nothing is logged.
    Channel loop(&_calc, positions({{0, 0}, {50, 0}, {50, 50}, {0, 0}}));
    loop.last()->setAbscissa(170.0);
    EXPECT_EQ(loop.sinuosity(false, nullptr), 1.0);
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelMeasuresTest, ImplausibleLengthIsLoggedThenRefused) {
    // The abscissas are still 0, so the length is 0: the error is logged first and the invariant
    // then stops the call.
    Channel channel(&_calc, straight(3, 10));
    expectInvariant([&] { channel.sinuosity(false, nullptr); }, "s > 0.", CHANNEL_SOURCE);
    EXPECT_EQ(_sink.logged(), (std::vector<Logged>{{ERROR, "Cannot calculate sinuosity"}}));
    _sink.clear();
    expectInvariant([&] { channel.inflexionSinuosity(); }, "s > 0.", CHANNEL_SOURCE);
    EXPECT_TRUE(_sink.contains("Cannot calculate sinuosity"));
    _sink.clear();
    // An oversized length is logged too, but the ratio is positive, so it passes the invariant and
    // is returned as it is.
    channel.last()->setAbscissa(2e6);
    EXPECT_DOUBLE_EQ(channel.sinuosity(false, nullptr), 2e6 / 20.0);
    EXPECT_TRUE(_sink.contains("Cannot calculate sinuosity"));
}

TEST_F(ChannelMeasuresTest, EmptyChannelMeasuresAreRefused) {
    Channel source(&_calc, straight(3, 10));
    Channel empty(&_calc, source, false);
    int32_t count = 0;
    expectInvariant([&] { empty.findInflexions(count); }, "_first != NULL", CHANNEL_SOURCE);
    expectInvariant([&] { empty.amplitude(); }, "_first != NULL", CHANNEL_SOURCE);
    expectInvariant([&] { empty.sinuosity(false, nullptr); }, "_first != NULL", CHANNEL_SOURCE);
    // The mean elevation is the exception among these measures: it gives 0 for an empty channel
    // instead of refusing.
    EXPECT_EQ(empty.meanElevation(), 0.0);
}

TEST_F(ChannelMeasuresTest, DepthRangeAndVelocityPerturbations) {
    auto channel = wide(4);
    channel->point(2)->flow().setU1(-0.25);
    // The old content has to be replaced, leaving one value per point.
    std::vector<double> u1{5.0};
    channel->velocityPerturbations(u1);
    EXPECT_EQ(u1, (std::vector<double>{0, 0, -0.25, 0}));
    auto growing = std::make_unique<Channel>(&_calc, straight(10, 50));
    growing->setHydraulicParameters(3.0, 100.0, 1000.0, 0.001, 2.0);
    double low = 0;
    double high = 0;
    growing->maxDepthRange(low, high);
    EXPECT_DOUBLE_EQ(low, 3.0);
    // The mean depth is 3 / 1.5 = 2. With a factor of 2 the last of ten points is scaled by 1 + 9
    // / 10 = 1.9, so its maximum depth is 5.7.
    EXPECT_DOUBLE_EQ(high, 1.5 * 2.0 * 1.9);
}

// ---------------------------------------------------------------------------------------------
// Debug texts

TEST_F(ChannelMeasuresTest, CheckSpacingListsEverySegmentOutOfBounds) {
    auto channel = wide(6);
    EXPECT_EQ(channel->checkSpacing(), "");
    // Moving one point breaks both segments around it: 10 m before and 90 m after, against bounds
    // of 25 and 75. The text numbers points from 1, so index 2 appears as #3, while P1 and P2 name
    // the two ends of each segment.
    channel->point(2)->setPosition(Point2D(60, 0));
    EXPECT_EQ(channel->checkSpacing(),
              "Errors detected while checking centerline: 2\n"
              "  Point #2 and #3 too close: 10<25\n"
              "    P1 : 50,0\n"
              "    P2 : 60,0\n"
              "  Point #3 and #4 too far: 90>75\n"
              "    P1 : 60,0\n"
              "    P2 : 150,0\n");
}

TEST_F(ChannelMeasuresTest, TraceOfASmallChannel) {
    // No width is set, so the upper spacing bound is 0 and even this short segment is reported as
    // too far. The radius is the inverse of the curvature: -50 for -0.02, and NaN where the
    // curvature is 0.
    Channel channel(&_calc, positions({{0, 0}, {12.5, -3}}));
    channel.last()->setCurvature(-0.02);
    const std::string point0 =
        "Pt= (  0.000  0.000  0.000) ds=  0.000 s=       0.000 C=  0.000 R=       NaN N= (  0.000  1.000) "
        "I=    0.000 u0=  0.000 hmean=  0.000 u1=  0.000  ";
    const std::string point1 =
        "Pt= ( 12.500 -3.000  0.000) ds=  0.000 s=       0.000 C= -0.020 R=   -50.000 N= (  0.000  1.000) "
        "I=    0.000 u0=  0.000 hmean=  0.000 u1=  0.000  ";
    EXPECT_EQ(channel.trace("", false),
              "  Trace Channel:\n"
              "    Half-width: 0\n"
              "    Slope: 0\n"
              "    Initial mean depth: 0\n"
              "    Initial flow (straight): 0\n"
              "    Initial flow velocity (straight): 0\n"
              "    Friction coefficient: 0\n"
              "    Current mean depth: 0\n"
              "    Current mean flow velocity: 0\n"
              "    [   0] " +
                  point0 +
                  "\n"
                  "    [   1] " +
                  point1 +
                  "\n"
                  "Errors detected while checking centerline: 1\n"
                  "  Point #1 and #2 too far: 12.855>0\n"
                  "    P1 : 0,0\n"
                  "    P2 : 12.5,-3\n"
                  "\n");
    EXPECT_EQ(channel.trace("main", false).substr(0, 24), "  Trace Channel (main):\n");
}

TEST_F(ChannelMeasuresTest, TraceOfALongChannelSkipsTheMiddle) {
    Channel channel(&_calc, straight(100, 10));
    const auto listed = [](const std::string& text) {
        std::vector<int> indices;
        // The marker is five characters long and is followed by the index padded to four, which is
        // the part that gets parsed.
        for (size_t at = text.find("    ["); at != std::string::npos; at = text.find("    [", at + 1)) {
            indices.push_back(std::stoi(text.substr(at + 5, 4)));
        }
        return indices;
    };
    std::vector<int> expected;
    for (int k = 0; k < 30; ++k) expected.push_back(k);
    // The first 30 points and the last 29 are listed, so 30 to 70 are left out. Passing true as
    // the second argument lists all 100.
    for (int k = 71; k < 100; ++k) expected.push_back(k);
    EXPECT_EQ(listed(channel.trace("", false)), expected);
    EXPECT_EQ(listed(channel.trace("", true)).size(), 100u);
}

}  // namespace
}  // namespace ravol
