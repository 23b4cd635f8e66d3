/*
 * Builds small cores from hand-picked beds, runs one operation on each and compares the samples
 * left with numbers worked out by hand. A core is a head point plus samples listed from the top
 * down, and most sample measures depend on the point before, so a test sets the head first and
 * adds beds in order. The editing operations work in place: they can drop samples, move bottoms
 * and shift the head, which is why many tests check labels, heights and head elevation together.
 * Heights are vertical, while lengths follow the path and have a floor of 0.01.
 */
#include "kernel/wells/Core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"

namespace ravol {
namespace {

// A vertical core headed at (0, 0, top) whose samples are given from the top down as (code, height).
Core verticalCore(double top, const std::vector<std::pair<int, double>>& beds, Tracer* tracer = nullptr) {
    Core core("W1", tracer);
    // The head has to stand before the first bed goes in, because addSample measures that bed from
    // the head.
    core.setZ(top);
    double z = top;
    for (const auto& [code, height] : beds) {
        z -= height;
        // A non-fatal check, since the fatal ASSERT forms return without a value and do not
        // compile in a function that returns a Core.
        EXPECT_TRUE(
            core.addSample(code, 0, 0, z, 0, 0, Facies::info_of_code(code)._abbrev, UNDEFINED_REAL, ""));
    }
    return core;
}

// Joins the labels, not the codes, each followed by a blank, so expected strings end in a blank
// and an empty core gives an empty string.
std::string codes(const Core& core) {
    std::string text;
    for (const CoreSample& s : core.samples()) text += s._label + " ";
    return text;
}

TEST(CoreTest, NewCoreIsEmptyAtTheOrigin) {
    const Core core("W", nullptr);
    EXPECT_EQ(core.getName(), "W");
    EXPECT_TRUE(core.samples().empty());
    EXPECT_EQ(core.getHead().distance(Point3D(0, 0, 0)), 0.0);
    EXPECT_TRUE(core.isVertical());
    EXPECT_TRUE(core.isStandard());
    EXPECT_EQ(core.getMessage(), "");
    // With no samples the bottom falls back to the head's elevation, here 0.
    EXPECT_EQ(core.getBottom(), 0.0);
}

TEST(CoreTest, AddSampleMeasuresFromThePreviousPoint) {
    Core core("W", nullptr);
    core.setLocation(Point2D(10, 20));
    core.setZ(100);
    ASSERT_TRUE(core.addSample(2, 10, 20, 95.5, 7, 10, "PB", 3.5, "sand"));
    const CoreSample& first = core.samples()[0];
    // The first sample is measured from the head: 100 - 95.5 = 4.5, and straight down the length
    // equals the height.
    EXPECT_DOUBLE_EQ(first._length, 4.5);
    EXPECT_DOUBLE_EQ(first._height, 4.5);
    EXPECT_EQ(first._bottom, 95.5);
    EXPECT_EQ(first._age, 7);
    EXPECT_EQ(first._grain, 10);
    EXPECT_EQ(first._value, 3.5);
    EXPECT_EQ(first._attribute, "sand");
    EXPECT_TRUE(core.isVertical());

    // A bottom point equal to the previous point: length floored, no height.
    ASSERT_TRUE(core.addSample(8, 10, 20, 95.5, 0, 3, "OB", 0, ""));
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, 0.01);
    EXPECT_DOUBLE_EQ(core.samples()[1]._height, 0.0);

