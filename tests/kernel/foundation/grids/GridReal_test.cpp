/*
 * Checks a grid of real values: storing and reading nodes, loading flat lists, attaching other
 * grids as variables, and migrating values from another grid. Values are held between -1e30 and
 * 1e30, and 1e30 marks an undefined node. The grid caches its minimum and maximum with their
 * places; a store can widen them, but overwriting a node does not narrow them, so the tests check
 * caches and nodes apart. Bulk loading is compared with a grid filled by single stores, since both
 * must give the same nodes and caches.
 */
#include "kernel/foundation/grids/GridReal.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/PoolSize.h"
#include "support/RecordingSink.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::ERROR;
using test::Logged;
using test::WARNING;

using test::valueAt;

TEST(GridRealTest, CopyResetsNameAndUndefinedMarksButAssignmentKeepsThem) {
    GridReal grid(1, 1, 2, 2, 0, 0, 3.0);
    grid.set_variable_name("Z Elevation");
    grid.set_undefined_text("-999");
    grid.set_undefined_value(255);
    GridReal extra(1, 1, 2, 2, 0, 0, 1.0);
    ASSERT_TRUE(grid.add_variable(&extra));
    const GridReal copy(grid);
    // A copy takes geometry and values but goes back to the default name and undefined marks,
    // whereas assignment below carries them over. Neither brings the attached variables along.
    EXPECT_EQ(copy.get_variable_name(), "Var");
    EXPECT_EQ(copy.get_undefined_text(), "NA");
    EXPECT_EQ(copy.get_undefined_value(), 1e30);
    EXPECT_TRUE(copy.get_variables().empty());
    EXPECT_EQ(valueAt(copy, 1, 1), 3.0);
    GridReal assigned;
    assigned = grid;
    EXPECT_EQ(assigned.get_variable_name(), "Z Elevation");
    EXPECT_EQ(assigned.get_undefined_text(), "-999");
    EXPECT_EQ(assigned.get_undefined_value(), 255);
    EXPECT_TRUE(assigned.get_variables().empty());
    EXPECT_EQ(assigned.get_min(), 3.0);
}

TEST(GridRealTest, SetValueClampsAndWidensCaches) {
    GridReal grid;
    grid.init_2d(1, 1, 3, 2, 0, 0, 1e30);
    // The empty caches start the wrong way round, minimum at 1e30 and maximum at -1e30, so that
    // the first defined value replaces both.
    EXPECT_EQ(grid.get_min(), 1e30);
    EXPECT_EQ(grid.get_max(), -1e30);
    EXPECT_EQ(grid.get_min_i(), INT_MAX);
    // Clamped to 1e30, this becomes the undefined mark and must not touch the caches.
    ASSERT_TRUE(grid.set_value(0, 0, 0, 2e30));
    EXPECT_EQ(valueAt(grid, 0, 0), 1e30);
    EXPECT_EQ(grid.get_min(), 1e30);
    ASSERT_TRUE(grid.set_value(1, 1, 0, 4));
    // Overwriting 4 with 2 lowers the minimum, but the maximum stays 4 although no node holds it
    // any more.
    ASSERT_TRUE(grid.set_value(1, 1, 0, 2));
    EXPECT_EQ(grid.get_min(), 2);
    EXPECT_EQ(grid.get_max(), 4);
    EXPECT_EQ(valueAt(grid, 1, 1), 2);
    // At the lower end the clamped value -1e30 is a defined one, so it becomes the minimum and
    // takes its place with it.
    ASSERT_TRUE(grid.set_value(2, 0, 0, -2e30));
    EXPECT_EQ(grid.get_min(), -1e30);
    EXPECT_EQ(grid.get_min_i(), 2);
    EXPECT_EQ(grid.get_min_j(), 0);
    EXPECT_EQ(grid.get_max_i(), 1);
    EXPECT_EQ(grid.get_max_j(), 1);
}

