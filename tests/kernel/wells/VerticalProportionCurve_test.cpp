/*
 * Checks how cores are turned into facies proportions per level. The setup call sizes the table
 * and then runs compute, which spreads each core's samples over the levels they cross and finally
 * divides the sums by the number of cores. Parts of a level that no sample covers go to the
 * unavailable band, and samples whose class is not listed go to the removed band. Level 0 is the
 * lowest, so curves read from the bottom up while the cores are described from the top down.
 */
#include "kernel/wells/VerticalProportionCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/foundation/base/InvariantFailure.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreVector.h"

namespace ravol {
namespace {

using Values = std::vector<double>;

/// A vertical core headed at `top`, its samples given from the top down as (code, bottom).
Core core(double top, const std::vector<std::pair<int, double>>& samples) {
    Core c("W", nullptr);
    c.setZ(top);
    for (const auto& [code, bottom] : samples) {
        // Grain size and label are looked up from the code, so a sample's class name agrees with
        // its facies unless a test builds it by hand.
        EXPECT_TRUE(c.addSample(code, 0, 0, bottom, 0, Facies::info_of_code(code)._grain,
                                Facies::info_of_code(code)._abbrev, UNDEFINED_REAL, ""));
    }
    return c;
}

/// PB from 12 m down to 10 m, OB from 10 m to 8 m.
Core pbOb() {
    return core(12, {{2, 10}, {8, 8}});
}
const std::vector<std::string> NAMES{"PB", "OB"};

// Rounds to 12 decimals so that tiny floating-point errors in the overlaps do not break the exact
// comparison of vectors.
Values roundedCurve(const Values& values) {
    Values result;
    for (double v : values) result.push_back(std::round(v * 1e12) / 1e12);
    return result;
}

TEST(VerticalProportionCurveTest, OneCoreOverVariousLevels) {
    struct Case {
        double min;
        double max;
        MP_int nl;
        Values pb;
        Values ob;
        Values unavailable;
    };
    // In the last case the levels are 2 m thick. Level 0 covers 9 to 11 m, half OB and half PB.
    // Level 1 covers 11 to 13 m: PB fills half of it up to the head at 12 m, and the rest is
    // unavailable.
    const Case cases[] = {
        {8, 12, 4, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}},
        {6, 12, 6, {0, 0, 0, 0, 1, 1}, {0, 0, 1, 1, 0, 0}, {1, 1, 0, 0, 0, 0}},
        {20, 30, 5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
        {0, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
        // The OB sample ends at the levels' bottom and is passed over.
        {10, 12, 2, {1, 1}, {0, 0}, {0, 0}},
        // Levels straddling the samples and the head.
        {9, 13, 2, {0.5, 0.5}, {0.5, 0}, {0, 0.5}},
    };
    for (const Case& c : cases) {
        VerticalProportionCurve vpc(0);
        vpc.computeByNbLevels(NAMES, {pbOb()}, c.nl, c.min, c.max);
        EXPECT_EQ(roundedCurve(vpc._patt[0]), c.pb) << c.min << " " << c.max;
        EXPECT_EQ(roundedCurve(vpc._patt[1]), c.ob) << c.min << " " << c.max;
        // PB is the one sand class here, so the sand band has to repeat its curve.
        EXPECT_EQ(roundedCurve(vpc._psand), c.pb) << c.min << " " << c.max;
        EXPECT_EQ(roundedCurve(vpc._punavailable), c.unavailable) << c.min << " " << c.max;
        EXPECT_EQ(vpc._premoved, Values(c.nl, 0.0));
        EXPECT_EQ(vpc.skippedSamples(), 0);
    }
}

TEST(VerticalProportionCurveTest, AnEmptyCoreHalvesEveryShare) {
    VerticalProportionCurve vpc(0);
    // The empty core still counts in the divisor and is unavailable at each level, so 1 becomes 1
    // / 2 and the shares of a level still add up to 1.
    vpc.computeByNbLevels(NAMES, {pbOb(), Core("empty", nullptr)}, 4, 8, 12);
    EXPECT_EQ(vpc._patt[0], (Values{0, 0, 0.5, 0.5}));
    EXPECT_EQ(vpc._patt[1], (Values{0.5, 0.5, 0, 0}));
    EXPECT_EQ(vpc._punavailable, Values(4, 0.5));
}

TEST(VerticalProportionCurveTest, ClassesNotListedGoToTheRemovedBand) {
    VerticalProportionCurve vpc(0);
    vpc.computeByNbLevels({"PB"}, {pbOb()}, 4, 8, 12);
    EXPECT_EQ(vpc._patt[0], (Values{0, 0, 1, 1}));
    // OB fills the two lower levels and has no column, so its share appears here instead of being
    // lost.
    EXPECT_EQ(vpc._premoved, (Values{1, 1, 0, 0}));
}

TEST(VerticalProportionCurveTest, GrainSizeModeNamesClassesByTheirLabel) {
    Core c("W", nullptr);
    c.setZ(2);
    // The upper sample has grain size 9 and the lower one 3, and the labels listed below are
    // picked by those same numbers.
    ASSERT_TRUE(c.addSample(2, 0, 0, 1, 0, 9, "PB", UNDEFINED_REAL, ""));
    ASSERT_TRUE(c.addSample(8, 0, 0, 0, 0, 3, "OB", UNDEFINED_REAL, ""));
    VerticalProportionCurve vpc(1);
    vpc.computeByNbLevels({grain_class_labels[3], grain_class_labels[9]}, {c}, 2, 0, 2);
    EXPECT_EQ(vpc._att_names[1], " 9 - Fine Sand (2)");
    EXPECT_EQ(vpc._patt[0], (Values{1, 0}));
    EXPECT_EQ(vpc._patt[1], (Values{0, 1}));
    // Sand still follows the facies in this mode: the upper level counts as sand because its
    // sample is PB.
    EXPECT_EQ(vpc._psand, (Values{0, 1}));
}

TEST(VerticalProportionCurveTest, TheScaleFactorWeighsSamplesThinnerThanTheirExtent) {
    // PB spans 12 m to 10 m but is 1 m thick: it fills half of its levels.
    Core c("W", nullptr);
    c.setZ(12);
    // The weight is the thickness over the extent, 1 / (12 - 10) = 0.5. OB below it has 2 / (10 -
    // 8) = 1 and fills its levels completely.
    ASSERT_TRUE(c.addSampleAt(2, 10, 1, 0, 0, "PB", UNDEFINED_REAL, ""));
    ASSERT_TRUE(c.addSampleAt(8, 8, 2, 0, 0, "OB", UNDEFINED_REAL, ""));
    VerticalProportionCurve vpc(0);
    vpc.computeByNbLevels(NAMES, {c}, 4, 8, 12);
    EXPECT_EQ(vpc._patt[0], (Values{0, 0, 0.5, 0.5}));
    EXPECT_EQ(vpc._patt[1], (Values{1, 1, 0, 0}));
}

TEST(VerticalProportionCurveTest, SamplesWithoutThicknessOrGoingUpAreSkipped) {
    // A sample of no thickness between PB and OB changes nothing.
    VerticalProportionCurve flat(0);
    // The middle sample ends at 10 m, where it starts, so its extent is zero and it has nothing to
    // spread.
    flat.computeByNbLevels(NAMES, {core(12, {{2, 10}, {3, 10}, {8, 8}})}, 4, 8, 12);
    EXPECT_EQ(flat._patt[0], (Values{0, 0, 1, 1}));
    EXPECT_EQ(flat._patt[1], (Values{1, 1, 0, 0}));
    EXPECT_EQ(flat.skippedSamples(), 1);

    // A hole going back up: PB 10 -> 7, then up to 12, then OB 12 -> 11. No share may be negative or NaN.
    VerticalProportionCurve up(0);
    // The rising sample is left out of the sums but still moves the position to 12 m; otherwise OB
    // would seem to start at 7 m and go up as well, and two samples would be skipped.
    up.computeByNbLevels(NAMES, {core(10, {{2, 7}, {1, 12}, {8, 11}}), pbOb()}, 6, 7, 13);
    EXPECT_EQ(up.skippedSamples(), 1);
    for (const Values* v : {&up._patt[0], &up._patt[1], &up._psand, &up._premoved, &up._punavailable}) {
        for (double x : *v) {
            EXPECT_TRUE(std::isfinite(x));
            EXPECT_GE(x, 0.0);
        }
    }
}

TEST(VerticalProportionCurveTest, ProgressIsReportedPerCoreAndCanStop) {
    std::vector<int32_t> steps;
    VerticalProportionCurve vpc(0);
    // Returning false asks the computation to stop, which happens on the second report. Each
    // report carries a step of 1, not a running total.
    vpc._progress = [&steps](int32_t step) {
        steps.push_back(step);
        return steps.size() < 2;
    };
    vpc.computeByNbLevels(NAMES, {pbOb(), Core("empty", nullptr), pbOb(), pbOb()}, 4, 8, 12);
    // The empty core reports nothing; the second report stops before the sums are normalised.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 1}));
    // The raw sum of two cores, 1 + 1 = 2, shows that the fourth core was not added and that no
    // division by four took place. The empty core between them left its 1 in the unavailable band.
    EXPECT_EQ(vpc._patt[0], (Values{0, 0, 2, 2}));
    EXPECT_EQ(vpc._punavailable, (Values{1, 1, 1, 1}));
}

TEST(VerticalProportionCurveTest, ComputingAnUnpreparedTableFails) {
    VerticalProportionCurve vpc(0);
    const std::vector<Core> cores{pbOb()};
    // Calling compute directly skips the setup that sizes the bands, so the level count does not
    // match them and the check must raise before anything is indexed.
    const std::string failure = test::failureOf([&] { vpc.compute(CoreVector(cores)); });
    const std::string prefix = test::invariantPrefix(
        "_nl == (MP_int)_punavailable.size() && _nl == (MP_int)_premoved.size() && _nl == "
        "(MP_int)_psand.size()",
        "src/kernel/wells/VerticalProportionCurve.cpp");
    EXPECT_EQ(failure.substr(0, prefix.size()), prefix);
}

}  // namespace
}  // namespace ravol