    // Moving sideways: 3-4-0 triangle plus 12 down.
    ASSERT_TRUE(core.addSample(8, 13, 24, 83.5, INT32_MAX, 3, "OB", 0, ""));
    // The length is the full 3D distance, sqrt(3*3 + 4*4 + 12*12) = 13, while the height is only
    // the vertical part, 95.5 - 83.5 = 12.
    EXPECT_DOUBLE_EQ(core.samples()[2]._length, 13.0);
    EXPECT_DOUBLE_EQ(core.samples()[2]._height, 12.0);
    EXPECT_EQ(core.samples()[2]._age, INT32_MAX);  // kept as given
    EXPECT_FALSE(core.isVertical());
    EXPECT_EQ(core.getBottom(), 83.5);
    // Clearing removes the sideways sample and with it the deviation, but the head stays where it
    // was set.
    core.clear();
    EXPECT_TRUE(core.isVertical());
    EXPECT_EQ(core.getZ(), 100);
}

TEST(CoreTest, SamplesUnderThePreviousPoint) {
    Core core("W", nullptr);
    core.setLocation(Point2D(1, 2));
    core.setZ(50);
    // Here the height is given instead of derived: bottom 48 and height 0.004 are stored as they
    // are, although the previous point is at 50. The position is taken from the previous point,
    // the length is floored to 0.01, and an age of INT32_MAX becomes 0, which addSample would have
    // kept.
    ASSERT_TRUE(core.addSampleAt(1, 48, 0.004, INT32_MAX, 13, "CL", 0, ""));
    const CoreSample& at = core.samples()[0];
    EXPECT_EQ(at._bottomXY, Point2D(1, 2));
    EXPECT_EQ(at._height, 0.004);
    EXPECT_EQ(at._length, 0.01);
    EXPECT_EQ(at._age, 0);

    // This form derives the height from the previous bottom, 48 - 45 = 3, and turns a negative age
    // into 0. Adding a second sample at the same bottom gives the floored length 0.01 and keeps
    // the valid age 12.
    ASSERT_TRUE(core.addDepositSample(8, 45, -3, 3, "OB", 0, ""));
    EXPECT_DOUBLE_EQ(core.samples()[1]._height, 3.0);
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, 3.0);
    EXPECT_EQ(core.samples()[1]._age, 0);
    ASSERT_TRUE(core.addDepositSample(8, 45, 12, 3, "OB", 0, ""));
    EXPECT_EQ(core.samples()[2]._length, 0.01);
    EXPECT_EQ(core.samples()[2]._age, 12);
}

// A refused sample leaves the core unchanged and returns false with a message. The number in the
// message is the count of samples already held, so it is #1 after one bed and #0 in an empty core;
// a second refusal replaces the first message.
TEST(CoreTest, UnknownFaciesCodesAreRefused) {
    Core core = verticalCore(10, {{2, 1}});
    EXPECT_FALSE(core.addSample(14, 0, 0, 5, 0, 0, "", 0, ""));
    EXPECT_EQ(core.getMessage(), "Invalid facies for sample #1 (unknown facies identifier: 14)");
    EXPECT_FALSE(core.addSampleAt(-1, 5, 1, 0, 0, "", 0, ""));
    EXPECT_EQ(core.getMessage(), "Invalid facies for sample #1 (unknown facies identifier: -1)");
    Core empty("W", nullptr);
    EXPECT_FALSE(empty.addDepositSample(300, 5, 0, 0, "", 0, ""));
    EXPECT_EQ(empty.getMessage(), "Invalid facies for sample #0 (unknown facies identifier: 300)");
    EXPECT_EQ(core.samples().size(), 1u);
    EXPECT_TRUE(empty.samples().empty());
}

TEST(CoreTest, LocationTextAndHead) {
    Core core("W", nullptr);
    core.setLocation(Point2D(1234567.5, 2));
    core.setZ(-4);
    // The text has six significant digits, so 1234567.5 prints as 1.23457e+06, while the stored
    // location keeps its full value.
    EXPECT_EQ(core.locationText(), "1.23457e+06 2");
    EXPECT_EQ(core.getLocation(), Point2D(1234567.5, 2));
    EXPECT_EQ(core.getHead().get_z(), -4);
}

TEST(CoreTest, TrimUndefinedSamplesAtBothEnds) {
    Core core = verticalCore(10, {{0, 1}, {0, 1}, {2, 1}, {0, 1}, {8, 1}, {0, 1}, {0, 1}});
    // The two undefined 1 m beds at the top go and the head drops from 10 to 8 to meet the first
    // defined bed. The undefined bed between PB and OB stays, since only the ends are trimmed.
    core.trimUndefinedSamples();
    EXPECT_EQ(codes(core), "PB UDF OB ");
    EXPECT_EQ(core.getZ(), 8);
    Core undefined = verticalCore(10, {{0, 1}});
    // When no sample is defined the core is emptied but the head is not moved, as there is no
    // defined bed to move it to.
    undefined.trimUndefinedSamples();
    EXPECT_TRUE(undefined.samples().empty());
    EXPECT_EQ(undefined.getZ(), 10);
}

