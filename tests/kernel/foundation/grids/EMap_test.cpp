/*
 * Checks, on one-row maps, how EMap takes a shift off the mean of its values and rescales the
 * nodes with the result, in place or after reading a file. A shifted mean that is zero or negative
 * is replaced by 1 and leaves a message. In map(), column i holds value i, and 1e30 stands for an
 * undefined node.
 */
#include "kernel/foundation/grids/EMap.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace ravol {
namespace {

EMap map(std::initializer_list<double> values) {
    EMap emap(GridParams(1, 1, static_cast<int32_t>(values.size()), 1, 0, 0));
    int32_t i = 0;
    for (const double v : values) emap.set_value(i++, 0, 0, v);
    return emap;
}

TEST(EMapTest, ShiftedMeanFallsBackToOne) {
    const std::string message = "File EMap shifted mean is null and has been set to 1.";
    EMap same = map({3, 3, 1e30});
    EXPECT_EQ(same.shifted_mean(3), 1);
    EXPECT_EQ(same.get_last_error(), message);
    // The mean 1.5 less the shift 3 is negative, and is replaced just as the zero above (3 - 3)
    // was.
    EMap below = map({1, 2});
    EXPECT_EQ(below.shifted_mean(3), 1);
    EXPECT_EQ(below.get_last_error(), message);
    EMap normal = map({2, 4, 1e30});
    EXPECT_EQ(normal.shifted_mean(1), 2);
    EXPECT_EQ(normal.get_last_error(), "");
}

TEST(EMapTest, NormalizeDividesByTheShiftedMean) {
    EMap emap = map({2, 4, 1e30});
    ASSERT_TRUE(emap.normalize(2, 1));
    double value = 0;
    emap.get_value(0, 0, 0, value);
    EXPECT_EQ(value, 1);
    emap.get_value(1, 0, 0, value);
    EXPECT_EQ(value, 3);
    emap.get_value(2, 0, 0, value);
    EXPECT_EQ(value, 1e30);
    // The cached minimum follows the new value 1, but the maximum keeps the 4 seen before, though
    // 3 is now the largest defined value.
    EXPECT_EQ(emap.get_min(), 1);
    EXPECT_EQ(emap.get_max(), 4);
    EXPECT_EQ(EMap::normalized_value(2, 1, 2, 4), 3);
}

TEST(EMapTest, ReadAndNormalize) {
    test::TempDir dir;
    EMap emap(GridParams(1, 1, 2, 1, 0, 0));
    ASSERT_TRUE(emap.read_and_normalize(dir.write("e.asc", "2 4\n"), 2, 1)) << emap.get_last_error();
    double value = 0;
    emap.get_value(1, 0, 0, value);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(emap.read_and_normalize(dir.write("bad.asc", "2\n"), 2, 1));
    EXPECT_NE(emap.get_last_error().find("We read 1 values (2 expected)."), std::string::npos);
}

}  // namespace
}  // namespace ravol
