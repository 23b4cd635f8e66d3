#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Constants.h"
#include "support/GridTestSupport.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::TempDir;
using test::valueAt;

/// Runs the small batch file through the simulator in `dir`; the outputs by file name.
std::map<std::string, std::string> runSmallBatch(const TempDir& dir, int& code) {
    std::string text = TempDir::read(std::string(RAVOL_TEST_DATA_DIR) + "/batch/small_run.txt");
    std::string placed;
    for (char c : text) placed += c == '@' ? dir.path().string() + "/" : std::string(1, c);
    const std::string path = dir.write("small.txt", placed);
    std::unique_ptr<iSimulator> simulator(createSimulator());
    simulator->getTracer()->setMessageCallback([](const std::string&, int32_t) {});
    code = simulator->runBatch(path);
    std::map<std::string, std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "small.txt") outputs[name] = TempDir::read(entry.path().string());
    }
    return outputs;
}

// What small_run.txt asks for: a 40 x 40 grid of the default 10 m cells, a block every 0.25 m, a slice
// at 0.1 m and sand-bed classes of 0.1 m.
constexpr int32_t GRID_NODES = 40;
constexpr double CELL = 10.0;
constexpr double BLOCK_DZ = 0.25;
constexpr double SLICE_Z = 0.1;
constexpr double HISTO_DZ = 0.1;
/// Facies code of a sample outside every column.
constexpr double NO_DEPOSIT = 255.0;

GridReal readGrid(const std::string& path) {
    GridReal grid;
    EXPECT_TRUE(grid.read_file(path)) << path << ": " << grid.get_last_error();
    return grid;
}

/// A map of the grid: its columns and cell sizes are those of the batch file.
void expectOnTheGrid(const GridReal& grid, const std::string& name) {
    EXPECT_EQ(grid.get_nx(), GRID_NODES) << name;
    EXPECT_EQ(grid.get_ny(), GRID_NODES) << name;
    EXPECT_EQ(grid.get_dx(), CELL) << name;
    EXPECT_EQ(grid.get_dy(), CELL) << name;
}

/// Base of the block: its location is the centre of the lowest layer.
double blockBase(const GridReal& block) {
    return block.get_location().get_z() - block.get_dz() / 2.0;
}

/// The block runs from the lowest column bottom to the mean top of the topography in layers of the
/// batch file's step: some column reaches down into its lowest layer, and some up into its highest.
void expectBlockFitsTheTopography(const GridReal& block, const GridReal& topo) {
    expectOnTheGrid(block, "block");
    ASSERT_TRUE(block.is_3d());
    EXPECT_EQ(block.get_dz(), BLOCK_DZ);
    EXPECT_EQ(block.get_nz(), std::lround((topo.mean() - blockBase(block)) / BLOCK_DZ));
    for (const int32_t k : {0, block.get_nz() - 1}) {
        bool deposit = false;
        for (int32_t j = 0; j < GRID_NODES && !deposit; ++j) {
            for (int32_t i = 0; i < GRID_NODES && !deposit; ++i)
                deposit = valueAt(block, i, j, k) != UNDEFINED_REAL;
        }
        EXPECT_TRUE(deposit) << "layer " << k;
    }
}

/// The slice samples each column at its base, 0.05 m; the block's layer holding 0.1 m samples 0.09 m.
/// Where the slice finds no deposit the column ends below, and so does that layer; elsewhere the two
/// differ only where a unit boundary lies between the two samples: a few columns of the 1600.
void expectSliceMatchesTheBlock(const GridReal& slice, const GridReal& block) {
    expectOnTheGrid(slice, "slice");
    EXPECT_FALSE(slice.is_3d());
    const auto layer = static_cast<int32_t>(std::floor((SLICE_Z - blockBase(block)) / BLOCK_DZ));
    int32_t differing = 0;
    for (int32_t j = 0; j < GRID_NODES; ++j) {
        for (int32_t i = 0; i < GRID_NODES; ++i) {
            const double sliced = valueAt(slice, i, j);
            const double sampled = valueAt(block, i, j, layer);
            if (sliced == NO_DEPOSIT) {
                EXPECT_EQ(sampled, UNDEFINED_REAL) << i << "," << j;
            }
            differing += sliced != (sampled == UNDEFINED_REAL ? NO_DEPOSIT : sampled);
        }
    }
    EXPECT_LE(differing, GRID_NODES * GRID_NODES / 20);
}

struct HistogramRow {
    double min = 0.0;
    double max = 0.0;
    double pointBar = 0.0;
    double sand = 0.0;
};