TEST(CoreTest, MergeConsecutiveSamplesByMode) {
    // Mode 2: equal codes and labels only.
    Core core = verticalCore(10, {{2, 1}, {2, 2}, {1, 1}, {8, 1}, {8, 0.5}});
    // Thicknesses add up over a merge: 1 + 2 = 3 for the PB pair and 1 + 0.5 = 1.5 for the OB
    // pair. The CL stays apart although PB lies above it, because this mode compares codes.
    core.mergeConsecutiveSamples(2);
    EXPECT_EQ(codes(core), "PB CL OB ");
    EXPECT_DOUBLE_EQ(core.samples()[0]._height, 3);
    EXPECT_DOUBLE_EQ(core.samples()[2]._height, 1.5);

    // Mode 0: a PB over a CL merges into the CL, whose bottom and age are kept.
    Core sand = verticalCore(10, {{2, 1}, {1, 2}, {8, 1}, {11, 1}, {0, 1}, {9, 1}});
    sand.samples()[1]._age = 40;
    // Pairs are judged by sand or not sand, and the lower sample's label survives. OB joins WL (1
    // + 1 = 2) and the undefined bed joins the MP below it (1 + 1 = 2). The rule is not symmetric:
    // the WL does not merge with the undefined bed beneath it.
    sand.mergeConsecutiveSamples(0);
    EXPECT_EQ(codes(sand), "CL WL MP ");  // an undefined upper sample is not sand
    EXPECT_EQ(sand.samples()[0]._bottom, 7);
    EXPECT_EQ(sand.samples()[0]._age, 40);
    EXPECT_DOUBLE_EQ(sand.samples()[0]._length, 3);
    EXPECT_DOUBLE_EQ(sand.samples()[1]._height, 2);
    EXPECT_DOUBLE_EQ(sand.samples()[2]._height, 2);

    // Mode 1: MP joins the channelized PB; an undefined upper sample counts as not channelized.
    Core channel = verticalCore(10, {{2, 1}, {9, 1}, {0, 1}, {8, 1}});
    // MP belongs with PB here, though mode 0 treats it as not sand. The undefined bed is again
    // absorbed by the sample below it, the OB, and not by the MP above.
    channel.mergeConsecutiveSamples(1);
    EXPECT_EQ(codes(channel), "MP OB ");
}

TEST(CoreTest, BinarizeFacies) {
    Core core = verticalCore(10, {{9, 1}, {4, 1}, {0, 1}, {1, 1}});
    core.samples()[0]._grain = 2;
    // Mode 1 turns channelized facies into PB and other defined ones into OB, so code 4 becomes
    // OB. The undefined bed is left alone, and both code and label are rewritten while the grain
    // is kept.
    core.binarizeFacies(1);
    EXPECT_EQ(codes(core), "PB OB UDF PB ");
    EXPECT_EQ(core.samples()[0]._facies, 2);
    EXPECT_EQ(core.samples()[0]._grain, 2);
    core = verticalCore(10, {{9, 1}, {4, 1}, {3, 1}});
    // Mode 0 splits by sand instead, so the same two upper beds swap results: code 9 becomes OB
    // and code 4 becomes PB.
    core.binarizeFacies(0);
    EXPECT_EQ(codes(core), "OB PB PB ");
    core = verticalCore(10, {{9, 1}});
    core.samples()[0]._label = "mud";
    // A mode other than 0 and 1 keeps the code but still resets the label to the code's
    // abbreviation, so "mud" turns back into MP.
    core.binarizeFacies(5);
    EXPECT_EQ(codes(core), "MP ");
}