TEST(GridRealTest, CheckRange) {
    GridReal grid;
    double v = -2e30;
    EXPECT_FALSE(grid.check_range(v, false));
    // With true the value is brought to the nearest limit and accepted; with false it is only
    // judged. The limit 1e30 itself is in range.
    EXPECT_TRUE(grid.check_range(v, true));
    EXPECT_EQ(v, -1e30);
    v = 1e30;
    EXPECT_TRUE(grid.check_range(v, false));
    v = 3e30;
    EXPECT_FALSE(grid.check_range(v, false));
}

TEST(GridRealTest, FillKeepsCachesAndSetValue2dWritesEveryLayer) {
    GridReal grid(1, 1, 2, 2, 0, 0, 0.0);
    grid.set_value(1, 1, 0, 9);
    // fill writes the nodes and leaves the caches, so 0 and 9 remain although each node now holds
    // 5.
    grid.fill(5);
    EXPECT_EQ(grid.get_min(), 0);
    EXPECT_EQ(grid.get_max(), 9);
    EXPECT_EQ(valueAt(grid, 1, 1), 5);

    GridReal block;
    block.init_3d(1, 1, 1, 2, 2, 3, 0, 0, 0, 0.0);
    // No layer is given, so the value goes to all three nodes of the column, and neighbouring
    // columns keep their 0.
    ASSERT_TRUE(block.set_value_2d(1, 0, 7));
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(valueAt(block, 1, 0, k), 7);
    EXPECT_EQ(valueAt(block, 0, 0, 1), 0);
    std::vector<double> column;
    ASSERT_TRUE(block.get_column(1, 0, column));
    EXPECT_EQ(column, (std::vector<double>{7, 7, 7}));
}

TEST(GridRealTest, OutOfRangeMessages) {
    GridReal grid(1, 1, 5, 4, 0, 0, 0.0);
    double value = 0;
    EXPECT_FALSE(grid.get_value(5, 0, 0, value));
    // A refused read still writes its output, the undefined mark, so a caller that ignores the
    // result does not go on with an old value.
    EXPECT_EQ(value, 1e30);
    EXPECT_EQ(grid.get_last_error(), "Indexes [5,0,0] out of range [5,4,1]");
    EXPECT_FALSE(grid.get_value_2d(0, -1, value));
    EXPECT_EQ(grid.get_last_error(), "Indexes [0,-1] out of range [5,4]");
    // Filled beforehand to show that a refused call empties the column.
    std::vector<double> column{1};
    EXPECT_FALSE(grid.get_column(0, 4, column));
    EXPECT_TRUE(column.empty());
    // A 2D grid has the single layer 0, so layer 1 is out of range.
    EXPECT_FALSE(grid.set_value(0, 0, 1, 3));
    EXPECT_EQ(grid.get_last_error(), "Indexes [0,0,1] out of range [5,4,1]");
    EXPECT_FALSE(grid.set_value_2d(-1, 0, 3));
    EXPECT_EQ(grid.get_last_error(), "Indexes [-1,0] out of range [5,4]");
}

TEST(GridRealTest, GeometrySetThroughPlainSettersNeverReadsPastTheValues) {
    GridReal grid(1, 1, 2, 2, 0, 0, 0.0);
    // Changes the counts to 50 by 50 while storage still holds 4 values.
    grid.set_2d(1, 1, 50, 50, 0, 0);
    double value = 0;
    // (49, 49) is within the new counts, so only a check against the stored size can refuse it.
    // ensure_storage then brings the storage up to the geometry.
    EXPECT_FALSE(grid.get_value(49, 49, 0, value));
    EXPECT_FALSE(grid.set_value(49, 49, 0, 1));
    grid.ensure_storage();
    EXPECT_TRUE(grid.set_value(49, 49, 0, 1));
}

