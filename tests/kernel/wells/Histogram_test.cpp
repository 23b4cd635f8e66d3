/*
 * Feeds cores of known bed thicknesses to a histogram and checks the table of shares per class and
 * thickness level, the sand band and the unavailable share. The plain form puts each bed in the
 * one level that holds its thickness; the cumulative form gives, for each level, the share of a
 * class's beds at least as thick as the level's upper bound. computeByNbLevels prepares the tables
 * and fills them, whereas compute on its own needs tables already sized.
 */
#include "kernel/wells/Histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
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

/// A core of beds given as (code, thickness) from the top down, each measured by its thickness alone.
Core beds(const std::vector<std::pair<int, double>>& list, uint8_t grain = 0) {
    Core c("W", nullptr);
    c.setZ(100);
    double bottom = 100;
    for (const auto& [code, thickness] : list) {
        // The bottom goes down 1 m per bed whatever its thickness, so beds may overlap or leave
        // gaps; only the thickness passed below matters to these tests.
        bottom -= 1;
        EXPECT_TRUE(c.addSampleAt(code, bottom, thickness, 0, grain, Facies::info_of_code(code)._abbrev,
                                  UNDEFINED_REAL, ""));
    }
    return c;
}

// Rounds to 12 decimals so that whole vectors can be compared with == despite last-bit
// differences; both sides go through it.
Values rounded(const Values& values) {
    Values result;
    for (double v : values) result.push_back(std::round(v * 1e12) / 1e12);
    return result;
}

TEST(HistogramTest, BedThicknessClasses) {
    Histogram histogram(0, false, 1);
    histogram.computeByNbLevels(
        {"PB", "OB"}, {beds({{2, 0.1}, {2, 0.25}, {8, 0.2500005}}), beds({{2, 0.6}, {2, 1.5}})}, 4, 0, 1);
    // Five beds counted; the 1.5 m bed only in the divisor.
    EXPECT_EQ(rounded(histogram._patt[0]), rounded({2.0 / 5, 0, 1.0 / 5, 0}));
    EXPECT_EQ(rounded(histogram._patt[1]), rounded({1.0 / 5, 0, 0, 0}));
    EXPECT_EQ(rounded(histogram._psand), rounded({2.0 / 5, 0, 1.0 / 5, 0}));
    // The 1.5 m bed is missing here too, so a level adds up to 4/5 and not 1: the first gives 2/5
    // + 1/5 + 1/5.
    EXPECT_EQ(rounded(histogram._punavailable), rounded({1.0 / 5, 4.0 / 5, 3.0 / 5, 4.0 / 5}));
}

TEST(HistogramTest, BedsThinnerThanTheFirstBoundFallInTheFirstClass) {
    Histogram histogram(0, false, 1);
    histogram.computeByNbLevels({"CL"}, {beds({{1, 0.05}, {1, 0.3}})}, 2, 0.5, 1.5);
    EXPECT_EQ(histogram._patt[0], (Values{1, 0}));
}

TEST(HistogramTest, LargeBoundsNeverPassTheLastClass) {
    // Repeated additions of a level thickness at 1e9 m drift by more than the bound tolerance.
    Histogram histogram(0, false, 1);
    histogram.computeByNbLevels({"CL"}, {beds({{1, 1e9 + 7}})}, 1000, 1e9, 1e9 + 7);
    const double total = std::accumulate(histogram._patt[0].begin(), histogram._patt[0].end(), 0.0);
    EXPECT_EQ(total, 1.0);
    // The only bed is counted, so each level holds either 1 and 0 or 0 and 1, with no rounding.
    for (MP_int k = 0; k < 1000; ++k) EXPECT_EQ(histogram._patt[0][k] + histogram._punavailable[k], 1.0);
}