TEST(CoreTest, MergeThinBedsSharesTheRunBetweenTheSands) {
    Core core = verticalCore(10, {{2, 2}, {8, 0.5}, {1, 2}});
    // The 0.5 m run is shared in proportion to the neighbouring sands. Both are 2 m long, so each
    // grows by 0.25; the upper bottom moves from 8 to 7.75 and the lower one stays at 5.5.
    core.mergeThinBeds(1);
    ASSERT_EQ(codes(core), "PB CL ");
    EXPECT_DOUBLE_EQ(core.samples()[0]._length, 2.25);
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, 2.25);
    EXPECT_DOUBLE_EQ(core.samples()[0]._height, 2.25);
    EXPECT_DOUBLE_EQ(core.samples()[1]._height, 2.25);
    EXPECT_DOUBLE_EQ(core.samples()[0]._bottom, 7.75);
    EXPECT_DOUBLE_EQ(core.samples()[1]._bottom, 5.5);
}

TEST(CoreTest, MergeThinBedsLeavesThickAndOpenRuns) {
    const std::vector<std::pair<int, double>> beds = {{8, 0.2}, {2, 1}, {8, 0.6},
                                                      {0, 0.4}, {2, 1}, {11, 0.1}};
    // The OB at the top and the WL at the bottom have sand on one side only, so they stay however
    // thin they are. Between the two PB beds, OB and UDF form a single run, 0.6 + 0.4 = 1, and the
    // limit is exclusive.
    Core core = verticalCore(10, beds);
    core.mergeThinBeds(1);  // the run is 1 m long: kept
    EXPECT_EQ(codes(core), "OB PB OB UDF PB WL ");
    core.mergeThinBeds(1.01);
    EXPECT_EQ(codes(core), "OB PB PB WL ");
    // Only the sum is checked: 1 + 1 m of sand plus the 1 m run gives 3.
    EXPECT_DOUBLE_EQ(core.samples()[1]._length + core.samples()[2]._length, 3);
}

TEST(CoreTest, MergeThinBedsWalksOnFromTheLowerSand) {
    // Uneven sands: the upper one takes its share of the run by length and by height.
    Core core = verticalCore(10, {{2, 3}, {8, 0.4}, {1, 1}, {8, 0.2}, {3, 1.1}});
    // The PB is 3 m against 1 m for the CL, so it takes 3/4 of the 0.4 m run, 0.3, and its bottom
    // moves from 7 to 6.7.
    core.mergeThinBeds(0.5);
    ASSERT_EQ(codes(core), "PB CL SP ");
    EXPECT_NEAR(core.samples()[0]._length, 3.3, 1e-12);
    EXPECT_NEAR(core.samples()[0]._bottom, 6.7, 1e-12);
    // The CL, grown to 1.1 by the first run, then shares the second run evenly with the SP.
    EXPECT_NEAR(core.samples()[1]._length, 1.2, 1e-12);
    EXPECT_NEAR(core.samples()[1]._height, 1.2, 1e-12);
    EXPECT_NEAR(core.samples()[1]._bottom, 5.5, 1e-12);
    EXPECT_NEAR(core.samples()[2]._height, 1.2, 1e-12);
    EXPECT_NEAR(core.samples()[2]._bottom, 4.3, 1e-12);
}

TEST(CoreTest, MergeThinBedsBetweenFlatSandsSplitsTheRunEvenly) {
    Core core("F", nullptr);
    core.setZ(10);
    // Both sands run sideways with no height, so a share by height would divide by zero. The 0.2 m
    // height of the run is then halved, 0.1 to each, and the PB bottom goes from 10 to 9.9.
    ASSERT_TRUE(core.addSample(2, 2, 0, 10, 0, 0, "PB", 0, ""));
    ASSERT_TRUE(core.addSample(8, 2, 0, 9.8, 0, 0, "OB", 0, ""));
    ASSERT_TRUE(core.addSample(1, 4, 0, 9.8, 0, 0, "CL", 0, ""));
    core.mergeThinBeds(1);
    ASSERT_EQ(codes(core), "PB CL ");
    EXPECT_NEAR(core.samples()[0]._height, 0.1, 1e-12);
    EXPECT_NEAR(core.samples()[0]._bottom, 9.9, 1e-12);
    EXPECT_NEAR(core.samples()[1]._height, 0.1, 1e-12);
}

