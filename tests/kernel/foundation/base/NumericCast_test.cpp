/*
 * Checks the conversions from double to int32_t and to a byte, in two families. The checked ones
 * return false for a value that does not fit, while the saturating ones always give a number,
 * clamped to the nearer bound.
 */
#include "kernel/foundation/base/NumericCast.h"

#include <gtest/gtest.h>

#include <limits>

namespace ravol {
namespace {

TEST(NumericCastTest, CheckedConversionRefusesWhatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int32_t v = 0;
    for (double bad : {inf, -inf, nan, 2147483648.0, -2147483649.0, 1e30})
        EXPECT_FALSE(NumericCast::toInt32(bad, v)) << bad;
    // The fraction is dropped before the range matters: 2147483647.9 truncates to the largest
    // int32_t and passes, while 2147483648.0 above is refused.
    EXPECT_TRUE(NumericCast::toInt32(2147483647.9, v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_TRUE(NumericCast::toInt32(-2.7, v));
    EXPECT_EQ(v, -2);
    // Halves round away from zero, so -2.5 gives -3; rounding to even would give -2.
    EXPECT_TRUE(NumericCast::roundToInt32(-2.5, v));
    EXPECT_EQ(v, -3);
    EXPECT_TRUE(NumericCast::roundToInt32(2.5, v));
    EXPECT_EQ(v, 3);
}

// 2.9999999999999996 is the last double below 3 and must still give 2, which fails if any step on
// the way rounds it up.
TEST(NumericCastTest, SaturatingTruncationAtAndAroundTheBounds) {
    constexpr int32_t low = std::numeric_limits<int32_t>::min();
    constexpr int32_t high = std::numeric_limits<int32_t>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {-inf, low},
        {-2147483649.0, low},
        {-2147483648.5, low},
        {-2147483648.0, low},
        {-2147483647.9, -2147483647},
        {-1.5, -1},
        {-0.7, 0},
        {-0.0, 0},
        {0.7, 0},
        {2.9999999999999996, 2},
        {2147483647.9, high},
        {2147483648.0, high},
        {inf, high},
    };
    for (const auto& c : cases) EXPECT_EQ(NumericCast::saturateToInt32(c.value), c.expected) << c.value;
}

TEST(NumericCastTest, SaturatingConversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(NumericCast::saturateToInt32(1e30), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(NumericCast::saturateToInt32(-1e30), std::numeric_limits<int32_t>::min());
    // NaN has no nearer bound, so it is given the fixed result 0.
    EXPECT_EQ(NumericCast::saturateToInt32(nan), 0);
    EXPECT_EQ(NumericCast::saturateRoundToInt32(1.5), 2);
    EXPECT_EQ(NumericCast::saturateToByte(300.0), 255);
    EXPECT_EQ(NumericCast::saturateToByte(-3.0), 0);
    EXPECT_EQ(NumericCast::saturateToByte(12.9), 12);
}

}  // namespace
}  // namespace ravol
