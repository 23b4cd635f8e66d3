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

#include "CheckedRunner.h"
#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"
#include "support/GridTestSupport.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::CheckedRunner;
using test::TempDir;
using test::valueAt;

/// Runs the small batch file through `simulator` in `dir`; the outputs by file name.
std::map<std::string, std::string> runSmallBatch(iSimulator& simulator, const TempDir& dir, int& code) {
    std::string text = TempDir::read(std::string(RAVOL_TEST_DATA_DIR) + "/batch/small_run.txt");
    std::string placed;
    for (char c : text) placed += c == '@' ? dir.path().string() + "/" : std::string(1, c);
    const std::string path = dir.write("small.txt", placed);
    simulator.getTracer()->setMessageCallback([](const std::string&, int32_t) {});
    code = CheckedRunner::runBatch(simulator, path);
    std::map<std::string, std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "small.txt") outputs[name] = TempDir::read(entry.path().string());
    }
    return outputs;
}

// What small_run.txt asks for: a 40 x 40 grid of the default 10 m cells, a block every 0.25 m, a slice
// at 0.1 m, sand-bed classes of 0.1 m and the well of column 20, row 20 (counted from 1).
constexpr int32_t GRID_NODES = 40;
constexpr double CELL = 10.0;
constexpr double BLOCK_DZ = 0.25;
constexpr double SLICE_Z = 0.1;
constexpr double HISTO_DZ = 0.1;
constexpr int32_t WELL_I = 19;
constexpr int32_t WELL_J = 19;
const std::string WELL_FILE = "w_20_20.rvw";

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

/// Elevation of node k of a block, as its header gives it.
double nodeElevation(const GridReal& block, int32_t k) {
    return block.get_location().get_z() + block.get_oz() + k * block.get_dz();
}

/// Base of the block: its location is the centre of the lowest layer.
double blockBase(const GridReal& block) {
    return nodeElevation(block, 0) - block.get_dz() / 2.0;
}

/// The block runs from the lowest column bottom to the highest top in layers of the batch file's step:
/// some column reaches down into its lowest layer, and some up into its highest.
void expectBlockFitsTheDeposits(const GridReal& block, iDomain& domain) {
    expectOnTheGrid(block, "block");
    ASSERT_TRUE(block.is_3d());
    EXPECT_EQ(block.get_dz(), BLOCK_DZ);
    EXPECT_NEAR(blockBase(block), domain.getBottomMinGeo(), 1e-9);
    EXPECT_EQ(block.get_nz(), std::lround((domain.getTopMaxGeo() - blockBase(block)) / BLOCK_DZ));
    for (const int32_t k : {0, block.get_nz() - 1}) {
        bool deposit = false;
        for (int32_t j = 0; j < GRID_NODES && !deposit; ++j) {
            for (int32_t i = 0; i < GRID_NODES && !deposit; ++i)
                deposit = valueAt(block, i, j, k) != UNDEFINED_REAL;
        }
        EXPECT_TRUE(deposit) << "layer " << k;
    }
}

/// The facies code of a core at elevation z, read from its intervals: an interval holds its bottom,
/// not its top; 1e30 (undefined) from the core's head up and below its last interval. Deposits come in
/// centimetre steps, so that a slice often lies on a boundary: within rounding, z is on it.
double faciesInCore(const Core& core, double z) {
    constexpr double ROUNDING = 1e-9;
    if (z >= core.getZ() - ROUNDING) return UNDEFINED_REAL;
    for (const CoreSample& sample : core.samples()) {
        if (z >= sample._bottom - ROUNDING) return sample._facies;
    }
    return UNDEFINED_REAL;
}

/// Column (i, j) as its units stand, top first.
Core columnCore(iSimulator& simulator, int32_t i, int32_t j) {
    return simulator.extractCoreAtIndices(i + 1, j + 1, UNDEFINED_REAL, UNDEFINED_REAL);
}

/// Every node of the column holds the facies the core has at the node's elevation; the number of
/// nodes with a deposit.
int32_t expectColumnMatchesCore(const GridReal& block, int32_t i, int32_t j, const Core& core) {
    int32_t defined = 0;
    for (int32_t k = 0; k < block.get_nz(); ++k) {
        const double z = nodeElevation(block, k);
        const double value = valueAt(block, i, j, k);
        EXPECT_EQ(value, faciesInCore(core, z)) << "column " << i << "," << j << " at " << z << " m";
        defined += value != UNDEFINED_REAL;
    }
    return defined;
}