TEST(CoreTest, ClipCutsTheTopOnly) {
    Core core = verticalCore(100, {{2, 2}, {8, 3}, {1, 5}});
    // UNDEFINED_REAL leaves that side open. The PB over [98, 100] goes, the OB over [95, 98] keeps
    // its lowest metre, and the head moves to the limit.
    core.clipToElevations(UNDEFINED_REAL, 96);
    EXPECT_EQ(codes(core), "OB CL ");
    EXPECT_EQ(core.getZ(), 96);
    EXPECT_DOUBLE_EQ(core.samples()[0]._height, 1);
    EXPECT_DOUBLE_EQ(core.samples()[0]._length, 1);
    EXPECT_EQ(core.getBottom(), 90);
}

TEST(CoreTest, ClipCutsTheBottomOnly) {
    Core core = verticalCore(100, {{2, 2}, {8, 3}, {1, 5}});
    // The CL below 95 goes and the OB is cut at 96.5, leaving 98 - 96.5 = 1.5. The head does not
    // move.
    core.clipToElevations(96.5, UNDEFINED_REAL);
    EXPECT_EQ(codes(core), "PB OB ");
    EXPECT_EQ(core.getBottom(), 96.5);
    EXPECT_DOUBLE_EQ(core.samples()[1]._height, 1.5);
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, 1.5);
    EXPECT_EQ(core.getZ(), 100);
}

TEST(CoreTest, ClipOfADeviatedCoreInterpolatesTheCutPoints) {
    Core core("D", nullptr);
    core.setZ(10);
    ASSERT_TRUE(core.addSample(2, 4, 0, 6, 0, 0, "PB", 0, ""));
    ASSERT_TRUE(core.addSample(8, 8, 0, 2, 0, 0, "OB", 0, ""));
    // The path moves 1 sideways for each metre down, so the cuts at 9 and 4 fall at x = 1 and x =
    // 6. The PB then runs from (1, 9) to (4, 6), length sqrt(9 + 9), and the OB from (4, 6) to (6,
    // 4), length sqrt(4 + 4).
    core.clipToElevations(4, 9);
    EXPECT_DOUBLE_EQ(core.getLocation().get_abscissa(), 1);
    EXPECT_EQ(core.getZ(), 9);
    EXPECT_DOUBLE_EQ(core.samples()[0]._length, std::sqrt(18.0));
    EXPECT_DOUBLE_EQ(core.samples()[0]._height, 3);
    EXPECT_DOUBLE_EQ(core.samples()[1]._bottomXY.get_abscissa(), 6);
    EXPECT_EQ(core.samples()[1]._bottom, 4);
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, std::sqrt(8.0));
}

TEST(CoreTest, ClipDropsASliverBelowTheTopLimit) {
    Core core = verticalCore(100, {{2, 2}, {8, 3}, {1, 5}});
    // The cut would leave 0.005 of PB, less than 0.01, so the PB is dropped. The OB is measured
    // from the new head instead: 98.005 - 95 = 3.005.
    core.clipToElevations(UNDEFINED_REAL, 98.005);
    EXPECT_EQ(codes(core), "OB CL ");
    EXPECT_EQ(core.getZ(), 98.005);
    EXPECT_NEAR(core.samples()[0]._height, 3.005, 1e-12);

    Core last = verticalCore(100, {{2, 2}, {8, 3}});
    // The sliver left here belongs to the last sample, so nothing remains, yet the head still
    // moves to the limit.
    last.clipToElevations(UNDEFINED_REAL, 95.005);
    EXPECT_TRUE(last.samples().empty());
    EXPECT_EQ(last.getZ(), 95.005);
}

TEST(CoreTest, ClipEdgeRanges) {
    const std::vector<std::pair<int, double>> beds = {{2, 2}, {8, 3}};
    const struct {
        double bottom, top;
        size_t samples;
        // Expected elevation of the head after the clip; the beds span [95, 100] before it.
        double z;
    } cases[] = {
        {UNDEFINED_REAL, UNDEFINED_REAL, 2, 100},  // no limit
        {101, UNDEFINED_REAL, 0, 100},             // wholly above the head: nothing left
        {100, UNDEFINED_REAL, 0, 100},             // from the head up
        {UNDEFINED_REAL, 94, 0, 95},               // wholly below the bottom: the head at the bottom
        {UNDEFINED_REAL, 95, 0, 95},               // from the bottom down
        {99.5, 120, 1, 100},                       // the top part only
        {98, 98.005, 0, 98.005},                   // limits less than 0.01 apart
        {99, 98, 0, 98},                           // limits crossed
        {90, 110, 2, 100},                         // the whole core inside
    };
    for (const auto& c : cases) {
        // A new core for each case, because clipping changes the core in place.
        Core core = verticalCore(100, beds);
        core.clipToElevations(c.bottom, c.top);
        EXPECT_EQ(core.samples().size(), c.samples) << c.bottom << " " << c.top;
        EXPECT_EQ(core.getZ(), c.z) << c.bottom << " " << c.top;
    }
}

