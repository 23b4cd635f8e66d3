#include "kernel/batch/BatchExports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::SMALL_GRID;

using test::ERROR;
using test::INFO;
using test::WARNING;

const std::string RUN_300 = "[NEW_SEQ]\n" + SMALL_GRID + "LAUNCH_IT = 300\n";

class BatchExportsTest : public BatchRunning {};

TEST_F(BatchExportsTest, WritesEveryOutputInOrder) {
    const std::string global =
        "[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\nTOPO_FILE = @topo.kvx\nSLICE_Z = 0.1\nHISTO_NZ = 40\n"
        "EXP_WELL = 20;20;-100;100\n";
    ASSERT_EQ(loadAndRun(global + RUN_300), RunStatusCode::SUCCESS) << log();
    for (const char* name : {"run.kvx", "topo.kvx", "run.slice_z=0.1.kvx", "run_histo.csv", "w_20_20.rvw"}) {
        EXPECT_GT(size(name), 0) << name;
    }
    const int block = position("Saving " + folder() + "run.kvx between {");
    const int slice = position("Saving " + folder() + "run.slice_z=0.1.kvx at 0.1m...");
    const int histogram = position("Saving " + folder() + "run_histo.csv...");
    const int well = position("Extracting well at indices [20;20]...");
    const int inference = position("Nexus automatic inference from extracted wells gives ");
    EXPECT_GE(block, 0);
    EXPECT_LT(block, slice);
    EXPECT_LT(slice, histogram);
    EXPECT_LT(histogram, well);
    EXPECT_LT(well, inference);
    EXPECT_LT(inference, position("End of batch!"));
    EXPECT_NE(content("w_20_20.rvw").find("Well automatically extracted by Ravol at 20,20"),
              std::string::npos);
    // The automatic bounds are the deposits' lowest bottom and highest top, measured at each block.
    EXPECT_TRUE(logged(INFO, "Saving " + folder() + "run.kvx between {" +
                                 NumberText::metres(domain().getBottomMinGeo()) + "m, " +
                                 NumberText::metres(domain().getTopMaxGeo()) + "m} by 0.5m..."));
    EXPECT_EQ(_runner->_settings._block->ztop, -1.0);
    EXPECT_EQ(_runner->_settings._block->zbot, -1.0);
}

TEST_F(BatchExportsTest, AFailingExportLeavesTheOthersWrittenAndFailsTheBatch) {
    ASSERT_TRUE(
        load("[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\nTOPO_FILE = @topo.kvx\nSLICE_Z = 0.1\n"
             "HISTO_NZ = 40\n" +
             RUN_300));
    _runner->_settings._topo_file = folder() + "missing/topo.kvx";
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    EXPECT_GT(size("run.kvx"), 0);
    EXPECT_TRUE(logged(ERROR, "Cannot save the topography in " + folder() + "missing/topo.kvx"));
    EXPECT_GT(size("run.slice_z=0.1.kvx"), 0);
    EXPECT_GT(size("run_histo.csv"), 0);
    EXPECT_FALSE(logged(INFO, "End of batch!"));
}