TEST(GridRealTest, SetValues2dTakesRowsAsColumnsOfI) {
    GridReal grid;
    // The outer list runs along i and the inner ones along j, so three lists of two make nx = 3
    // and ny = 2, and node (2, 1) is the second number of the third list.
    grid.set_values_2d({{1, 2}, {3, 4}, {5, 6}});
    ASSERT_EQ(grid.get_nx(), 3);
    ASSERT_EQ(grid.get_ny(), 2);
    EXPECT_EQ(valueAt(grid, 2, 1), 6);
    EXPECT_EQ(valueAt(grid, 1, 0), 3);
    // Empty or uneven lists are refused before anything is changed, so the earlier values can
    // still be read.
    grid.set_values_2d({});
    EXPECT_EQ(grid.get_last_error(), "Wrong 2D array size");
    EXPECT_EQ(valueAt(grid, 2, 1), 6);
    grid.set_values_2d({{1, 2}, {3}});
    EXPECT_EQ(grid.get_last_error(), "Wrong 2D array size");
    EXPECT_EQ(valueAt(grid, 0, 1), 2);
}

TEST(GridRealTest, FlatSettersAndGetterOrders) {
    GridReal grid;
    grid.init_3d(1, 1, 1, 2, 3, 2, 0, 0, 0, 0.0);
    std::vector<double> input(12);
    // Each value is its own position in the list, so a node's value tells which entry it took.
    for (size_t n = 0; n < input.size(); ++n) input[n] = static_cast<double>(n);
    // Node (i, j, k) takes entry j + 3 * i + 6 * k: a layer is complete before the next one
    // starts.
    grid.set_values_y_fastest(12, input.data());
    EXPECT_EQ(valueAt(grid, 0, 1, 0), 1);  // j fastest
    EXPECT_EQ(valueAt(grid, 1, 0, 0), 3);
    EXPECT_EQ(valueAt(grid, 0, 0, 1), 6);
    std::vector<double> output(12);
    int64_t count = 0;
    ASSERT_TRUE(grid.get_values_y_fastest(count, output.data()));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(output, input);
    // Here node (i, j, k) takes entry k + 2 * j + 6 * i, so a whole vertical column lies together
    // in the list.
    grid.set_values_z_fastest(12, input.data());
    EXPECT_EQ(valueAt(grid, 0, 0, 1), 1);  // k fastest
    EXPECT_EQ(valueAt(grid, 0, 1, 0), 2);
    EXPECT_EQ(valueAt(grid, 1, 0, 0), 6);
    try {
        // A wrong size is a broken precondition: it throws instead of returning false with a last
        // error.
        grid.set_values_y_fastest(11, input.data());
        FAIL() << "size accepted";
    } catch (const KernelException& e) {
        // rfind from position 0 asks only whether the text starts this way, so whatever follows
        // the path is left open.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "size == _nx * _ny * _nz failed at [src/kernel/foundation/grids/GridReal.cpp", 0),
                  0u)
            << e.what();
    }
}

// Node (i, j, k) of a z-fastest list: a value that repeats, so that the extremes tie across columns.
template <typename T>
std::vector<T> zFastestValues(int32_t nx, int32_t ny, int32_t nz) {
    std::vector<T> values;
    // The loops run in list order, with k innermost. The remainder repeats, for instance 0 at (0,
    // 0, 0) and again at (1, 1, 1), where 7 + 3 + 1 = 11, and it stays within 0 to 10, which fits
    // uint8_t too.
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t k = 0; k < nz; ++k) values.push_back(static_cast<T>((7 * i + 3 * j + k) % 11));
    return values;
}

