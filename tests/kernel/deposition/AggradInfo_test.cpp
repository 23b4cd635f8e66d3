/*
 * Checks how a cell's deposit is averaged from the cells that feed it. A receiver takes each
 * feeder through addFeeder, which decays the feeder's values over the distance between them and
 * adds weighted values to the receiver and the weights to a second accumulator. Once the feeders
 * are in, divideBy turns the weighted values into means, so it has to come last. The builders
 * below give cells that meet the preconditions, and each test then changes the one value it is
 * about.
 */
#include "kernel/deposition/AggradInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

// Part of the expected failure text, so moving the source file means changing this path too.
const std::string AGGRAD_SOURCE = "src/kernel/deposition/AggradInfo.cpp";

void expectAggradInvariant(const std::string& text, const std::string& expression) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // whatever follows the prefix is not compared.
    EXPECT_EQ(text.rfind(test::invariantPrefix(expression, AGGRAD_SOURCE), 0), 0u) << text;
}

/// A receiving cell's accumulator: status 0 at distance `dch` and elevation `z`.
AggradInfo receiver(double dch, double z) {
    AggradInfo a;
    a.dch = dch;
    a.z = z;
    a.status = 0;
    return a;
}

/// A channel cell seeding a flood of surface `level`, decay lengths 100 m.
AggradInfo channelFeeder(double level) {
    // Elevation and distance keep their defaults, so with a receiver at elevation 0 the level is
    // also the flood height.
    AggradInfo f;
    f.status = -2;
    f.level = level;
    f.thdec = 100.0;
    f.grdec = 100.0;
    f.df = 1.0;
    f.grain = 0.5;
    return f;
}

/// A set cell at elevation `z` carrying `th` under a flood surface `level`, thickness decay 10 m.
AggradInfo setFeeder(double z, double th, double level) {
    AggradInfo f;
    f.status = 0;
    f.z = z;
    f.h = th;
    f.th = th;
    f.level = level;
    f.thdec = 10.0;
    f.grdec = 10.0;
    return f;
}

TEST(AggradInfo, DefaultsAndCopies) {
    const AggradInfo d;
    EXPECT_EQ(d.status, -1);
    EXPECT_EQ(d.grdec, 1.0);
    EXPECT_EQ(d.th, 0.0);

    AggradInfo target = receiver(7.0, 3.0);
    target.i = 4;
    AggradInfo source = setFeeder(1.0, 0.2, 2.0);
    source.i = 9;
    source.dch = 1.0;
    // Position, elevation and distance belong to the receiving cell and survive the copy; the
    // deposit and flood values are taken from the source.
    target.assignValues(source);
    EXPECT_EQ(target.i, 4);
    EXPECT_EQ(target.z, 3.0);
    EXPECT_EQ(target.dch, 7.0);
    EXPECT_EQ(target.th, 0.2);
    EXPECT_EQ(target.level, 2.0);
    EXPECT_EQ(target.thdec, 10.0);
}

TEST(AggradInfo, DivideByLeavesFieldsWithoutPositiveDivisor) {
    AggradInfo a;
    a.th = 4.0;
    a.df = 3.0;
    a.level = 6.0;
    a.grdec = 2.0;
    AggradInfo s;
    s.th = 2.0;
    s.df = 0.0;
    s.level = -3.0;
    s.grdec = 1.0;
    // Only th (4 / 2) and grdec (2 / 1) have a positive divisor; the zero for df and the negative
    // one for level leave those fields as they were.
    a.divideBy(s);
    EXPECT_EQ(a.th, 2.0);
    EXPECT_EQ(a.df, 3.0);
    EXPECT_EQ(a.level, 6.0);
    EXPECT_EQ(a.grdec, 2.0);
}

TEST(AggradInfo, DecayLowersHeightSurfaceAndGrain) {
    AggradInfo a = setFeeder(0.0, 2.0, 5.0);
    a.grain = 0.8;
    // The step is negative: over one decay length the height falls from 2 to 0.736, and the
    // surface drops by the same 1.264, from 5 to 3.736.
    a.decay(-10.0);
    const double h = 2.0 * std::exp(-1.0);
    EXPECT_DOUBLE_EQ(a.h, h);
    EXPECT_DOUBLE_EQ(a.th, h);
    EXPECT_DOUBLE_EQ(a.level, 5.0 - (2.0 - h));
    EXPECT_DOUBLE_EQ(a.grain, 0.8 * std::exp(-1.0));
    EXPECT_EQ(a.thdec, 10.0);
}

TEST(AggradInfo, DecayInvariants) {
    AggradInfo a = setFeeder(0.0, 1.0, 1.0);
    expectAggradInvariant(test::failureOf([&] { a.decay(0.0); }), "delta < 0");
    expectAggradInvariant(test::failureOf([&] { a.decay(1.0); }), "delta < 0");
    a.thdec = 0.0;
    expectAggradInvariant(test::failureOf([&] { a.decay(-1.0); }), "thdec > 0");
    // Made valid again, otherwise the thdec check would fail before the grdec one is reached.
    a.thdec = 1.0;
    a.grdec = 0.0;
    expectAggradInvariant(test::failureOf([&] { a.decay(-1.0); }), "grdec > 0");
}

