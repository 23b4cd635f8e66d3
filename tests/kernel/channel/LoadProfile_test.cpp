#include "kernel/channel/LoadProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace ravol {
namespace {

LoadProfile profile(const std::vector<double>& listed, int32_t firstPresent) {
    LoadProfile load;
    for (const double c : listed) {
        load.listed[load.count++] = c;
        load.total += c;
    }
    load.firstPresent = firstPresent;
    return load;
}

TEST(LoadProfileTest, FinerClassCountsClassesUntilTheFractionIsReached) {
    struct Case {
        const char* name;
        std::vector<double> listed;
        int32_t firstPresent;
        double fraction;
        int32_t expected;
    };
    const Case cases[] = {
        {"half in the second class", {0.0, 1.0, 1.0, 2.0}, 2, 0.5, 3},
        {"reached exactly stops there", {1.0, 1.0, 2.0}, 1, 0.5, 2},
        {"just past the first", {1.0, 1.0, 2.0}, 1, 0.2, 1},
        {"the whole load", {1.0, 1.0, 2.0}, 1, 1.0, 3},
        {"no load: first present class", {0.0, 0.0}, 2, 0.5, 2},
        {"zero fraction: first present class", {0.0, 1.0}, 2, 0.0, 2},
        {"nothing listed", {}, 0, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile(c.listed, c.firstPresent).finerClass(c.fraction, 0.0), c.expected) << c.name;
}

TEST(LoadProfileTest, AMarginLeavesCloseComparisonsUndecided) {
    // 1 + 1 reaches half of 4 exactly: an estimate cannot tell on which side exact values fall.
    EXPECT_EQ(profile({1.0, 1.0, 2.0}, 1).finerClass(0.5, 1e-9), -1);
    EXPECT_EQ(profile({1.0, 1.0 + 1e-10, 2.0}, 1).finerClass(0.5, 1e-9), -1);
    // Far from every threshold the margin changes nothing.
    EXPECT_EQ(profile({1.0, 1.1, 2.0}, 1).finerClass(0.5, 1e-9), 2);
    EXPECT_EQ(profile({1.0, 0.9, 2.0}, 1).finerClass(0.5, 1e-9), 3);
    // A target too close to zero is undecided too.
    EXPECT_EQ(profile({1.0, 1.0}, 1).finerClass(1e-12, 1e-9), -1);
}

}  // namespace
}  // namespace ravol