template <typename T>
void expectZFastest(int32_t nx) {
    constexpr int32_t NY = 3;
    constexpr int32_t NZ = 4;
    GridReal grid;
    grid.init_3d(1, 1, 1, nx, NY, NZ, 0, 0, 0, 1e30);
    const std::vector<T> values = zFastestValues<T>(nx, NY, NZ);
    grid.set_values_z_fastest(static_cast<int64_t>(values.size()), values.data());
    size_t n = 0;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < NY; ++j)
            for (int32_t k = 0; k < NZ; ++k) ASSERT_EQ(valueAt(grid, i, j, k), values[n++]) << i << j << k;
    // The first node given with each extreme names it: 0 at (0, 0), 10 at (1, 0) (7 + 3).
    EXPECT_EQ(grid.get_min(), 0.0);
    EXPECT_EQ(std::make_pair(grid.get_min_i(), grid.get_min_j()), std::make_pair(0, 0));
    EXPECT_EQ(grid.get_max(), 10.0);
    EXPECT_EQ(std::make_pair(grid.get_max_i(), grid.get_max_j()), std::make_pair(1, 0));
}

TEST(GridRealTest, ZFastestValuesOfEveryTypeOverSeveralColumnBlocks) {
    // Two columns are the fewest that work, since the expected maximum 10 first appears in column
    // 1.
    for (const int32_t nx : {2, 16, 37}) {
        SCOPED_TRACE(nx);
        expectZFastest<double>(nx);
        expectZFastest<uint8_t>(nx);
        expectZFastest<int32_t>(nx);
    }
}

/// Values and caches of a grid, to compare two ways of filling it.
struct Stored {
    std::vector<double> values;
    double min, max;
    // Column and row of the minimum, then column and row of the maximum.
    std::array<int32_t, 4> at;

    explicit Stored(const GridReal& grid)
        : min(grid.get_min()),
          max(grid.get_max()),
          at{grid.get_min_i(), grid.get_min_j(), grid.get_max_i(), grid.get_max_j()} {
        values.resize(static_cast<size_t>(grid.node_count()));
        int64_t count = 0;
        EXPECT_TRUE(grid.get_values_y_fastest(count, values.data()));
    }
    // Compares nodes, extremes and their places exactly, with no tolerance, so even a tie settled
    // differently shows up.
    bool operator==(const Stored&) const = default;
};

