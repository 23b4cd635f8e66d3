#include <gtest/gtest.h>

#include <string>

#include "BatchRunning.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::DEBUG;
using test::MINIMAL_GLOBAL;
using test::WARNING;

// Narrow margins and a steep slope on a small plain: at iteration 87 the channel's downstream reach
// lies along the outlet beyond its margin line, twelve points deep, more than the ten restarts of
// one update trim.
const std::string TAIL_BEYOND_THE_OUTLET =
    "[NEW_SEQ]\nSIM_SEED = 22\nDOMAIN_NX = 61\nDOMAIN_NY = 51\nCHNL_MARGIN = 3\nDOMAIN_SLOPE = 0.01\n"
    "LAUNCH_IT = 90\n";

class BatchChannelEndsTest : public BatchRunning {};

TEST_F(BatchChannelEndsTest, ATailTrimmedOverTwoUpdatesIsNoWarning) {
    EXPECT_EQ(loadAndRun(MINIMAL_GLOBAL + "TRACE_LEVEL = 5\n" + TAIL_BEYOND_THE_OUTLET), 0) << log();
    EXPECT_EQ(countHolding(DEBUG, "Channel update restarted 10 times at iteration "), 1)
        << "the run no longer reaches the restarts' cap:\n"
        << log();
    EXPECT_EQ(countHolding(WARNING, "Channel update"), 0) << log();
}

}  // namespace
}  // namespace ravol
