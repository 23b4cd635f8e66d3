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
    EXPECT_TRUE(NumericCast::toInt32(2147483647.9, v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_TRUE(NumericCast::toInt32(-2.7, v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(NumericCast::roundToInt32(-2.5, v));
    EXPECT_EQ(v, -3);
    EXPECT_TRUE(NumericCast::roundToInt32(2.5, v));
    EXPECT_EQ(v, 3);
}

TEST(NumericCastTest, SaturatingConversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(NumericCast::saturateToInt32(1e30), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(NumericCast::saturateToInt32(-1e30), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(NumericCast::saturateToInt32(nan), 0);
    EXPECT_EQ(NumericCast::saturateRoundToInt32(1.5), 2);
    EXPECT_EQ(NumericCast::saturateToByte(300.0), 255);
    EXPECT_EQ(NumericCast::saturateToByte(-3.0), 0);
    EXPECT_EQ(NumericCast::saturateToByte(12.9), 12);
}

}  // namespace
}  // namespace ravol