TEST(CoreTest, ContinuitySortsAndTrims) {
    Tracer tracer;
    Core core("W", &tracer);
    core.setZ(50);
    // Listed out of order; the walk starts from the last one listed.
    ASSERT_TRUE(core.addSampleAt(9, 1, 2, 0, 0, "MP", 0, ""));    // [1, 3]: inside, dropped
    ASSERT_TRUE(core.addSampleAt(8, 8, 2, 0, 0, "OB", 0, ""));    // [8, 10]: overlaps CL
    ASSERT_TRUE(core.addSampleAt(2, 0, 5, 0, 0, "PB", 0, ""));    // [0, 5]: overlaps CL
    ASSERT_TRUE(core.addSampleAt(1, 4, 4.2, 0, 0, "CL", 0, ""));  // [4, 8.2]
    ASSERT_TRUE(core.checkContinuity()) << core.getMessage();
    EXPECT_EQ(codes(core), "OB CL PB ");
    EXPECT_EQ(core.getZ(), 10);
    // The CL, listed last, keeps both its bounds [4, 8.2] and its neighbours give way: the OB
    // bottom rises from 8 to 8.2, height 10 - 8.2 = 1.8, and the PB loses its top metre, height 4
    // - 0. The head drops from 50 to the top of the highest sample.
    EXPECT_EQ(core.samples()[0]._bottom, 8.2);
    EXPECT_NEAR(core.samples()[0]._height, 1.8, 1e-12);
    EXPECT_NEAR(core.samples()[0]._length, 1.8, 1e-12);
    EXPECT_EQ(core.samples()[1]._bottom, 4);
    EXPECT_EQ(core.samples()[2]._bottom, 0);
    EXPECT_EQ(core.samples()[2]._height, 4);
}

TEST(CoreTest, ContinuityGapFailsWithAMessageLogAndClosesWithout) {
    Tracer tracer;
    // The cast gives both list entries the same type, without which the braced list cannot be
    // deduced in a range-based for.
    for (Tracer* log : {&tracer, static_cast<Tracer*>(nullptr)}) {
        Core core("W7", log);
        core.setZ(20);
        ASSERT_TRUE(core.addSampleAt(8, 5.1, 1, 0, 0, "OB", 0, ""));  // [5.1, 6.1]
        ASSERT_TRUE(core.addSampleAt(2, 3, 2, 0, 0, "PB", 0, ""));    // [3, 5]: a 0.1 m gap
        if (log) {
            // With a log the gap is an error, and both the head and the samples stay as they were.
            EXPECT_FALSE(core.checkContinuity());
            EXPECT_EQ(core.getMessage(), "Non consecutive core samples in well W7");
            EXPECT_EQ(core.getZ(), 20);
            EXPECT_EQ(core.samples()[0]._bottom, 5.1);
        } else {
            // Without a log the upper sample is stretched down over the gap: its bottom goes from
            // 5.1 to 5 and its height from 1 to 1.1, and the head is set to its top at 6.1.
            ASSERT_TRUE(core.checkContinuity());
            EXPECT_EQ(core.samples()[0]._bottom, 5);
            EXPECT_DOUBLE_EQ(core.samples()[0]._height, 1.1);
            EXPECT_DOUBLE_EQ(core.getZ(), 6.1);
        }
    }
    Core empty("E", &tracer);
    EXPECT_TRUE(empty.checkContinuity());
}