TEST_F(BatchExportsTest, ABlockTooLargeFailsInTheUsersWordsAfterTheOtherOutputsAreWritten) {
    // 40 x 40 columns hold at most 62500 layers: a step of 0.01 mm is too small for deposits of 300
    // iterations, whose height is known once they are made.
    ASSERT_TRUE(
        load("[GLOBAL]\nKVX_DZ = 0.00001\nKVX_FACIES = 1\nTOPO_FILE = @topo.kvx\nHISTO_NZ = 40\n" + RUN_300))
        << log();
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    EXPECT_EQ(_simulator->getIteration(), 300u);
    EXPECT_EQ(countLevel(ERROR), 2) << log();
    const std::string prefix = "Block too large: 40 x 40 columns x ";
    const std::string fits = " nodes, more than the 100000000 a grid file can hold; a KVX_DZ of ";
    std::string refusal;
    for (const std::string& text : _sink.logged(ERROR)) {
        if (text.starts_with(prefix)) refusal = text;
    }
    ASSERT_NE(refusal.find(fits), std::string::npos) << log();
    EXPECT_TRUE(refusal.ends_with(" m or more fits")) << refusal;
    EXPECT_TRUE(logged(ERROR, "Cannot save the simulation in " + folder() + "run.kvx")) << log();
    EXPECT_EQ(log().find("failed at ["), std::string::npos) << log();
    EXPECT_EQ(size("run.kvx"), -1);
    EXPECT_GT(size("topo.kvx"), 0);
    EXPECT_GT(size("run_histo.csv"), 0);
    // The step it gives fits.
    _runner->_settings._block->dz = std::stod(refusal.substr(refusal.find(fits) + fits.size()));
    EXPECT_TRUE(_runner->export3D(false)) << log();
    EXPECT_GT(size("run.kvx"), 0);
}

TEST_F(BatchExportsTest, FinalBlockFailureNamesTheBlockFile) {
    ASSERT_TRUE(load("[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\n" + RUN_300));
    // Bounds the loading refuses: the block's own refusal is told, then the file it was for.
    _runner->_settings._block->ztop = -2.0;
    _runner->_settings._block->zbot = -1.5;
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    // -2 is an elevation, not the automatic top.
    EXPECT_TRUE(logged(INFO, "Saving " + folder() + "run.kvx between {-1.5m, -2m} by 0.5m..."));
    EXPECT_TRUE(logged(ERROR, "Cannot save the simulation in " + folder() + "run.kvx"));
}