TEST(GridRealTest, ZFastestValuesAndCachesAreThoseOfOneStoreAfterTheOtherWhateverThePoolSize) {
    constexpr int32_t NX = 37, NY = 5, NZ = 4;
    struct Case {
        const char* name;
        double (*value)(int32_t i, int32_t j, int32_t k);
        double earlier;  // stored at (2, 3, 0) before the list, the caches keep it; undefined: the grid
                         // has its geometry alone, no value, before the list
    };
    // The first formula takes a remainder by 11, as the division inside it is between integers. In
    // the second the minimum keeps moving to later columns. In the third the list overwrites node
    // (2, 3, 0), yet the caches must keep its earlier 99.
    const Case cases[] = {
        {"extremes tied across columns",
         [](int32_t i, int32_t j, int32_t k) {
             return (7.0 * i + 3 * j + k) - 11 * ((7 * i + 3 * j + k) / 11);
         },
         5},
        {"a new minimum in every column",
         [](int32_t i, int32_t j, int32_t k) { return -1.0 * i + 0.1 * j - 0.01 * k; }, 0.5},
        {"undefined nodes and an earlier maximum",
         [](int32_t i, int32_t j, int32_t k) { return (i + j + k) % 4 == 0 ? UNDEFINED_REAL : 0.5 * j; }, 99},
        {"a geometry alone before the list",
         [](int32_t i, int32_t j, int32_t k) { return 0.25 * ((i * 5 + j * 3 + k) % 17) - 1; },
         UNDEFINED_REAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        GridReal reference;
        reference.init_3d(1, 1, 1, NX, NY, NZ, 0, 0, 0, UNDEFINED_REAL);
        // In the last case this stores the undefined mark over itself and changes nothing, so the
        // reference needs no branch of its own.
        reference.set_value(2, 3, 0, c.earlier);
        for (int32_t i = 0; i < NX; ++i)
            for (int32_t j = 0; j < NY; ++j)
                for (int32_t k = 0; k < NZ; ++k) {
                    values.push_back(c.value(i, j, k));
                    // Stores follow the order of the list, so among equal extremes the first one
                    // given names the place.
                    reference.set_value(i, j, k, values.back());
                }
        // One thread gives the plain run; with 3 or 8 the work may be shared out differently, and
        // the places of tied extremes must still not change.
        for (const unsigned threads : {1u, 3u, 8u}) {
            const Stored stored = test::withPoolOf(threads, [&] {
                GridReal grid;
                if (c.earlier == UNDEFINED_REAL) {
                    // This sets the counts but gives no values, so loading the list has to provide
                    // the storage first.
                    grid.set_3d(1, 1, 1, NX, NY, NZ, 0, 0, 0);
                } else {
                    grid.init_3d(1, 1, 1, NX, NY, NZ, 0, 0, 0, UNDEFINED_REAL);
                    grid.set_value(2, 3, 0, c.earlier);
                }
                grid.set_values_z_fastest(static_cast<int64_t>(values.size()), values.data());
                return Stored(grid);
            });
            EXPECT_EQ(stored, Stored(reference)) << threads << " threads";
        }
    }
}

TEST(GridRealTest, ZFastestValuesBeyondTheLimitsAreClamped) {
    GridReal grid;
    grid.init_3d(1, 1, 1, 1, 1, 3, 0, 0, 0, 0.0);
    const std::vector<double> values{-1e31, 1e30, 2e30};
    grid.set_values_z_fastest(3, values.data());
    // Loading a list clamps as single stores do. The last two entries end as undefined nodes, and
    // the minimum is the clamped -1e30.
    EXPECT_EQ(valueAt(grid, 0, 0, 0), -1e30);
    EXPECT_EQ(valueAt(grid, 0, 0, 1), 1e30);
    EXPECT_EQ(valueAt(grid, 0, 0, 2), 1e30);
    EXPECT_EQ(grid.get_min(), -1e30);
}

TEST(GridRealTest, AddVariableComparesHorizontalGeometryAndRefusesCycles) {
    GridReal grid;
    grid.init_2d(10, 10, 3, 2, 0, 0, 0.0);
    GridReal layered;
    layered.init_3d(10, 10, 5, 3, 2, 4, 0, 0, 0, 0.0);
    GridReal shifted;
    shifted.init_2d(10, 10, 3, 2, 1, 0, 0.0);
    // Layers and vertical lag are not compared, so a grid of four layers may join a flat one; an
    // origin shifted by 1 along x may not.
    EXPECT_TRUE(grid.add_variable(&layered));
    EXPECT_FALSE(grid.add_variable(&shifted));
    EXPECT_FALSE(grid.add_variable(nullptr));
    EXPECT_FALSE(grid.add_variable(&grid));
    // layered already belongs to grid. As calls such as init_2d are passed on to attached
    // variables, a cycle would send them round without end.
    EXPECT_FALSE(layered.add_variable(&grid));
    // The new geometry and the value 2 reach the attached grid as well, and reset below clears it
    // before letting it go.
    grid.init_2d(5, 5, 4, 4, 0, 0, 2.0);
    EXPECT_EQ(layered.get_nx(), 4);
    EXPECT_EQ(valueAt(layered, 3, 3), 2.0);
    grid.reset();
    EXPECT_EQ(layered.get_nx(), 0);
    EXPECT_FALSE(layered.has_values());
    EXPECT_TRUE(grid.get_variables().empty());
}

TEST(GridRealTest, AddConstantAndMean) {
    GridReal grid(1, 1, 2, 2, 0, 0, 1e30);
    grid.set_value(0, 0, 0, 2);
    grid.set_value(1, 0, 0, 4);
    // The two undefined nodes are left out: (2 + 4) / 2 = 3. Counted in, they would swamp the
    // result.
    EXPECT_EQ(grid.mean(), 3);
    grid.add_constant(1);
    EXPECT_EQ(valueAt(grid, 0, 0), 3);
    // An undefined node stays undefined and is not shifted. The cached maximum is left alone too
    // and still reads 4.
    EXPECT_EQ(valueAt(grid, 1, 1), 1e30);
    EXPECT_EQ(grid.get_max(), 4);
    EXPECT_EQ(GridReal(1, 1, 2, 2, 0, 0, 1e30).mean(), 1e30);
}

// Source: 4 x 6 nodes, lag 1, value 10 * i + j at node (i, j). Target: one node wider on each side.
//   target (i, j) sits on source (i - 1, j - 1).
class MigrateTest : public ::testing::Test {
protected:
    MigrateTest() : source(1, 1, 4, 6, 0, 0, 0.0), target(1, 1, 6, 8, -1, -1, 0.0) {
        // The value spells out its node, 35 being (3, 5), so a migrated number shows where it came
        // from.
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < 6; ++j) source.set_value(i, j, 0, 10 * i + j);
        sink.attach(log);
    }
    GridReal source;
    GridReal target;
    Tracer log;
    test::RecordingSink sink;
};

