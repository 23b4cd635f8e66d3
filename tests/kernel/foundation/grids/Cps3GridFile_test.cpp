/*
 * Covers reading CPS3 grids: size, limits, lags and null value come from the header keywords, then
 * the values fill the nodes from the highest j downwards. Small fixtures check the row and column
 * variants, while the failure cases assemble their files from cps3(). An error in the header
 * leaves the grid as it was, but an error among the values leaves it partly filled.
 */
#include "kernel/foundation/grids/Cps3GridFile.h"

#include <gtest/gtest.h>

#include "kernel/foundation/grids/GridReal.h"
#include "support/TempDir.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::valueAt;

using test::TempDir;

using test::GRID_FIXTURES;

// FSNROW 3 4 with variant 0: 3 rows (ny) of 4 nodes (nx), listed from the top row down:
//   j = 2:  9 10 11 12
//   j = 1:  5  6  7 1e30 (the null value)
//   j = 0:  1  2  3  4
TEST(Cps3GridFileTest, RowVariantReadsFromTheTopRow) {
    GridReal grid;
    // The rotation is set before the read to show that loading the file leaves it alone.
    grid.set_rotation(15);
    ASSERT_TRUE(grid.read_file(GRID_FIXTURES + "grid4x3_v0.cps3")) << grid.get_last_error();
    EXPECT_FALSE(grid.is_3d());
    EXPECT_EQ(grid.get_nx(), 4);
    EXPECT_EQ(grid.get_ny(), 3);
    EXPECT_EQ(grid.get_dx(), 10);
    EXPECT_EQ(grid.get_dy(), 20);
    EXPECT_EQ(grid.get_location().get_abscissa(), 100);
    EXPECT_EQ(grid.get_location().get_ordinate(), 200);
    EXPECT_EQ(grid.get_rotation(), 15);
    EXPECT_EQ(valueAt(grid, 0, 2), 9);
    EXPECT_EQ(valueAt(grid, 3, 2), 12);
    EXPECT_EQ(valueAt(grid, 3, 1), 1e30);
    EXPECT_EQ(valueAt(grid, 0, 0), 1);
    EXPECT_EQ(valueAt(grid, 3, 0), 4);
}

// Variant 1, FSNROW 2 3: nx 2, ny 3, column by column from the top; no null value on FSASCI means -1.
TEST(Cps3GridFileTest, ColumnVariantAndDefaultNullValue) {
    GridReal grid;
    // The first column fills i = 0 from j = 2 down to j = 0 before i = 1 begins, so 3 is at the
    // top and 1 at the bottom of the first column.
    ASSERT_TRUE(grid.read_cps3(GRID_FIXTURES + "grid2x3_v1.cps3")) << grid.get_last_error();
    EXPECT_EQ(grid.get_nx(), 2);
    EXPECT_EQ(grid.get_ny(), 3);
    EXPECT_EQ(valueAt(grid, 0, 2), 3);
    EXPECT_EQ(valueAt(grid, 0, 0), 1);
    EXPECT_EQ(valueAt(grid, 1, 2), 6);
    EXPECT_EQ(valueAt(grid, 1, 1), 1e30);
    EXPECT_EQ(valueAt(grid, 1, 0), 4);
}

// The defaults give a valid 2 by 2 grid in row order with -99 as null, so a case only replaces the
// part it tests. FSNROW and FSXINC both name the y number before the x number.
std::string cps3(const std::string& limits, const std::string& rows = "FSNROW 2 2",
                 const std::string& lags = "FSXINC 1 1", const std::string& values = "1 2 3 4\n") {
    return "FSASCI 0 1 COMPUTED 0 -99\nFSATTR 0 0\n" + limits + "\n" + rows + "\n" + lags +
           "\n->MSMODL: S\n" + values;
}

TEST(Cps3GridFileTest, ThreeDimensionalWhenAllEightLimitsAreGiven) {
    TempDir dir;
    GridReal grid;
    // The limits are pairs for x, y, z and value, so z runs from 10 to 12 with a lag of 2. Layer k
    // = 0 comes first, and each layer lists its top row first: 5 6, then 7 -99 in the second,
    // which puts 7 at (0, 0, 1) and the null at (1, 0, 1).
    ASSERT_TRUE(grid.read_cps3(dir.write(
        "g.cps3", cps3("FSLIMI 0 1 0 1 10 12 0 9", "FSNROW 2 2 2", "FSXINC 1 1 2", "1 2 3 4 5 6 7 -99\n"))))
        << grid.get_last_error();
    EXPECT_TRUE(grid.is_3d());
    EXPECT_EQ(grid.get_location().get_z(), 10);
    EXPECT_EQ(grid.get_dz(), 2);
    EXPECT_EQ(valueAt(grid, 0, 1, 0), 1);
    EXPECT_EQ(valueAt(grid, 1, 0, 1), 1e30);
    EXPECT_EQ(valueAt(grid, 0, 0, 1), 7);
}