/// Each node of the block and each cell of the slice holds the deposit of its column at the elevation
/// its header (or the slice's name) gives it, and the extracted well tells the same in its column. A
/// cell without deposit reads back undefined: "NA" in the file, never a facies code.
void expectGridsHoldTheColumnsDeposits(iSimulator& simulator, const GridReal& block, const GridReal& slice,
                                       const TempDir& dir, const std::string& sliceText) {
    expectOnTheGrid(slice, "slice");
    EXPECT_FALSE(slice.is_3d());
    int32_t defined = 0;
    int32_t emptySliceCells = 0;
    for (int32_t j = 0; j < GRID_NODES; ++j) {
        for (int32_t i = 0; i < GRID_NODES; ++i) {
            const Core core = columnCore(simulator, i, j);
            defined += expectColumnMatchesCore(block, i, j, core);
            const double sliced = valueAt(slice, i, j);
            EXPECT_EQ(sliced, faciesInCore(core, SLICE_Z)) << "slice at " << i << "," << j;
            emptySliceCells += sliced == UNDEFINED_REAL;
        }
    }
    EXPECT_GT(defined, 0);
    EXPECT_LT(defined, block.node_count());
    // The slice crosses the top of the deposits: some cells hold a facies, some none.
    EXPECT_GT(emptySliceCells, 0);
    EXPECT_LT(emptySliceCells, GRID_NODES * GRID_NODES);
    EXPECT_NE(sliceText.find("\nKVX_UNDEFINED_1 NA\n"), std::string::npos);
    EXPECT_EQ(sliceText.find("\n255\n"), std::string::npos);

    Core well("", nullptr);
    ASSERT_TRUE(well.readWellFile(dir.file(WELL_FILE))) << well.getMessage();
    EXPECT_GT(expectColumnMatchesCore(block, WELL_I, WELL_J, well), 0);
    EXPECT_EQ(valueAt(slice, WELL_I, WELL_J), faciesInCore(well, SLICE_Z));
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
    std::unique_ptr<iSimulator> firstRun(createSimulator());
    std::unique_ptr<iSimulator> secondRun(createSimulator());
    int firstCode = RunStatusCode::FAILURE;
    int secondCode = RunStatusCode::FAILURE;
    const auto a = runSmallBatch(*firstRun, first, firstCode);
    const auto b = runSmallBatch(*secondRun, second, secondCode);
    EXPECT_EQ(firstCode, RunStatusCode::SUCCESS);
    EXPECT_EQ(secondCode, RunStatusCode::SUCCESS);
    const std::string sliceName = "small.slice_z=0.1.kvx";
    for (const std::string& name :
         {std::string("small.kvx"), std::string("topo.kvx"), sliceName, std::string("small_histo.csv"),
          std::string("small_outw_histo.csv"), WELL_FILE}) {
        ASSERT_EQ(a.count(name), 1u) << name;
        EXPECT_GT(a.at(name).size(), 0u) << name;
    }
    EXPECT_EQ(a.size(), 6u);
    EXPECT_TRUE(a == b);

    // The outputs agree with the deposits, with each other and with the batch file.
    const GridReal block = readGrid(first.file("small.kvx"));
    const GridReal topo = readGrid(first.file("topo.kvx"));
    expectOnTheGrid(topo, "topography");
    expectBlockFitsTheDeposits(block, *firstRun->getDomain());
    EXPECT_NE(a.at(sliceName).find("\nKVX_VARIABLE_1 Slice_at_0.100000m\n"), std::string::npos);
    expectGridsHoldTheColumnsDeposits(*firstRun, block, readGrid(first.file(sliceName)), first,
                                      a.at(sliceName));
    expectHistogramAddsUp(readHistogram(a.at("small_histo.csv")), topo, block);
}

TEST(BatchEndToEnd, BatchFileThatCannotBeLoadedFails) {
    TempDir dir;
    std::unique_ptr<iSimulator> simulator(createSimulator());
    std::vector<std::string> errors;
    simulator->getTracer()->setMessageCallback([&errors](const std::string& text, int32_t level) {
        if (level == 2) errors.push_back(text);
    });
    EXPECT_EQ(CheckedRunner::runBatch(*simulator, dir.file("missing.txt")), RunStatusCode::FAILURE);
    EXPECT_EQ(CheckedRunner::runBatch(*simulator, dir.write("empty.txt", "")), RunStatusCode::FAILURE);
    const std::string loading = "##  ERROR  ## : Error loading batch file!\n";
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "##  ERROR  ## : Error opening batch file: " + dir.file("missing.txt") +
                              ": No such file or directory\n",
                          loading,
                          "##  ERROR  ## : Missing [GLOBAL] section in batch file " + dir.file("empty.txt") +
                              ": it holds no line but blanks and comments\n",
                          loading}));
}

}  // namespace
}  // namespace ravol