TEST(HistogramTest, CumulativeSandBeds) {
    Histogram one(0, true, 1);
    one.computeByNbLevels({"PB"}, {beds({{2, 0.5}, {8, 0.1}, {2, 2}}), beds({{2, 1}})}, 4, 0, 2);
    // The PB beds are 0.5, 2 and 1 and the upper bounds 0.5, 1, 1.5 and 2, so 3, 2, 1 and 1 of the
    // 3 beds reach them.
    EXPECT_EQ(rounded(one._patt[0]), rounded({1, 2.0 / 3, 1.0 / 3, 1.0 / 3}));
    EXPECT_EQ(rounded(one._psand), rounded({1, 2.0 / 3, 1.0 / 3, 1.0 / 3}));
    EXPECT_EQ(rounded(one._punavailable), rounded({0, 1.0 / 3, 2.0 / 3, 2.0 / 3}));
    EXPECT_EQ(one._beds.size(), 1u);
    // Thicknesses are kept in ascending order, not in the order met, and the OB bed gets no entry.
    EXPECT_EQ(one._beds["PB"], (Values{0.5, 1, 2}));

    // Two classes: every value is divided by 2 and each level still sums to 1.
    Histogram two(0, true, 1);
    two.computeByNbLevels({"PB", "CL"}, {beds({{2, 0.5}, {1, 1.5}, {2, 2}}), beds({{2, 1}})}, 4, 0, 2);
    EXPECT_EQ(rounded(two._patt[0]), rounded({0.5, 1.0 / 3, 1.0 / 6, 1.0 / 6}));
    // The single CL bed of 1.5 reaches the first three bounds, giving 1/2 each time, and misses 2.
    EXPECT_EQ(rounded(two._patt[1]), rounded({0.5, 0.5, 0.5, 0}));
    for (MP_int k = 0; k < 4; ++k) {
        EXPECT_NEAR(two._patt[0][k] + two._patt[1][k] + two._punavailable[k], 1.0, 1e-12);
    }
}

TEST(HistogramTest, GrainSizeNamesNeverReachTheSandBand) {
    Histogram histogram(1, true, 1);
    histogram.computeByNbLevels({grain_class_labels[9]}, {beds({{2, 0.5}, {2, 1.5}}, 9)}, 2, 0, 2);
    // The bounds are 1 and 2: one of the two beds reaches the first and none the second. The beds
    // are PB, yet the sand band stays 0 because the class is named by grain size.
    EXPECT_EQ(histogram._patt[0], (Values{0.5, 0}));
    EXPECT_EQ(histogram._psand, (Values{0, 0}));
}

TEST(HistogramTest, NothingCountedLeavesZeros) {
    Histogram plain(0, false, 1);
    plain.computeByNbLevels({"PB"}, {Core("empty", nullptr)}, 2, 0, 2);
    EXPECT_EQ(plain._patt[0], (Values{0, 0}));
    EXPECT_EQ(plain._punavailable, (Values{0, 0}));
    Histogram cumulative(0, true, 1);
    // The core has a bed, but none of the requested class, so the divisor is 0 and the unavailable
    // share stays 0 instead of becoming 1.
    cumulative.computeByNbLevels({"PB"}, {beds({{8, 1}})}, 2, 0, 2);
    EXPECT_EQ(cumulative._patt[0], (Values{0, 0}));
    EXPECT_EQ(cumulative._punavailable, (Values{0, 0}));
}

TEST(HistogramTest, ProgressReports) {
    std::vector<int32_t> steps;
    const auto record = [&steps](int32_t step) {
        steps.push_back(step);
        return true;
    };
    const std::vector<Core> cores(5, beds({{2, 0.5}}));
    Histogram plain(0, false, 2);
    plain._progress = record;
    plain.computeByNbLevels({"PB"}, cores, 4, 0, 2);
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 1}));

    steps.clear();
    Histogram cumulative(0, true, 1);
    cumulative._progress = record;
    cumulative.computeByNbLevels({"PB"}, {beds({{2, 0.5}}), beds({{1, 0.5}}), beds({{2, 1}})}, 4, 0, 2);
    // Cores after the first, then one per class, then the rest of 13, then one per level.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 1, 1, 1, 11, 1, 1, 1, 1}));

    // A false answer stops the plain form before its division.
    Histogram stopped(0, false, 1);
    stopped._progress = [](int32_t) { return false; };
    stopped.computeByNbLevels({"PB"}, cores, 4, 0, 2);
    // Still a raw count: one 0.5 m bed from the first core, with the other four cores not added.
    EXPECT_EQ(stopped._patt[0], (Values{1, 0, 0, 0}));
}

TEST(HistogramTest, ComputingAnUnpreparedTableFails) {
    Histogram histogram(0, false, 1);
    const std::vector<Core> cores{beds({{2, 1}})};
    // Calling compute directly skips the sizing of the tables, so the size check fails before
    // anything is counted.
    const std::string failure = test::failureOf([&] { histogram.compute(CoreVector(cores)); });
    const std::string prefix = test::invariantPrefix(
        "_nl == (MP_int)_punavailable.size() && _nl == (MP_int)_premoved.size() && _nl == "
        "(MP_int)_psand.size()",
        "src/kernel/wells/Histogram.cpp");
    // Only the prefix is compared, so the text after it is free to change.
    EXPECT_EQ(failure.substr(0, prefix.size()), prefix);
}

}  // namespace
}  // namespace ravol
