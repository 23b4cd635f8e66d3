/*
 * Checks how a points set is read from text, built in memory and written back. A typical reading
 * test joins a header and some rows into one string, saves it in a temporary folder, reads it, and
 * compares the points and variable columns or the exact error text. Other tests fill a set through
 * addPoint and ensureVariable, or write a set and read the file into a second one. The value 1e30
 * runs through them all as the mark for an undefined number.
 */
#include "kernel/foundation/geometry/PointsSet.h"

#include <gtest/gtest.h>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "support/TempDir.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::TempDir;

using test::GRID_FIXTURES;

// The counts come in as text so that a case can pass malformed ones such as "abc" or "1.0".
// Whatever goes into extra lands before the ~Ascii line and has to end with its own newline, or
// that line would be glued to it.
std::string header(const std::string& dimensions, const std::string& points, const std::string& extra = "") {
    return "N_DIMENSIONS=" + dimensions + "\nN_POINTS=" + points + "\n" + extra + "~Ascii\n";
}

// The index is streamed into each check because tests call this several times, and a failure would
// otherwise not tell which point was wrong.
void expectPoint(const PointsSet& set, int index, double x, double y, double z) {
    const Point3D p = set.getPoint(index);
    EXPECT_DOUBLE_EQ(p.get_abscissa(), x) << index;
    EXPECT_DOUBLE_EQ(p.get_ordinate(), y) << index;
    EXPECT_DOUBLE_EQ(p.get_z(), z) << index;
}

TEST(PointsSetTest, ReadsThreeDimensionalPointsWithoutVariables) {
    TempDir dir;
    PointsSet set;
    // The rows end in \r\n, so the last field of each has to parse without its carriage return.
    ASSERT_TRUE(set.read(dir.write("p.txt", header("3D", "2") + "1 2 3\r\n4 5 6\r\n"))) << set.errorText();
    EXPECT_TRUE(set.is3d());
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.variableNames().empty());
    expectPoint(set, 0, 1, 2, 3);
    expectPoint(set, 1, 4, 5, 6);
    // An index past the end or below zero is answered with a point whose three coordinates are
    // 1e30, not with an error.
    expectPoint(set, 2, 1e30, 1e30, 1e30);
    expectPoint(set, -1, 1e30, 1e30, 1e30);
}

TEST(PointsSetTest, DimensionValues) {
    struct Case {
        std::string value;
        bool valid;
        bool is3d;
    };
    // The value is judged by how it starts: "3D grid" passes as 3D and "2D3D" counts as 2D, while
    // a bare "3" lacks the D and is refused.
    const Case cases[] = {{"2D", true, false},
                          {"3D grid", true, true},
                          {"2D3D", true, false},
                          {"3", false, false},
                          {"4D", false, false}};
    for (const Case& c : cases) {
        TempDir dir;
        PointsSet set;
        const bool ok = set.read(dir.write("p.txt", header(c.value, "1") + "7 8 9\n"));
        EXPECT_EQ(ok, c.valid) << c.value;
        if (!c.valid) {
            EXPECT_EQ(set.errorText(), "Invalid value for N_DIMENSIONS: should be 2D or 3D") << c.value;
            continue;
        }
        EXPECT_EQ(set.is3d(), c.is3d) << c.value;
        // The row holds 7 8 9 in each case. A 2D set does not take the 9 as an elevation and
        // reports z as 0.
        expectPoint(set, 0, 7, 8, c.is3d ? 9 : 0);
    }
}