TEST(Cps3GridFileTest, HeaderFailures) {
    const std::string invalid = "Invalid CPS3 file: ";
    const std::string xy = invalid + "could not find X & Y consistent limits:\n  XMIN = ";
    const std::string size = invalid + "The grid size is not correct:\n  NX = ";
    struct Case {
        std::string content;
        std::string error;
    };
    // FSNROW 10 5001 reports NX = 5001 because the row count comes first. Only eight limits make a
    // 3D grid: with seven, the fifth and sixth are taken as the value range, hence VMIN = 9 and
    // VMAX = 0. An axis of 5000 is accepted, but 5000 cubed exceeds the limit of 100000000 nodes.
    // A number that cannot be read shows as 0 in the report, and the last line quotes it.
    const Case cases[] = {
        {"FSATTR 0 0\n", invalid + "could not find FSASCI keyword"},
        {"FSASCI 0 1 COMPUTED\n", invalid + "could not determine version (number after COMPUTED)"},
        {"FSASCI 0 1 COMPUTED 0\n", invalid + "could not find FSATTR keyword"},
        {cps3("FSLIMI 5 1 0 1"), xy + "5\n  XMAX = 1\n  YMIN = 0\n  YMAX = 1"},
        {cps3("FSLIMI 0 1 0"), xy + "0\n  XMAX = 1\n  YMIN = 0\n  YMAX = 0"},
        {cps3("FSLIMI 0 1 0 1 3 3 0 9"),
         invalid + "could not find Z consistent limits:\n  ZMIN = 3\n  ZMAX = 3"},
        {cps3("FSLIMI 0 1 0 1 9 0 7"),
         invalid + "could not find Value consistent limits:\n  VMIN = 9\n  VMAX = 0"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 10 5001"), size + "5001\n  NY = 10"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 1 2"), size + "2\n  NY = 1"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW -7 2"), size + "2\n  NY = -7"},
        {cps3("FSLIMI 0 1 0 1 0 1 0 9", "FSNROW 2 2 1"), size + "2\n  NY = 2\n  NZ = 1"},
        {cps3("FSLIMI 0 1 0 1 0 1 0 9", "FSNROW 5000 5000 5000"),
         size + "5000\n  NY = 5000\n  NZ = 5000\n  125000000000 nodes, more than 100000000"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 2 2", "FSXINC 0 1"),
         invalid + "Bad grid lags:\n  LAGX = 1\n  LAGY = 0"},
        {cps3("FSLIMI 0 1 0 1 0 1 0 9", "FSNROW 2 2 2", "FSXINC 1 1"),
         invalid + "Bad grid lags:\n  LAGX = 1\n  LAGY = 1\n LAGZ = 0"},
        // Numbers are read whole, never by their leading characters.
        {"FSASCI 0 1 COMPUTED 0.5abc\n",
         invalid + "could not determine version (number after COMPUTED)\n  '0.5abc' is not a whole number"},
        {"FSASCI 0 1 COMPUTED 0 -99,5\n",
         invalid + "wrong null value (number after the version)\n  '-99,5' is not a finite number"},
        {cps3("FSLIMI 0 1,5 0 1"),
         xy + "0\n  XMAX = 0\n  YMIN = 0\n  YMAX = 1\n  '1,5' is not a finite number"},
        {cps3("FSLIMI 0 1 nan 1"),
         xy + "0\n  XMAX = 1\n  YMIN = 0\n  YMAX = 1\n  'nan' is not a finite number"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 2 2abc"), size + "0\n  NY = 2\n  '2abc' is not a whole number"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 2 2", "FSXINC 1 inf"),
         invalid + "Bad grid lags:\n  LAGX = 0\n  LAGY = 1\n  'inf' is not a finite number"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 2 2", "FSXINC 1e400 1"),
         invalid + "Bad grid lags:\n  LAGX = 0\n  LAGY = 0\n  '1e400' is not a finite number"},
        {"FSASCI 0 1 COMPUTED 0\nFSATTR\nFSLIMI 0 1 0 1\nFSNROW 2 2\nFSXINC 1 1\n1 2 3 4\n",
         invalid + "keyword 'MSMODL' not found!"},
        {cps3("FSLIMI 0 1 0 1", "FSNROW 5000 5000", "FSXINC 1 1", "1 2\n"),
         invalid + "wrong number of values!\nThe file is too short for 25000000 values."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The grid starts with a size of its own, so a failed read that had already resized it to,
        // say, 5000 by 5000 would be caught below.
        GridReal grid(1, 1, 2, 2, 0, 0, 7.0);
        EXPECT_FALSE(grid.read_cps3(dir.write("g.cps3", c.content))) << c.content;
        EXPECT_EQ(grid.get_last_error(), c.error) << c.content;
        EXPECT_EQ(grid.get_nx(), 2) << "a header failure changes nothing";
    }
}

TEST(Cps3GridFileTest, MissingValues) {
    TempDir dir;
    GridReal grid;
    // Reading stops at the x, so the 4 after it is not counted and the message says 2 values.
    EXPECT_FALSE(
        grid.read_cps3(dir.write("g.cps3", cps3("FSLIMI 0 1 0 1", "FSNROW 2 2", "FSXINC 1 1", "1 2 x 4\n"))));
    EXPECT_EQ(grid.get_last_error(),
              "Invalid CPS3 file: wrong number of values!\nWe read 2 values (4 expected).");
    // The two values read fill the top row, j = 1, and stay there after the failure; the row below
    // is left undefined.
    EXPECT_EQ(valueAt(grid, 0, 1), 1);
    EXPECT_EQ(valueAt(grid, 0, 0), 1e30);
}

}  // namespace
}  // namespace ravol
