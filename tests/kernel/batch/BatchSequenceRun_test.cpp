#include "kernel/batch/BatchSequenceRun.h"

#include <gtest/gtest.h>

#include <string>

#include "BatchRunning.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::SMALL_GRID;

constexpr int32_t ERROR = 2, WARNING = 3, INFO = 4;

const std::string BLOCK_EVERY_100 =
    "[GLOBAL]\nKVX_IT = 100\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\n";

class BatchSequenceRunTest : public BatchRunning {};

TEST_F(BatchSequenceRunTest, RunsInChunksEndingOnEachBlockPeriod) {
    EXPECT_EQ(loadAndRun(BLOCK_EVERY_100 + "[NEW_SEQ]\n" + SMALL_GRID + "LAUNCH_IT = 250\n"), 0) << log();
    EXPECT_EQ(_simulator->getIteration(), 250u);
    EXPECT_GT(size("run_000100.kvx"), 0);
    EXPECT_GT(size("run_000200.kvx"), 0);
    EXPECT_FALSE(exists("run_000250.kvx"));
    EXPECT_FALSE(exists("run.kvx"));
    EXPECT_EQ(countHolding(INFO, "Saving " + folder() + "run_000100.kvx between {"), 1);
    EXPECT_TRUE(logged(INFO, "End of batch!"));
}

}  // namespace
}  // namespace ravol