/// The rows of the histogram table: a header "MIN , MAX , PB , Sand", then one line per class.
std::vector<HistogramRow> readHistogram(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "         MIN ,          MAX ,           PB ,         Sand ");
    std::vector<HistogramRow> rows;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> values;
        for (std::string field; std::getline(fields, field, ',');) {
            const size_t first = field.find_first_not_of(' ');
            double value = 0.0;
            const char* begin = field.data() + (first == std::string::npos ? field.size() : first);
            EXPECT_EQ(std::from_chars(begin, field.data() + field.size(), value).ec, std::errc()) << line;
            values.push_back(value);
        }
        EXPECT_EQ(values.size(), 4u) << line;
        if (values.size() == 4u) rows.push_back({values[0], values[1], values[2], values[3]});
    }
    return rows;
}

/// The classes of the cumulative sand-bed histogram tile the thicknesses from 0 in steps of the batch
/// file's class size, up to the class of the thickest bed, which the deepest column holds; point bar is
/// the only sand class, so it makes all the sand; the share of beds reaching a class falls class by class.
void expectHistogramAddsUp(const std::vector<HistogramRow>& rows, const GridReal& topo,
                           const GridReal& block) {
    ASSERT_GE(rows.size(), 2u);
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(rows[k].min, HISTO_DZ * static_cast<double>(k), 1e-9);
        EXPECT_NEAR(rows[k].max, rows[k].min + HISTO_DZ, 1e-9);
        EXPECT_EQ(rows[k].pointBar, rows[k].sand);
        EXPECT_GE(rows[k].sand, 0.0);
        EXPECT_LE(rows[k].sand, k == 0 ? 1.0 : rows[k - 1].sand);
    }
    EXPECT_GT(rows[rows.size() - 2].sand, 0.0) << "a bed reaches the last class";
    EXPECT_EQ(rows.back().sand, 0.0) << "no bed reaches past the thickest one's class";
    EXPECT_LT(rows.back().min, topo.get_max() - blockBase(block)) << "the thickest bed fits in a column";
}

TEST(BatchEndToEnd, SmallBatchOutputsRepeatAndAgreeWithEachOther) {
    TempDir first;
    TempDir second;
    int firstCode = RunStatusCode::FAILURE;
    int secondCode = RunStatusCode::FAILURE;
    const auto a = runSmallBatch(first, firstCode);
    const auto b = runSmallBatch(second, secondCode);
    EXPECT_EQ(firstCode, RunStatusCode::SUCCESS);
    EXPECT_EQ(secondCode, RunStatusCode::SUCCESS);
    for (const char* name : {"small.kvx", "topo.kvx", "small.slice_z=0.1.kvx", "small_histo.csv"}) {
        ASSERT_EQ(a.count(name), 1u) << name;
        EXPECT_GT(a.at(name).size(), 0u) << name;
    }
    EXPECT_EQ(a.size(), 4u);
    EXPECT_TRUE(a == b);

    // The outputs agree with each other and with the batch file.
    const GridReal block = readGrid(first.file("small.kvx"));
    const GridReal topo = readGrid(first.file("topo.kvx"));
    expectOnTheGrid(topo, "topography");
    expectBlockFitsTheTopography(block, topo);
    EXPECT_NE(a.at("small.slice_z=0.1.kvx").find("\nKVX_VARIABLE_1 Slice_at_0.100000m\n"), std::string::npos);
    expectSliceMatchesTheBlock(readGrid(first.file("small.slice_z=0.1.kvx")), block);
    expectHistogramAddsUp(readHistogram(a.at("small_histo.csv")), topo, block);
}

TEST(BatchEndToEnd, BatchFileThatCannotBeLoadedFails) {
    TempDir dir;
    std::unique_ptr<iSimulator> simulator(createSimulator());
    std::vector<std::string> errors;
    simulator->getTracer()->setMessageCallback([&errors](const std::string& text, int32_t level) {
        if (level == 2) errors.push_back(text);
    });
    EXPECT_EQ(simulator->runBatch(dir.file("missing.txt")), RunStatusCode::FAILURE);
    EXPECT_EQ(simulator->runBatch(dir.write("empty.txt", "")), RunStatusCode::FAILURE);
    const std::string loading = "##  ERROR  ## : Error loading batch file!\n";
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "##  ERROR  ## : Error opening batch file: " + dir.file("missing.txt") + "\n",
                          loading, "##  ERROR  ## : Missing [GLOBAL] section\n", loading}));
}

}  // namespace
}  // namespace ravol