TEST(CoreTest, ThicknessOfNonSandBetweenElevations) {
    Core core = verticalCore(10, {{2, 2}, {8, 2}, {0, 1}, {11, 2}, {4, 1}, {13, 2}});
    // OB [6, 8], WL [3, 5], PL [0, 2]; UDF and sands do not count.
    EXPECT_DOUBLE_EQ(core.thicknessBetween(4, 7), 2);
    EXPECT_DOUBLE_EQ(core.thicknessBetween(-10, 20), 6);
    // The OB only touches the interval at 8, which adds nothing.
    EXPECT_DOUBLE_EQ(core.thicknessBetween(8, 20), 0);
    EXPECT_EQ(Core("E", nullptr).thicknessBetween(0, 10), 0);
}

TEST(CoreTest, BedThicknessesByMode) {
    Core core = verticalCore(30, {{2, 1}, {2, 2}, {8, 1}, {1, 0.5}, {9, 2}, {8, 10}});
    // Neighbouring samples of one code form one bed, so the two PB samples count as 1 + 2 = 3. The
    // CL is not joined to the MP below it even in mode 1, or the minimum there would not be 0.5.
    EXPECT_DOUBLE_EQ(core.maxBedThickness(0), 3);
    EXPECT_DOUBLE_EQ(core.minBedThickness(0), 0.5);
    EXPECT_DOUBLE_EQ(core.maxBedThickness(1), 3);
    EXPECT_DOUBLE_EQ(core.minBedThickness(1), 0.5);
    EXPECT_DOUBLE_EQ(core.maxBedThickness(2), 10);
    EXPECT_DOUBLE_EQ(core.minBedThickness(2), 0.5);
    EXPECT_EQ(core.maxBedThickness(3), 0);
    // When no bed fits the mode, the maximum is 0 and the minimum is 1e30, so a caller must expect
    // that value. A core without samples gives 0 for both.
    EXPECT_EQ(core.minBedThickness(3), 1e30);
    Core mud = verticalCore(30, {{8, 1}});
    EXPECT_EQ(mud.maxBedThickness(0), 0);
    EXPECT_EQ(mud.minBedThickness(0), 1e30);
    const Core empty("E", nullptr);
    EXPECT_EQ(empty.maxBedThickness(2), 0);
    EXPECT_EQ(empty.minBedThickness(2), 0);
}

TEST(CoreTest, Text) {
    Core core = verticalCore(100, {{2, 2.5}, {8, 0}});
    // Moving the head after the beds are in changes only the head line of the text; the stored
    // lengths are not measured again.
    core.setLocation(Point2D(1.5, -2));
    EXPECT_EQ(core.toText(),
              "  Core at X,Y,Z = [1.5,-2,100] :\n"
              "    Sample #1:   PB(2) : [97.5 => 100] - height = 2.5 - length = 2.5\n"
              "    Sample #2:   OB(8) : [97.5 => 97.5] - height = 0 - length = 0.01");
    // Without samples the text ends in a line break, while a text with samples has none after its
    // last line.
    EXPECT_EQ(Core("E", nullptr).toText(), "  Core at X,Y,Z = [0,0,0] :\n");

    Core deep("D", nullptr);
    // Enough samples to reach four digits: labels line up through #999 by padding, and from #1000
    // on a single blank remains.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(deep.addSampleAt(8, -i - 1.0, 1, 0, 3, "OB", 0, ""));
    const std::string text = deep.toText();
    EXPECT_NE(text.find("\n    Sample #10:  OB(8)"), std::string::npos);
    EXPECT_NE(text.find("\n    Sample #100: OB(8)"), std::string::npos);
    EXPECT_NE(text.find("\n    Sample #1000: OB(8) : [-1000 => -999]"), std::string::npos);
}

TEST(CoreTest, CopiesShareTheMessageLog) {
    Tracer tracer;
    Core core = verticalCore(10, {{2, 1}}, &tracer);
    Core copy("other", nullptr);
    // Assignment replaces the name and the tracer pointer, so both cores then write to one log,
    // but the samples are separate copies.
    copy = core;
    EXPECT_EQ(copy.getTracer(), &tracer);
    EXPECT_EQ(copy.getName(), "W1");
    copy.samples()[0]._facies = 8;
    EXPECT_EQ(core.samples()[0]._facies, 2);
}

}  // namespace
}  // namespace ravol