TEST(AggradInfo, AddFeederInvariants) {
    AggradInfo sums;
    AggradInfo unset = receiver(10.0, 0.0);
    unset.status = -1;
    expectAggradInvariant(test::failureOf([&] { unset.addFeeder(channelFeeder(1.0), sums); }), "status == 0");
    AggradInfo a = receiver(10.0, 0.0);
    AggradInfo feeder = channelFeeder(1.0);
    feeder.status = -1;
    expectAggradInvariant(test::failureOf([&] { a.addFeeder(feeder, sums); }), "feeder.status != -1");
    // Rebuilt so that only the distance is wrong; 10 against 10 shows that an equal distance is
    // refused too.
    feeder = channelFeeder(1.0);
    feeder.dch = 10.0;
    expectAggradInvariant(test::failureOf([&] { a.addFeeder(feeder, sums); }), "feeder.dch < dch");
}

TEST(AggradInfo, ChannelFeederToleranceOnFloodHeight) {
    struct Case {
        double level;
        bool accepted;
    };
    // The limit is inclusive and applies before decay: over 10 m, 0.001 would already have shrunk
    // to about 0.0009.
    for (const Case& c : {Case{0.001, true}, Case{0.0009, false}, Case{-1.0, false}}) {
        AggradInfo a = receiver(10.0, 0.0);
        AggradInfo sums = a;
        EXPECT_EQ(a.addFeeder(channelFeeder(c.level), sums), c.accepted) << c.level;
        if (!c.accepted) {
            EXPECT_EQ(sums.th, 0.0);
        }
    }
}

TEST(AggradInfo, SetFeederToleranceOnThickness) {
    struct Case {
        double th;
        bool accepted;
    };
    for (const Case& c : {Case{0.001, true}, Case{0.0009, false}}) {
        AggradInfo a = receiver(1.0, 0.0);
        AggradInfo sums = a;
        EXPECT_EQ(a.addFeeder(setFeeder(0.0, c.th, 5.0), sums), c.accepted) << c.th;
    }
}

TEST(AggradInfo, ReceiverAboveDecayedSurfaceGetsNothing) {
    // Surface 5 m decays over 10 m to 5 - 2 (1 - 1/e) = 3.736 m.
    AggradInfo a = receiver(10.0, 3.8);
    AggradInfo sums = a;
    // Both cells lie at 3.8 m, so slope plays no part; the refusal comes from 3.8 being above
    // 3.736.
    EXPECT_FALSE(a.addFeeder(setFeeder(3.8, 2.0, 5.0), sums));
    EXPECT_EQ(sums.th, 0.0);
    EXPECT_EQ(a.th, 0.0);
}

TEST(AggradInfo, SlopeDampingOnlyUphill) {
    const double e = std::exp(-1.0);
    const double l = std::exp(-0.5);
    struct Case {
        double receiverZ;
        double feederZ;
        bool accepted;
        double th;
    };
    const Case cases[] = {
        {0.5, 1.0, true, 1.0 * e},            // lower than the feeder: never damped
        {0.5, 0.0, true, 1.0 * e - 0.5 * l},  // higher: loses (A.z - F.z) l
        {0.7, 0.0, false, 0.0},               // the loss exceeds the thickness
    };
    // The surface decays to 2.5 - 0.632 = 1.868 m, high enough above each receiver that the cap on
    // thickness never interferes. The second case keeps 0.368 - 0.303 = 0.065; in the third the
    // loss of 0.425 is more than 0.368.
    for (const Case& c : cases) {
        AggradInfo a = receiver(10.0, c.receiverZ);
        AggradInfo sums = a;
        EXPECT_EQ(a.addFeeder(setFeeder(c.feederZ, 1.0, 2.5), sums), c.accepted) << c.receiverZ;
        EXPECT_NEAR(sums.th, c.th, 1e-12);
        // Thickness is weighted by itself, so the receiver holds its square and the sums hold it
        // plain; their quotient is the thickness again.
        EXPECT_NEAR(a.th, c.th * c.th, 1e-12);
    }
}

TEST(AggradInfo, ThicknessCappedAtFlowSurface) {
    // Decayed surface 1.8 - (1 - 1/e) = 1.168 m over a cell at 1 m: the thickness 1/e is capped.
    AggradInfo a = receiver(10.0, 1.0);
    AggradInfo sums = a;
    ASSERT_TRUE(a.addFeeder(setFeeder(1.0, 1.0, 1.8), sums));
    EXPECT_NEAR(sums.th, 1.8 - (1.0 - std::exp(-1.0)) - 1.0, 1e-12);
}

TEST(AggradInfo, MeanOfOneFeederKeepsCellDefaultsInSums) {
    AggradInfo a = receiver(10.0, 0.0);
    // Copying the receiver also copies its defaults, so a non-zero default counts as one more
    // contribution in the means.
    AggradInfo sums = a;
    AggradInfo f = channelFeeder(1.0);
    ASSERT_TRUE(a.addFeeder(f, sums));
    a.divideBy(sums);
    const double h = std::exp(-0.1);
    EXPECT_NEAR(a.th, h, 1e-12);
    EXPECT_NEAR(a.level, h, 1e-12);
    EXPECT_EQ(a.df, 1.0);
    EXPECT_EQ(a.thdec, 100.0);
    // grdec: the cell's own 1.0 enters both sums.
    EXPECT_NEAR(a.grdec, (1.0 + 100.0 * 100.0) / (1.0 + 100.0), 1e-12);
}

}  // namespace
}  // namespace ravol