TEST(PointsSetTest, HeaderAndRowFailures) {
    struct Case {
        std::string content;
        std::string error;
    };
    // Whole numbers are strict: 1.0 and 1e0 are refused although their values are whole. A
    // declared count of 2000000000 over a single row must end in the same plain error as 3 points
    // over two rows. Row errors number points from 0 and fields from 1, so a first row without z
    // gives point#0 and field 3.
    const Case cases[] = {
        {"N_POINTS=1\n~Ascii\n1 2\n", "Error while parsing N_DIMENSIONS"},
        {"N_DIMENSIONS=2D\n~Ascii\n1 2\n", "Error while parsing N_POINTS"},
        {header("2D", "abc") + "1 2\n",
         "Error while parsing N_POINTS: N_POINTS = abc is not a whole number from -2147483648 to 2147483647"},
        {header("2D", "0") + "1 2\n", "Invalid value for N_POINTS: should be > 0 "},
        {header("2D", "1.0") + "1 2\n",
         "Error while parsing N_POINTS: N_POINTS = 1.0 is not a whole number from -2147483648 to 2147483647"},
        {header("2D", "1", "N_VARIABLES=1e0\nVAR1_NAME=w\n") + "1 2 3\n",
         "Error while parsing N_VARIABLES: N_VARIABLES = 1e0 is not a whole number from -2147483648 to "
         "2147483647"},
        {header("2D", "-5") + "1 2\n", "Invalid value for N_POINTS: should be > 0 "},
        {header("2D", "1", "N_VARIABLES=2\nVAR1_NAME=w\n") + "1 2 0 3 4\n", "Error while parsing VAR2_NAME"},
        {header("2D", "1", "N_VARIABLES=2000000000\n") + "1 2\n",
         "Invalid value for N_VARIABLES: should be <= 1000"},
        {"N_DIMENSIONS=2D\nN_POINTS=1\n1 2\n",
         "Error when loading the points set: can't find 'Ascii' section"},
        {header("3D", "3") + "1 2 3\n4 5 6\n", "Input points set file has not enough samples"},
        {header("3D", "2000000000") + "1 2 3\n", "Input points set file has not enough samples"},
        {header("3D", "2") + "1 2\n4 5 6\n", "Wrong line format for point#0:\n1 2\nfield 3 (z) is missing"},
        {header("2D", "2") + "1 2\n4 x\n",
         "Wrong line format for point#1:\n4 x\nfield 2 (y) = x is not a finite number"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PointsSet set;
        EXPECT_FALSE(set.read(dir.write("p.txt", c.content))) << c.content;
        EXPECT_EQ(set.errorText(), c.error) << c.content;
    }
}

// A value is the whole field and finite: anything else is refused naming the point, the field, its
// column and what it holds.
TEST(PointsSetTest, AValueThatIsNoNumberIsRefusedNamingItsColumn) {
    const struct {
        const char* value;
        const char* refusal;
    } cases[] = {{"1,5", "field 4 (width) = 1,5 is not a finite number"},
                 {"0.5abc", "field 4 (width) = 0.5abc is not a finite number"},
                 {"nan", "field 4 (width) = nan is not a finite number"},
                 {"1e400", "field 4 (width) = 1e400 is not a finite number"},
                 {"", "field 5 (depth) is missing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        PointsSet set;
        // With an empty value the row becomes "10 20 3  2". The two blanks act as one separator,
        // so the 2 is taken as the width and it is the depth, field 5, that is reported missing.
        const std::string row = std::string("10 20 3 ") + c.value + " 2";
        // A good row goes first, so the message has to name point#1 and show that the index
        // follows the row.
        EXPECT_FALSE(set.read(
            dir.write("p.txt", header("3D", "2", "N_VARIABLES=2\nVAR1_NAME=width\nVAR2_NAME=depth\n") +
                                   "1 2 3 4 5\n" + row + "\n")));
        EXPECT_EQ(set.errorText(), "Wrong line format for point#1:\n" + row + "\n" + c.refusal);
    }
}

TEST(PointsSetTest, ExtraRowsAreIgnoredAndMissingFileFails) {
    TempDir dir;
    PointsSet set;
    // N_POINTS is 1, so the second row is left unread and does not count as an error.
    ASSERT_TRUE(set.read(dir.write("p.txt", header("2D", "1") + "1 2\n3 4\n")));
    EXPECT_EQ(set.size(), 1);
    // The same set is read again on purpose: a failed read must not leave the point from the
    // earlier file behind, hence the size of 0 below.
    EXPECT_FALSE(set.read(dir.file("missing.txt")));
    EXPECT_EQ(set.errorText(), "Unable to read points set from file " + dir.file("missing.txt"));
    EXPECT_EQ(set.size(), 0);
}

TEST(PointsSetTest, ReadsNamedVariablesPerPoint) {
    PointsSet set;
    ASSERT_TRUE(set.read(GRID_FIXTURES + "centerline3d.txt")) << set.errorText();
    ASSERT_EQ(set.variableNames(), (std::vector<std::string>{"width", "depth"}));
    ASSERT_EQ(set.variableValues().size(), 2u);
    // Values are indexed by variable first and by point second, so [0] is the width of all three
    // points. The third point has no defined width.
    EXPECT_EQ(set.variableValues()[0], (std::vector<double>{80, 81, 1e30}));
    EXPECT_EQ(set.variableValues()[1], (std::vector<double>{3.5, 3.25, 3}));
    expectPoint(set, 2, 523550, 4000300, 11.75);
}

TEST(PointsSetTest, TwoDimensionalVariablesStartAtFieldFour) {
    TempDir dir;
    PointsSet set;
    // One variable in 2D allows rows of three fields, x y w, or four, x y z w. This row has four,
    // so the 99 sits in the place of z and is dropped, and the variable is 7.
    ASSERT_TRUE(
        set.read(dir.write("p.txt", header("2D", "1", "N_VARIABLES=1\nVAR1_NAME=w\n") + "1 2 99 7\n")));
    EXPECT_EQ(set.variableValues()[0], std::vector<double>{7});
    expectPoint(set, 0, 1, 2, 0);
}

TEST(PointsSetTest, TwoDimensionalRowsOfXYAndTheVariablesAloneReadAsSuch) {
    const std::string twoVariables = "N_VARIABLES=2\nVAR1_NAME=w\nVAR2_NAME=d\n";
    // The layout is chosen row by row from the number of fields. With two variables, exactly four
    // fields mean x y w d; "1 2 7 8 11" has five, so 7 is skipped as z and w is 8. A sixth field
    // is ignored. Three fields fit neither form and are reported against the longer one, which
    // makes w field 4, whereas in "1 2 7 x" the fourth field is d.
    const struct {
        const char* rows;
        bool reads;
        std::vector<double> first;  // the first variable, point by point
        std::string error;
    } cases[] = {
        // x y w d, and x y z w d with its z ignored
        {"1 2 7 8\n3 4 0 9 10\n", true, {7, 9}, ""},
        {"1 2 7 8 11\n3 4 5 6 7 8\n", true, {8, 6}, ""},
        {"1 2 7\n3 4 5 6\n", false, {}, "Wrong line format for point#0:\n1 2 7\nfield 4 (w) is missing"},
        {"1 2 7 x\n3 4 5 6\n",
         false,
         {},
         "Wrong line format for point#0:\n1 2 7 x\nfield 4 (d) = x is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        TempDir dir;
        PointsSet set;
        EXPECT_EQ(set.read(dir.write("p.txt", header("2D", "2", twoVariables) + c.rows)), c.reads);
        EXPECT_EQ(set.errorText(), c.error);
        if (c.reads) {
            EXPECT_EQ(set.variableValues()[0], c.first);
            expectPoint(set, 1, 3, 4, 0);
        }
    }
    // A 3-D row of x, y and the variables alone has no z: refused.
    TempDir dir;
    PointsSet set;
    // The 7 is taken as z here, which is why the error names w as the missing field.
    EXPECT_FALSE(set.read(dir.write("p.txt", header("3D", "1", "N_VARIABLES=1\nVAR1_NAME=w\n") + "1 2 7\n")));
    EXPECT_EQ(set.errorText(), "Wrong line format for point#0:\n1 2 7\nfield 4 (w) is missing");
}

TEST(PointsSetTest, EnsureVariableAddsUndefinedColumnsOnce) {
    PointsSet set;
    // The points come without values, so there is no variable column until ensureVariable makes
    // one.
    for (int n = 0; n < 3; ++n) set.addPoint(n, n, 1e30, {});
    set.ensureVariable(0);
    // The second call for the same index must change nothing; a repeated column would show up in
    // the names below.
    set.ensureVariable(0);
    EXPECT_EQ(set.variableNames(), std::vector<std::string>{"V1"});
    EXPECT_EQ(set.variableValues()[0], (std::vector<double>{1e30, 1e30, 1e30}));
    // The index counts from 0, and asking for index 2 also creates the missing column before it,
    // so V2 and V3 both appear.
    set.ensureVariable(2);
    EXPECT_EQ(set.variableNames(), (std::vector<std::string>{"V1", "V2", "V3"}));
}

TEST(PointsSetTest, AddPointKeepsOneElevationPerPoint) {
    PointsSet set;
    // An elevation of 1e30 means the point has none, so the set stays 2D.
    set.addPoint(1, 2, 1e30, {5});
    EXPECT_FALSE(set.is3d());
    // The first real elevation turns the whole set 3D. The earlier point then gets z 0, and this
    // point, given no value, gets 1e30 in the existing column, so that every column keeps one
    // entry per point.
    set.addPoint(3, 4, 10, {});
    EXPECT_TRUE(set.is3d());
    expectPoint(set, 0, 1, 2, 0);
    expectPoint(set, 1, 3, 4, 10);
    EXPECT_EQ(set.variableValues()[0], (std::vector<double>{5, 1e30}));
}

TEST(PointsSetTest, CenterlineWritesTheDocumentedLayoutAndReadsBack) {
    TempDir dir;
    Centerline line;
    line.addPoint(523456.78, 4000123.5, 12.25, {80});
    line.addPoint(1, 2, 3, {1e30});
    ASSERT_TRUE(line.write(dir.file("c.txt"))) << line.errorText();
    const std::string separator = "# " + std::string(69, '=') + "\n";
    // The comparison is byte for byte, down to the blank that ends each row and the undefined
    // value written as 1e+30. A change in the writer's layout or number format fails here even if
    // the file still reads back.
    EXPECT_EQ(TempDir::read(dir.file("c.txt")),
              separator +
                  "# Centerline saved by Ravol\n# \n# Dimension of points set (2D or 3D)\nN_DIMENSIONS=3D\n"
                  "# Number of points\nN_POINTS=2\n# Auxiliary variables\nN_VARIABLES=1\nVAR1_NAME=V1\n" +
                  separator + "~Ascii\n523456.78 4000123.5 12.25 80 \n1 2 3 1e+30 \n");
    Centerline back;
    ASSERT_TRUE(back.read(dir.file("c.txt"))) << back.errorText();
    expectPoint(back, 0, 523456.78, 4000123.5, 12.25);
    EXPECT_EQ(back.variableValues()[0], (std::vector<double>{80, 1e30}));
    // No partial file may remain beside the finished one after a successful write.
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.txt.part")));
}

TEST(PointsSetTest, TwoDimensionalSetRoundTrips) {
    TempDir dir;
    PointsSet set;
    // With no elevation the set is written as 2D, and both variables have to come back in their
    // own columns.
    set.addPoint(1, 2, 1e30, {7, 8});
    ASSERT_TRUE(set.write(dir.file("p.txt"), "Points"));
    PointsSet back;
    ASSERT_TRUE(back.read(dir.file("p.txt"))) << back.errorText();
    EXPECT_FALSE(back.is3d());
    expectPoint(back, 0, 1, 2, 0);
    EXPECT_EQ(back.variableValues()[1], std::vector<double>{8});
}

TEST(PointsSetTest, EmptySetWritesHeaderOnlyAndUnwritableFolderFails) {
    TempDir dir;
    PointsSet set;
    ASSERT_TRUE(set.write(dir.file("empty.txt"), "Centerline"));
    // The last seven characters are exactly "~Ascii" and its newline, which proves that no row
    // follows the section line.
    EXPECT_EQ(TempDir::read(dir.file("empty.txt")).substr(TempDir::read(dir.file("empty.txt")).size() - 7),
              "~Ascii\n");
    const std::string bad = dir.file("no/such/folder/c.txt");
    EXPECT_FALSE(set.write(bad, "Centerline"));
    EXPECT_EQ(set.errorText(), "Cannot open PointsSet file " + bad);
}

}  // namespace
}  // namespace ravol
