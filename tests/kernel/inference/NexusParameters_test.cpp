/*
 * Checks that a parameter record starts undefined, how it prints its values and elevation bounds,
 * and that a reset brings back the initial state.
 */
#include "kernel/inference/NexusParameters.h"

#include <gtest/gtest.h>

namespace ravol {
namespace {

TEST(NexusParameters, FreshRecordIsUndefined) {
    NexusParameters record;
    // The trailing separator stays even with nothing behind it, because the bounds text, empty
    // here, is appended directly.
    EXPECT_EQ(record.toString(true),
              "MaxDepth = Undefined, SandBodyIndex = Undefined, NetToGross = Undefined, ");
    EXPECT_EQ(record.boundsToString(), "");
    EXPECT_TRUE(record.adapt_grid);
    EXPECT_FALSE(record.channelized);
    EXPECT_EQ(record.thinBedThickness, 1e30);
}

TEST(NexusParameters, TextsShowValuesAndOpenBounds) {
    struct Case {
        double bottom, top;
        const char* bounds;
    };
    // The value 1e30 marks an open side and prints as -Inf at the bottom or +Inf at the top.
    // Numbers show six significant digits, so -1234.5678 becomes -1234.57.
    const Case cases[] = {
        {10.0, 1e30, " between {10m, +Inf}"},
        {1e30, -2.5, " between {-Inf, -2.5m}"},
        {-1234.5678, 12.0, " between {-1234.57m, 12m}"},
    };
    for (const Case& c : cases) {
        NexusParameters record;
        record.bottomElevation = c.bottom;
        record.topElevation = c.top;
        EXPECT_EQ(record.boundsToString(), c.bounds);
        EXPECT_EQ(record.toString(true),
                  std::string("MaxDepth = Undefined, SandBodyIndex = Undefined, NetToGross = Undefined, ") +
                      c.bounds);
    }
    NexusParameters record;
    record.MaxDepth = 3.25;
    record.SandBodyIndex = 80;
    record.NetToGross = 1.0 / 3.0;
    EXPECT_EQ(record.toString(true), "MaxDepth = 3.25, SandBodyIndex = 80, NetToGross = 0.333333, ");
}

TEST(NexusParameters, ResetRestoresEveryField) {
    NexusParameters record;
    record.MaxDepth = 3.0;
    record.SandBodyIndex = 80;
    record.NetToGross = 50.0;
    record.adapt_grid = false;
    record.thinBedThickness = 0.2;
    record.bottomElevation = -10.0;
    record.topElevation = 5.0;
    record.channelized = true;
    record.reset();
    // The text covers only the three targets and the two elevations. Fields it leaves out need a
    // check of their own, as the next three lines do.
    EXPECT_EQ(record.toString(true), NexusParameters().toString(true));
    EXPECT_TRUE(record.adapt_grid);
    EXPECT_FALSE(record.channelized);
    EXPECT_EQ(record.thinBedThickness, 1e30);
}

}  // namespace
}  // namespace ravol