TEST_F(MigrateTest, BorderNodesTakeTheFirstDefinedValueOfTheSearchBlock) {
    GridReal geometry(1, 1, 6, 8, 0, 0, 0.0);
    // The target is placed one lag back through its location here, not through the origin as in
    // the constructor, so migration has to go through world coordinates.
    geometry.set_location(-1, -1, 0);
    target.set_geometry(geometry);
    ASSERT_TRUE(target.migrate(source, true, true, &log)) << target.get_last_error();
    // Target (1, 1) lies on source (0, 0) and target (4, 6) on source (3, 5).
    EXPECT_EQ(valueAt(target, 1, 1), 0);
    EXPECT_EQ(valueAt(target, 4, 6), 35);
    // Source position (-1, 5): the search starts at (-3, 3) and finds (0, 3) first.
    EXPECT_EQ(valueAt(target, 0, 6), 3);
    const auto logged = sink.logged();
    // 6 * 8 - 4 * 6 = 24 target nodes lie outside the source, but the log stops after ten warnings
    // and closes with an ellipsis.
    ASSERT_EQ(logged.size(), 11u);
    EXPECT_EQ(logged[0],
              (Logged{WARNING, "Domain at {0 0} not fully covered by Imported Surface at {-1 -1}"}));
    EXPECT_EQ(logged[10], (Logged{WARNING, "..."}));
}

TEST_F(MigrateTest, StrictFailsWhereNothingIsDefinedNearby) {
    GridReal empty(1, 1, 4, 6, 0, 0, 1e30);
    // These four nodes lie within the source, so the failure comes from undefined values and not
    // from missing cover.
    target.set_geometry(GridReal(1, 1, 2, 2, 0, 0, 0.0));
    EXPECT_FALSE(target.migrate(empty, true, true, &log));
    EXPECT_TRUE(sink.logged(ERROR, "At location {0 0} the grid value is not defined!"));
    // With both flags off the same source is accepted and its undefined mark is carried over. A
    // null tracer is allowed here.
    EXPECT_TRUE(target.migrate(empty, false, false, nullptr));
    EXPECT_EQ(valueAt(target, 1, 1), 1e30);
}

TEST_F(MigrateTest, RefusesThreeDimensionalGrids) {
    GridReal block;
    block.init_3d(1, 1, 1, 2, 2, 2, 0, 0, 0, 0.0);
    EXPECT_FALSE(target.migrate(block, false, false, nullptr));
    EXPECT_EQ(target.get_last_error(), "GridReal::migrate: This method is not available for 3D grids");
}

}  // namespace
}  // namespace ravol