TEST_F(BatchExportsTest, SliceOutsideTheDepositsIsTakenAtTheAskedElevationWithAWarning) {
    ASSERT_EQ(
        loadAndRun("[GLOBAL]\nSLICE_Z = -1000\nSLICE_FILE = @low.kvx\nSLICE_Z = 0.2\nSLICE_FILE = @in.kvx\n" +
                   RUN_300),
        RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(logged(INFO, "Saving " + folder() + "low.kvx at -1000m..."));
    EXPECT_EQ(countHolding(WARNING, "Slice at -1000m is outside the deposits {"), 1) << log();
    EXPECT_EQ(countHolding(WARNING, "Slice at 0.2m"), 0) << log();
    for (const auto& [name, z] : {std::pair<std::string, double>{"low.kvx", -1000.0}, {"in.kvx", 0.2}}) {
        const std::string text = content(name);
        EXPECT_NE(text.find("KVX_NB_NODES 40 40\n"), std::string::npos);
        EXPECT_NE(text.find("KVX_ORDER +Y +X +Z\n"), std::string::npos);
        EXPECT_NE(text.find("KVX_VARIABLE_1 Slice_at_" + NumberText::fixed(z, 6) + "m\n"), std::string::npos);
        GridReal grid;
        ASSERT_TRUE(grid.read_file(folder() + name)) << grid.get_last_error();
        EXPECT_EQ(grid.node_count(), 40 * 40);  // columns without deposit at z included
    }
    // Below every deposit no cell has a facies: each is written as the undefined text of the header.
    const std::string low = content("low.kvx");
    const std::string values = "KVX_UNDEFINED_1 NA\nKVX_VALUES \n";
    const size_t start = low.find(values);
    ASSERT_NE(start, std::string::npos) << low;
    std::string undefined;
    for (int32_t n = 0; n < 40 * 40; ++n) undefined += "NA\n";
    EXPECT_EQ(low.substr(start + values.size()), undefined);
}

TEST_F(BatchExportsTest, TheDepositsRangeReadsZeroWhereTheSumsOfTheirStepsLeaveAHairAboveIt) {
    // On the default plain at 0, two iterations deposit nothing above it: the highest top is a sum of
    // steps that cancel, a hair above 0, which the messages show as 0.
    ASSERT_EQ(loadAndRun("[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\nSLICE_Z = 1\n[NEW_SEQ]\nLAUNCH_IT = 2\n"),
              RunStatusCode::SUCCESS)
        << log();
    const double top = domain().getTopMaxGeo();
    ASSERT_TRUE(top != 0.0 && std::fabs(top) < 1e-9) << top;
    const std::string range = "{" + NumberText::general(domain().getBottomMinGeo()) + "m, 0m}";
    EXPECT_TRUE(logged(INFO, "Saving " + folder() + "run.kvx between " + range + " by 0.5m...")) << log();
    EXPECT_EQ(countHolding(WARNING, "Slice at 1m is outside the deposits " + range + ": "), 1) << log();
}

TEST_F(BatchExportsTest, DefaultSliceNamesCarryTheElevationWritten) {
    ASSERT_EQ(loadAndRun("[GLOBAL]\nSLICE_Z = 0.2\nSLICE_Z = 0.4\nSLICE_Z = 0.30000000000000004\n" + RUN_300),
              RunStatusCode::SUCCESS)
        << log();
    // Distinct elevations, distinct files, each named by the elevation its variable says.
    for (const auto& [name, variable] :
         {std::pair<std::string, std::string>{"run.slice_z=0.2.kvx", "Slice_at_0.200000m"},
          {"run.slice_z=0.4.kvx", "Slice_at_0.400000m"},
          {"run.slice_z=0.30000000000000004.kvx", "Slice_at_0.300000m"}}) {
        EXPECT_NE(content(name).find("KVX_VARIABLE_1 " + variable + "\n"), std::string::npos) << name;
    }
    EXPECT_EQ(size("run.slice_z=0.kvx"), -1);
}

/// The elevation of the highest layer of a block file and its step.
std::pair<double, double> topLayer(const std::string& path) {
    GridReal grid;
    EXPECT_TRUE(grid.read_file(path)) << grid.get_last_error();
    const double dz = grid.get_dz();
    return {grid.get_location().get_z() + (grid.get_nz() - 1) * dz, dz};
}

TEST_F(BatchExportsTest, AutomaticTopHoldsEveryDepositAtEachBlock) {
    // A floodplain wide enough for the channel belt to rise well above the mean topography.
    ASSERT_EQ(loadAndRun("[GLOBAL]\nKVX_IT = 250\nKVX_DZ = 0.1\nKVX_FACIES = 1\n[NEW_SEQ]\nDOMAIN_NX = 40\n"
                         "DOMAIN_NY = 100\nSIM_SEED = 4321\nLAUNCH_IT = 500\n"),
              RunStatusCode::SUCCESS)
        << log();
    const double top = domain().getTopMaxGeo();
    ASSERT_GT(top, domain().getMeanTopGeo(true) + 0.2) << "deposits rising above their mean";
    const auto [last, dz] = topLayer(folder() + "run_000500.kvx");
    // The highest layer's upper face lies within half a step of the highest top.
    EXPECT_NEAR(last + dz / 2, top, dz / 2 + 1e-9);
    // Each block is measured when written: the first one's top is not kept for the later ones.
    EXPECT_LT(topLayer(folder() + "run_000250.kvx").first, last - dz / 2);
}

TEST_F(BatchExportsTest, GivenTopIsUsedAsItIs) {
    ASSERT_EQ(loadAndRun("[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_ZTOP = 3\nKVX_ZBOT = -2\n" + RUN_300),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(logged(INFO, "Saving " + folder() + "run.kvx between {-2m, 3m} by 0.5m..."));
    EXPECT_NEAR(topLayer(folder() + "run.kvx").first, 2.75, 1e-9);
}

TEST_F(BatchExportsTest, BlockThinnerThanOneStepHasOneLayer) {
    // Deposits thinner than the step, with automatic bounds or with bounds given closer than a step.
    for (const std::string bounds : {"", "KVX_ZBOT = 0\nKVX_ZTOP = 0.01\n"}) {
        SCOPED_TRACE(bounds);
        SetUp();
        ASSERT_EQ(loadAndRun("[GLOBAL]\nKVX_DZ = 1000\nKVX_FACIES = 1\n" + bounds + RUN_300),
                  RunStatusCode::SUCCESS)
            << log();
        GridReal grid;
        ASSERT_TRUE(grid.read_file(folder() + "run.kvx")) << grid.get_last_error();
        EXPECT_EQ(grid.get_nz(), 1);
        EXPECT_EQ(grid.node_count(), 40 * 40);
    }
}

TEST_F(BatchExportsTest, HistogramWithAClassCountOnly) {
    ASSERT_EQ(loadAndRun("[GLOBAL]\nHISTO_DZ = -1\nHISTO_NZ = 40.9\n" + RUN_300), RunStatusCode::SUCCESS)
        << log();
    // A header and one line per class: the integer part of the count, with a class height derived from it.
    const std::string text = content("run_histo.csv");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41) << text;
}

TEST_F(BatchExportsTest, AHistogramOfABlockWithoutSandSaysWhyAndTheOtherOutputsAreWritten) {
    // One iteration leaves no sand bed to count: a class of a millimetre is not "too high".
    ASSERT_TRUE(
        load("[GLOBAL]\nKVX_DZ = 0.5\nKVX_FACIES = 1\nTOPO_FILE = @topo.kvx\nSLICE_Z = 0.1\n"
             "HISTO_DZ = 0.001\n[NEW_SEQ]\n" +
             SMALL_GRID + "LAUNCH_IT = 1\n"))
        << log();
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    EXPECT_TRUE(logged(ERROR,
                       "No histogram of the sand beds: the block holds no sand bed (channel lag, point "
                       "bar, sand plug or crevasse splay I) to count"))
        << log();
    EXPECT_TRUE(logged(ERROR, "Cannot save histogram in " + folder() + "run_histo.csv"));
    EXPECT_EQ(countLevel(ERROR), 2) << log();
    EXPECT_EQ(size("run_histo.csv"), -1);
    for (const char* name : {"run.kvx", "topo.kvx", "run.slice_z=0.1.kvx"}) EXPECT_GT(size(name), 0) << name;
    EXPECT_FALSE(logged(INFO, "End of batch!"));
}

TEST_F(BatchExportsTest, WellWithoutDepositEndsTheBatchAfterTheEarlierWells) {
    ASSERT_TRUE(
        load("[GLOBAL]\nHISTO_DZ = 0.5\nEXP_WELL = 20;20;-100;100\nEXP_WELL = 5;5;0.1;0.1\nEXP_WELL = "
             "6;6;-100;100\n" +
             RUN_300));
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    EXPECT_GT(size("w_20_20.rvw"), 0);
    EXPECT_TRUE(logged(ERROR, "Cannot retrieve the well " + folder() + "w_5_5.rvw"));
    EXPECT_EQ(size("w_5_5.rvw"), -1);
    EXPECT_EQ(size("w_6_6.rvw"), -1);
    EXPECT_EQ(size("run_outw_histo.csv"), -1);
    EXPECT_FALSE(logged(INFO, "Extracting well at indices [6;6]..."));
}

TEST_F(BatchExportsTest, IntermediateBlockNamesCarrySixDigitsAtLeast) {
    ASSERT_EQ(
        loadAndRun(
            "[GLOBAL]\nKVX_IT = 7\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\n[NEW_SEQ]\n" +
            SMALL_GRID + "LAUNCH_IT = 7\n"),
        RunStatusCode::SUCCESS);
    EXPECT_GT(size("run_000007.kvx"), 0);
    _simulator->setIteration(1234567);
    EXPECT_TRUE(_runner->export3D(true));
    EXPECT_GT(size("run_1234567.kvx"), 0);
}

}  // namespace
}  // namespace ravol
