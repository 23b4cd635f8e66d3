/*
 * Feeds small LAS and trajectory texts to Core's well reading and checks the head, the sample
 * bottoms, the sample texts or the exact message that comes back. A test edits a base text, adds
 * data rows, writes both files to a temporary directory and reads them into the fixture's Core,
 * then inspects that Core. Several tests loop over a table of cases on one Core, so a read also
 * has to replace what the case before it left there. Elevations fall as measured depth grows: with
 * the default trajectory z is 100 minus MD, so a bottom of 98.5 lies at MD 1.5. Expected messages
 * end with the path, or the path and the offending row, which is why the fixture keeps the paths
 * it wrote.
 */
#include "kernel/wells/LasWellFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/wells/Core.h"
#include "support/TempDir.h"
#include "support/TextEdits.h"

namespace ravol {
namespace {

using test::replaced;
using test::replacedAll;

// Base of nearly all the LAS texts below: depths 0 to 3 m by 1 m, NULL -999.25, a depth curve and
// one attribute curve. It stops right after the ~A line, so a test adds its rows directly. The
// tests edit it by searching for pieces such as " STRT.M   0.0", blanks included; a change of
// spacing or wording here has to be carried into those search texts.
const std::string LAS_HEAD =
    "~Version information\n VERS.   2.0 : CWLS log ASCII standard\n WRAP.   NO : one line per depth step\n"
    "~Well information\n#MNEM.UNIT  DATA  DESCRIPTION\n STRT.M   0.0 : start depth\n STOP.M   3.0 : stop "
    "depth\n"
    " STEP.M   1.0 : step\n NULL.   -999.25 : null value\n WELL.   W-12 : well name\n"
    "~Curve information\n DEPT.M  : depth\n FACIES.  : facies code\n~A  DEPT  FACIES\n";

/// The header items of LAS_HEAD, without its curve and data sections.
std::string lasItems(const std::string& las) {
    // The result ends with the line break before "~Curve", so a caller can go on with its own
    // curve section. A text without "~Curve" would come back whole, as find then gives npos.
    return las.substr(0, las.find("~Curve"));
}

/// A vertical trajectory: z 100 at MD 0 down to z 90 at MD 10.
const std::string VERTICAL_TRAJECTORY = "MD X Y Z\n~A\n0 5 6 100\n10 5 6 90\n";

// GoogleTest builds a new fixture for each test, but within one test each read goes to the same
// Core and the same two file names. State left from one case is therefore visible to the next,
// which the failure tests rely on when they expect no samples after a refusal.
class LasWellFileTest : public ::testing::Test {
protected:
    /// Reads a LAS text with a trajectory text; the paths are las.las and traj.txt.
    bool read(const std::string& las, const std::string& trajectory = VERTICAL_TRAJECTORY) {
        // The paths are kept because the expected messages are built from them.
        _las = _dir.write("las.las", las);
        _trajectory = _dir.write("traj.txt", trajectory);
        // Calls the LAS reader directly. Core::readFromFile, the way a batch reads, is called
        // separately where both ways must answer alike.
        return _core.readLasWell(_las, _trajectory);
    }

    /// The sample bottoms, rounded to 1e-9 m.
    std::vector<double> bottoms() const {
        // _bottom is an elevation, not a measured depth. The rounding lets the tests compare whole
        // vectors with literals such as 98.5 by plain equality, although an interpolated value may
        // differ in its last bits.
        std::vector<double> result;
        for (const CoreSample& s : _core.samples()) result.push_back(std::round(s._bottom * 1e9) / 1e9);
        return result;
    }

    // Joins label and attribute of each sample in order. A numeric code stands in both, so a row
    // "0 10" gives "10/10", while an undefined row kept inside the well gives "Undefined/UDF".
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const CoreSample& s : _core.samples()) result.push_back(s._label + "/" + s._attribute);
        return result;
    }

    test::TempDir _dir;
    std::string _las;
    std::string _trajectory;
    Core _core{"W", nullptr};
};

// The reference case that many tests below vary. With z = 100 - MD, the sample ends at MD 0.5,
// 1.5, 2.5 and 3 become the elevations 99.5, 98.5, 97.5 and 97.
TEST_F(LasWellFileTest, TheWorkedExampleReadsToItsHeadAndBottoms) {
    // Each row stands from halfway to the row above (STRT for the first) to halfway to the next (STOP
    // for the last): 0 to 0.5, 0.5 to 1.5, 1.5 to 2.5 and 2.5 to 3.
    ASSERT_TRUE(read(LAS_HEAD + "0 10\n1 20\n2 30\n3 40\n")) << _core.getMessage();
    // The head falls on the first trajectory row, so its point is expected exactly, with no
    // tolerance.
    EXPECT_EQ(_core.getHead().distance(Point3D(5, 6, 100)), 0.0);
    EXPECT_EQ(bottoms(), (std::vector<double>{99.5, 98.5, 97.5, 97}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"10/10", "20/20", "30/30", "40/40"}));
    // Both trajectory rows have x 5 and y 6, hence a vertical core. A core read from LAS is not a
    // standard one, even after a successful read.
    EXPECT_TRUE(_core.isVertical());
    EXPECT_FALSE(_core.isStandard());
    // A LAS row supplies a depth and one attribute, so the other sample fields are expected at
    // their neutral values.
    for (const CoreSample& s : _core.samples()) {
        EXPECT_EQ(s._facies, 0);
        EXPECT_EQ(s._age, 0);
        EXPECT_EQ(s._grain, 0);
        EXPECT_EQ(s._value, UNDEFINED_REAL);
    }
}

// Accepted spellings of one small well: units, blanks, line ends, delimiters, curve names and
// versions may vary while the samples stay the same. Unlike most tests here, it states heads and
// bottoms as measured depths in metres, so that a unit conversion can be read off directly.
TEST_F(LasWellFileTest, FilesAsLasTwoWritesThemAreRead) {
    struct Case {
        std::string name;
        std::string las;
        double head;                  // measured depth of the head
        std::vector<double> bottoms;  // measured depths of the sample bottoms
        std::vector<std::string> texts;
    };
    // Four regular rows, one metre apart when the unit is M. The cases that keep them expect the
    // bottoms in plain, or those in feet when the unit is a foot.
    const std::string rows = "0 10\n1 20\n2 30\n3 40\n";
    const std::string las = LAS_HEAD + rows;
    const std::vector<double> plain = {0.5, 1.5, 2.5, 3};
    const std::vector<std::string> written = {"10/10", "20/20", "30/30", "40/40"};
    // STRT, STOP, STEP and the depth curve in one unit.
    const auto items = [&](const std::string& unit, const std::string& strt, const std::string& stop) {
        // The unit is set straight after the dot and closed by a blank, as it runs up to the first
        // blank. With unit ".1IN" the start item becomes "STRT..1IN 0.0", with two dots; with an
        // empty unit it becomes "STRT. 0.0". The four edits go together because the reader refuses
        // depth items whose units differ.
        return replaced(replaced(replaced(replaced(las, " STRT.M   0.0", " STRT." + unit + " " + strt),
                                          " STOP.M   3.0", " STOP." + unit + " " + stop),
                                 " STEP.M   1.0", " STEP." + unit + " 1.0"),
                        " DEPT.M  :", " DEPT." + unit + "  :");
    };
    // The plain bottoms times 0.3048: 0.5 ft is 0.1524 m, 1.5 ft is 0.4572 m, 2.5 ft is 0.762 m
    // and 3 ft is 0.9144 m.
    const std::vector<double> feet = {0.1524, 0.4572, 0.762, 0.9144};
    const std::string irregular = "0 10\n1 20\n1.5 30\n3 40\n";
    // A STEP of 0 and an absent STEP both allow uneven rows. With STEP 1.0 the same rows would be
    // refused as not regular.
    const std::string stepZero = replaced(LAS_HEAD, " STEP.M   1.0", " STEP.M   0");
    const std::string noStep = replaced(LAS_HEAD, " STEP.M   1.0 : step\n", "");
    // Sample ends for rows at 0, 1, 1.5 and 3: halfway gives 0.5, 1.25 and 2.25, and the last
    // sample runs to STOP at 3.
    const std::vector<double> halfways = {0.5, 1.25, 2.25, 3};
    // The guide's well has nine rows half a metre apart, so its inner bottoms lie at 0.25, 0.75
    // and so on, and the last at 4 rather than 4.25, as STOP closes it. In tenths of an inch the
    // first bottom is halfway between 986904 and 986910: 986907 times 0.00254 m is 2506.74378 m.
    // That case also sets STEP to 6, since its rows are six units apart and a step of 1 would not
    // fit them.
    const Case cases[] = {
        {"the 4 m well of the guide",
         "~Version information\nVERS.   2.0  : LAS version 2.0\nWRAP.   NO   : one line per depth step\n"
         "DLM.    SPACE : values separated by blanks\n~Well information\nSTRT.M  0.0     : first measured "
         "depth\nSTOP.M  4.0     : last measured depth\n"
         "STEP.M  0.5     : depth step\nNULL.   -999.25 : undefined value\nWELL.   W3      : well name\n"
         "~Curve information\nDEPT.M          : measured depth\nFACIES.         : 1 sand, 2 shale\n~Ascii\n"
         "0.0  2\n0.5  2\n1.0  2\n1.5  1\n2.0  1\n2.5  1\n3.0  1\n3.5  2\n4.0  2\n",
         0,
         {0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 4},
         {"2/2", "2/2", "2/2", "1/1", "1/1", "1/1", "1/1", "2/2", "2/2"}},
        {"feet", items("feet", "0.0", "3.0"), 0, feet, written},
        {"F", items("F", "0.0", "3.0"), 0, feet, written},
        {"ft", items("ft", "0.0", "3.0"), 0, feet, written},
        {"FT and F alike", replaced(items("FT", "0.0", "3.0"), " STOP.FT", " STOP.F"), 0, feet, written},
        {"metres in words", items("meters", "0.0", "3.0"), 0, plain, written},
        {"metres in lower case", items("m", "0.0", "3.0"), 0, plain, written},
        // Rows every 6 tenths of an inch (15.24 mm) from 986904 (2506.73616 m).
        {"tenths of an inch",
         replaced(replaced(items(".1IN", "986904.0", "986922.0"), " STEP..1IN 1.0", " STEP..1IN 6"), rows,
                  "986904 10\n986910 20\n986916 30\n986922 40\n"),
         2506.73616,
         {2506.74378, 2506.75902, 2506.77426, 2506.78188},
         written},
        {"no unit", items("", "0.0", "3.0"), 0, plain, written},
        {"no unit on STRT alone", replaced(las, " STRT.M   0.0", " STRT.   0.0"), 0, plain, written},
        {"blanks before the dots",
         replaced(replaced(items("F", "0.0", "3.0"), " STRT.F", " STRT  .F"), " DEPT.F", " DEPT  .F"), 0,
         feet, written},
        {"aligned columns under DLM SPACE",
         replaced(LAS_HEAD, " WRAP.   NO : one line per depth step\n",
                  " WRAP.   NO : one line per depth step\n DLM.   SPACE : d\n") +
             "  0.0    10\n  1.0    20\n  2.0    30\n  3.0    40\n",
         0, plain, written},
        {"a unit on NULL", replaced(las, " NULL.   -999.25", " NULL.M  -999.25"), 0, plain, written},
        {"no blank before the colon", replaced(las, " STOP.M   3.0 :", " STOP.M   3.0:"), 0, plain, written},
        {"STEP 0 and irregular depths", stepZero + irregular, 0, halfways, written},
        {"no STEP and irregular depths", noStep + irregular, 0, halfways, written},
        {"STEP 0 and regular depths", stepZero + rows, 0, plain, written},
        {"an index curve named INDEX", replaced(las, " DEPT.M  : depth", " INDEX.  : index"), 0, plain,
         written},
        {"an index curve named MD", replaced(las, " DEPT.M  : depth", " MD.M  : measured depth"), 0, plain,
         written},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + las, 0, plain, written},
        {"lone carriage returns", replacedAll(las, "\n", "\r"), 0, plain, written},
        {"carriage returns and line feeds", replacedAll(las, "\n", "\r\n"), 0, plain, written},
        {"version 1.2", replaced(las, " VERS.   2.0", " VERS.   1.2"), 0, plain, written},
    };
    // Reaches MD 1000000 because the well in tenths of an inch starts below 2506 m, far beyond the
    // 10 m of the default trajectory. Its slope is the same, z = 100 - MD, since 100 - 1000000 is
    // -999900.
    const std::string far = "MD X Y Z\n~A\n0 5 6 100\n1000000 5 6 -999900\n";
    const auto depth = [](double z) { return std::round((100 - z) * 1e6) / 1e6; };
    for (const Case& c : cases) {
        // Stops the whole test when a case is refused, as comparing depths of a core that was not
        // read would tell nothing. The checks after it let the other cases run on.
        ASSERT_TRUE(read(c.las, far)) << c.name << ": " << _core.getMessage();
        // Turns the elevation back into a measured depth before comparing. Rounding to 1e-6 m
        // absorbs what interpolation over a million metres loses, yet keeps the five decimals that
        // the expected depths need.
        EXPECT_EQ(depth(_core.getZ()), c.head) << c.name;
        std::vector<double> depths;
        for (const CoreSample& sample : _core.samples()) depths.push_back(depth(sample._bottom));
        EXPECT_EQ(depths, c.bottoms) << c.name;
        EXPECT_EQ(texts(), c.texts) << c.name;
    }
}

// Undefined rows at either end shorten the well, while those between defined rows stay as
// undefined samples. In the first case the rows at 0 and 4 go: the head moves to MD 0.5 (z 99.5),
// the row at 1 ends at 1.5, the undefined row at 2 ends at 2.5 and the row at 3 ends at 3.5 (z
// 96.5).
TEST_F(LasWellFileTest, NullRowsAtTheEndsAreDroppedAndInsideKept) {
    struct Case {
        std::string stop;
        std::string rows;
        // An elevation here, as are the bottoms: 98.5 for a head at MD 1.5.
        double head;
        std::vector<double> bottoms;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"4.0",
         "0 -999.25\n1 5\n2 -999.25\n3 7\n4 -999.25\n",
         99.5,
         {98.5, 97.5, 96.5},
         {"5/5", "Undefined/UDF", "7/7"}},
        {"2.0", "0 5\n1 -999.25\n2 7\n", 100, {99.5, 98.5, 98}, {"5/5", "Undefined/UDF", "7/7"}},
        // The single defined row is the last: it stands from halfway to the row above to STOP.
        {"2.0", "0 -999.25\n1 -999.25\n2 9\n", 98.5, {98}, {"9/9"}},
        // The single defined row is the first: it stands from STRT to halfway to the next.
        {"2.0", "0 9\n1 -999.25\n2 -999.25\n", 100, {99.5}, {"9/9"}},
        // A value within 1e-6 of NULL is NULL.
        {"2.0", "0 -999.2500001\n1 8\n2 9\n", 99.5, {98.5, 98}, {"8/8", "9/9"}},
    };
    // STOP is set to the last row of each case, undefined or not. An end row that is dropped from
    // the samples still counts when the rows are held against STRT and STOP.
    for (const Case& c : cases) {
        ASSERT_TRUE(read(replaced(LAS_HEAD, "STOP.M   3.0", "STOP.M   " + c.stop) + c.rows))
            << _core.getMessage();
        EXPECT_NEAR(_core.getZ(), c.head, 1e-9) << c.rows;
        EXPECT_EQ(bottoms(), c.bottoms) << c.rows;
        EXPECT_EQ(texts(), c.texts) << c.rows;
    }
}

// The name of a curve is what stands before its dot, without blanks around it and whatever its
// case, so "DEPT .M" and "depth.M" are both found as the depth curve.
TEST_F(LasWellFileTest, CurveNamesAreCutAtTheirDot) {
    const std::string spaced = replaced(LAS_HEAD, " DEPT.M  : depth", " DEPT .M  : depth");
    ASSERT_TRUE(read(spaced + "0 10\n1 20\n2 30\n3 40\n")) << _core.getMessage();
    // X and Y curves play no part; a lower-case name is upper-cased.
    const std::string withXY =
        replaced(LAS_HEAD, " DEPT.M  : depth\n", " x.M : x\n depth.M  : depth\n Y.M : y\n");
    // Here the depth is the second column and the attribute the fourth: "1 1 2 20" is x 1, depth
    // 1, y 2, attribute 20. The depth is located by its curve and not by its position; taken from
    // the first column, all four rows would stand at MD 1 and the bottoms below would not come
    // out.
    ASSERT_TRUE(read(withXY + "1 0 2 10\n1 1 2 20\n1 2 2 30\n1 3 2 40\n")) << _core.getMessage();
    EXPECT_EQ(bottoms(), (std::vector<double>{99.5, 98.5, 97.5, 97}));
}

TEST_F(LasWellFileTest, HeaderItemsFollowTheirRules) {
    // WRAP in lower case, DLM and DEPTH_TYPE accepted; STEP absent allows irregular rows and equal MDs.
    const std::string items =
        replaced(LAS_HEAD, " WRAP.   NO", " WRAP.   no\n DLM.  comma : d\n DEPTH_TYPE.  md : t\n");
    // Rows are split at commas because of the DLM item, given here in lower case.
    ASSERT_TRUE(read(items + "0,10\n1,20\n2,30\n3,40\n")) << _core.getMessage();
    // Two rows at MD 1 are allowed without a STEP. Halfway between them is 1 itself, so the first
    // of them ends there and the second starts there; neither is empty, because their outer
    // neighbours stand at 0 and 3.
    ASSERT_TRUE(read(replaced(LAS_HEAD, " STEP.M   1.0 : step\n", "") + "0 10\n1 20\n1 25\n3 40\n"))
        << _core.getMessage();
    // Rows from 0 (the head) to 0.5, 0.5 to 1, 1 to 2 and 2 to 3.
    EXPECT_NEAR(_core.getZ(), 100, 1e-9);
    EXPECT_EQ(bottoms(), (std::vector<double>{99.5, 99, 98, 97}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"10/10", "20/20", "25/25", "40/40"}));
}

// The tolerance is one millimetre: a start depth 0.5 mm above the first row is accepted and one 2
// mm above it is refused.
TEST_F(LasWellFileTest, TheFirstRowMustStandAtTheStartDepth) {
    EXPECT_TRUE(read(replaced(LAS_HEAD, "STRT.M   0.0", "STRT.M   -0.0005") + "0 10\n1 20\n2 30\n3 40\n"))
        << _core.getMessage();
    EXPECT_FALSE(read(replaced(LAS_HEAD, "STRT.M   0.0", "STRT.M   -0.002") + "0 10\n1 20\n2 30\n3 40\n"));
    // This message ends with the path and does not show the row.
    EXPECT_EQ(_core.getMessage(),
              "Error: first measure depth (MD) is not equal to the start depth (STRT) in file " + _las);
}

TEST_F(LasWellFileTest, ASpaceDelimiterIsAnyRunOfBlanks) {
    // Adds the DLM item after the complete WRAP line, leaving the other header lines as they were.
    const auto delimited = [](const std::string& dlm) {
        return replaced(LAS_HEAD, " WRAP.   NO : one line per depth step\n",
                        " WRAP.   NO : one line per depth step\n DLM. " + dlm + " : d\n");
    };
    ASSERT_TRUE(read(delimited("SPACE") + "0  10\n1   20\n2 30\n3 40\n")) << _core.getMessage();
    EXPECT_EQ(texts(), (std::vector<std::string>{"10/10", "20/20", "30/30", "40/40"}));
    // Without a DLM item the columns are also parted by any run of blanks, and a tab may stand in
    // that run.
    EXPECT_TRUE(read(LAS_HEAD + "0  10\n1 \t 20\n2 30\n3 40\n")) << _core.getMessage();
    // A tab or a comma delimits one field: two in a row leave an empty one.
    EXPECT_FALSE(read(delimited("TAB") + "0\t\t10\n1\t20\n2\t30\n3\t40\n"));
    // "0\t\t10" splits into "0", an empty field and "10", three values for two curves. The message
    // repeats the row as written, both tabs included.
    EXPECT_EQ(_core.getMessage(), "Error: a row holds 3 values for 2 curves in file " + _las + "\n0\t\t10");
}

// Compares STRT with the first row and STOP with the last one in metres, whatever unit the file
// uses. The cases stand in pairs just inside and just outside the millimetre at both ends of the
// rows.
TEST_F(LasWellFileTest, TheRowsSpanStartToStopWithinAMillimetre) {
    struct Case {
        std::string unit;
        std::string strt;
        std::string stop;
        std::string message;  // empty when the file reads
    };
    // The message gives both depths in the file's own unit, which is why 3 appears unchanged for
    // feet and for tenths of an inch.
    const std::string last = "Error: last measured depth (MD) 3 is not equal to the stop depth (STOP) ";
    const std::string first =
        "Error: first measure depth (MD) is not equal to the start depth (STRT) in file ";
    // In metres, 0.003 ft is 0.9144 mm and 0.004 ft is 1.2192 mm. In tenths of an inch, 0.39 is
    // 0.9906 mm and 0.4 is 1.016 mm, so 3.39 passes and 3.4 does not.
    const Case cases[] = {
        {"M", "0", "3.0009", ""},
        {"M", "0", "2.9991", ""},
        {"M", "0", "10", last + "10 in file "},
        {"M", "0", "3.9", last + "3.9 in file "},
        {"M", "0", "3.0011", last + "3.0011 in file "},
        // A foot is 304.8 mm: 0.003 ft is within a millimetre, 0.004 ft beyond.
        {"F", "0", "3.003", ""},
        {"F", "0", "3.004", last + "3.004 in file "},
        {"F", "-0.003", "3", ""},
        {"F", "-0.004", "3", first},
        // A tenth of an inch is 2.54 mm.
        {".1IN", "-0.39", "3.39", ""},
        {".1IN", "0", "3.4", last + "3.4 in file "},
    };
    for (const Case& c : cases) {
        // STEP is set to 0 so that no other rule answers first: a step of 1 in tenths of an inch
        // would be 2.54 mm, less than the smallest step accepted, 0.01 m.
        const std::string las =
            replaced(replaced(replaced(replaced(LAS_HEAD, " STRT.M   0.0", " STRT." + c.unit + " " + c.strt),
                                       " STOP.M   3.0", " STOP." + c.unit + " " + c.stop),
                              " STEP.M   1.0", " STEP." + c.unit + " 0"),
                     " DEPT.M", " DEPT." + c.unit);
        const bool ok = read(las + "0 10\n1 20\n2 30\n3 40\n");
        EXPECT_EQ(ok, c.message.empty())
            << c.unit << " " << c.strt << " " << c.stop << ": " << _core.getMessage();
        if (!ok) {
            // Both refusals are about the file as a whole, so no row follows the path.
            EXPECT_EQ(_core.getMessage(), c.message + _las);
        }
    }
}

// The column that gives the elevation decides how z is found. From TVD it is minus the value, so
// -100 gives 100. From TVDRT it is ELEV minus the value, with ELEV taken as 0 when the trajectory
// has no LAS header. A TVDRT column wins over a Z column.
TEST_F(LasWellFileTest, TrajectoryForms) {
    struct Case {
        std::string name;
        std::string las;
        std::string trajectory;
        Point3D head;
    };
    const std::string rows = "0 10\n1 20\n2 30\n3 40\n";
    // ELEV goes into the well section of the LAS file. The first two cases show that it has no
    // effect there with a plain column trajectory: TVDRT 20 then gives z -20, not 100.
    const std::string elevated = replaced(LAS_HEAD, " WELL.", " ELEV.M  120 : kb\n WELL.");
    // A LAS-like trajectory repeats the header of the well file, because the two are compared and
    // refused when items such as WELL or NULL differ. The cases with ELEV therefore carry it in
    // both files.
    const std::string lasLike = lasItems(elevated);
    const std::string elevatedInFeet = replaced(elevated, " ELEV.M ", " ELEV.FT ");
    // Only the head is compared. In the last case X appears twice, with 1 and then 50; an x of 1
    // shows that the first column of that name is used.
    const Case cases[] = {
        {"TVD only, ELEV ignored", elevated + rows, "md x y tvd elev\n~A\n0 1 2 -100 7\n10 1 12 -90 7\n",
         Point3D(1, 2, 100)},
        {"TVDRT before Z", elevated + rows, "MD X Y Z TVDRT\n~A\n0 1 2 0 20\n10 1 2 0 30\n",
         Point3D(1, 2, 0 - 20)},
        {"LAS-like with ELEV", elevated + rows,
         lasLike + "~Curve\n MD.M : md\n X.M : x\n Y.M : y\n TVDRT.M : tvdrt\n~A\n0 1 2 20\n10 1 2 30\n",
         Point3D(1, 2, 120 - 20)},
        // ELEV is read in its own unit: 120 ft is 36.576 m.
        {"LAS-like with ELEV in feet", elevatedInFeet + rows,
         lasItems(elevatedInFeet) +
             "~Curve\n MD.M : md\n X.M : x\n Y.M : y\n TVDRT.M : tvdrt\n~A\n0 1 2 20\n10 1 2 30\n",
         Point3D(1, 2, 36.576 - 20)},
        {"first of a repeated name", LAS_HEAD + rows, "MD X Y Z X\n~A\n0 1 2 100 50\n10 1 2 90 50\n",
         Point3D(1, 2, 100)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(read(c.las, c.trajectory)) << c.name << ": " << _core.getMessage();
        EXPECT_LT(_core.getHead().distance(c.head), 1e-12) << c.name << ": " << _core.getHead();
    }
    // The horizontal move of the TVD trajectory makes the core deviated.
    ASSERT_TRUE(read(cases[0].las, cases[0].trajectory));
    // Between MD 0 and MD 10 y goes from 2 to 12 while x stays at 1.
    EXPECT_FALSE(_core.isVertical());
}

// Two trajectory rows at one MD leave no length to interpolate over. At or above the head this
// does no harm, as the samples lie lower; below the head it is refused when the samples get there.
TEST_F(LasWellFileTest, RepeatedTrajectoryDepthsAreAcceptedOnlyDownToTheHead) {
    // The head at 0 (the first row defined) or at 0.5 (the first row undefined).
    for (const std::string first : {"0 10\n", "0 -999.25\n"}) {
        // The repeat is at MD 0 and the point jumps there from x 0, y 0 to x 7, y 7. It passes
        // both for a head at MD 0 and for one at 0.5.
        ASSERT_TRUE(
            read(LAS_HEAD + first + "1 20\n2 30\n3 40\n", "MD X Y Z\n~A\n0 0 0 100\n0 7 7 100\n10 0 0 90\n"))
            << first << _core.getMessage();
    }
    // Here the repeat is at MD 1, below the head at MD 0, and the second sample, from 0.5 to 1.5,
    // has to cross it.
    EXPECT_FALSE(read(LAS_HEAD + "0 10\n1 20\n2 30\n3 40\n",
                      "MD X Y Z\n~A\n0 0 0 100\n1 0 0 99\n1 0 0 99\n10 0 0 90\n"));
    EXPECT_EQ(_core.getMessage(),
              "Error: Consecutive MD too close in trajectory file " + _trajectory + "\n1 0 0 99");
    // The head and the samples made so far stay.
    EXPECT_EQ(_core.getZ(), 100);
    // The first sample ends at MD 0.5, above the repeated depth, so it was made before the
    // refusal. This differs from the refusals of the LAS file itself in the next test, after which
    // no sample remains.
    EXPECT_EQ(bottoms(), (std::vector<double>{99.5}));
}

// One case for each way a LAS file is refused, most of them a single edit of the worked example.
// Each compares the full message, so a change of wording in the reader has to be made here too.
TEST_F(LasWellFileTest, LasFailuresGiveTheirMessage) {
    struct Case {
        std::string las;
        std::string message;
        // Given without its leading blanks, as the message shows it. It may be a header line as
        // well as a data row.
        std::string row;  // the row that ends the message, when there is one
    };
    const std::string rows = "0 10\n1 20\n2 30\n3 40\n";
    // Edits the header and adds the four regular rows, so that the edit is all that sets the file
    // apart from one that reads.
    const auto with = [&](const std::string& from, const std::string& to) {
        return replaced(LAS_HEAD, from, to) + rows;
    };
    // An empty message marks a file that must be read: one depth item without a unit is taken to
    // agree with the others. STEP.F 0.03 is 0.009144 m and so falls under the 0.01 m limit. With
    // STOP 1.49 the row at 2 puts the end of the sample above it at 1.5, past the bottom of the
    // well, so the refusal names that row instead of comparing the last depth with STOP.
    const Case cases[] = {
        {with(" WRAP.   NO", " WRAPPED.   NO"), "Error when parsing WRAP in file ", ""},
        {with(" WRAP.   NO", " WRAP.   YES"), "Error: WRAP must be NO in file ", ""},
        {with(" WRAP.   NO", " WRAP.   NO\n DLM. PIPE : d\n"),
         "Error: DLM must be SPACE, TAB or COMMA in file ", ""},
        {with(" WRAP.   NO", " WRAP.   NO\n DEPTH_TYPE. TVD : d\n"), "Error: DEPTH_TYPE must be MD in file ",
         ""},
        {with(" STRT.M   0.0", " STRT.M   top"), "Error when parsing STRT in file ",
         "STRT.M   top : start depth"},
        {with(" STOP.M   3.0 : stop depth", " STOP.M  : stop depth"), "Error when parsing STOP in file ",
         "STOP.M  : stop depth"},
        // A header number is the whole data of its item, never its leading characters.
        {with(" STRT.M   0.0", " STRT.M   0,0"), "Error when parsing STRT in file ",
         "STRT.M   0,0 : start depth"},
        {with(" STOP.M   3.0", " STOP.M   3.0abc"), "Error when parsing STOP in file ",
         "STOP.M   3.0abc : stop depth"},
        {with(" STEP.M   1.0", " STEP.M   1 2"), "Error when parsing STEP in file ", "STEP.M   1 2 : step"},
        {with(" STEP.M   1.0", " STEP.M   nan"), "Error when parsing STEP in file ", "STEP.M   nan : step"},
        {with(" STEP.M   1.0", " STEP.M   inf"), "Error when parsing STEP in file ", "STEP.M   inf : step"},
        {with(" NULL.   -999.25", " NULL.   -1e400"), "Error when parsing NULL in file ",
         "NULL.   -1e400 : null value"},
        {with(" STEP.M   1.0 : step\n", " STEP.M   1.0 : step\n ELEV.M : elevation\n"),
         "Error when parsing ELEV in file ", "ELEV.M : elevation"},
        {LAS_HEAD + "0,5 10\n", "Error: depth is not a number in file ", "0,5 10"},
        {LAS_HEAD + "0 10\n1m 20\n", "Error: depth is not a number in file ", "1m 20"},
        {with(" STRT.M   0.0", " STRT.M   5.0"),
         "Error: decreasing depths (STRT > STOP) are not read in file ", ""},
        {with(" STEP.M   1.0", " STEP.M   -1.0"), "Error: decreasing depths (STEP < 0) are not read in file ",
         ""},
        {with(" STEP.M   1.0", " STEP.M   0.005"),
         "Error: STEP must be 0 (irregular depths) or at least 0.01m in file ", ""},
        // The unit runs to the first blank after the dot: no number may stand inside it.
        {with(" STRT.M   0.0", " STRT.0.0"), "Error when parsing STRT in file ", "STRT.0.0 : start depth"},
        {with(" NULL.   -999.25", " NULL.-999.25"), "Error when parsing NULL in file ",
         "NULL.-999.25 : null value"},
        {with(" VERS.   2.0", " VERS.   3.0"), "Error: LAS version 3.0 is not read in file ", ""},
        {with(" VERS.   2.0", " VERS.   4.0"), "Error: LAS version 4.0 is not read in file ", ""},
        {with(" WELL.   W-12", " WELL.   : no value"), "Error when parsing WELL in file ", ""},
        {with(" WELL.   W-12 : well name\n", " WELL.   W-12 : well name\n~Parameter\n XWELL.M 10 : x\n"),
         "Error when parsing XWELL and YWELL in file ", ""},
        {with(" FACIES.  : facies code\n", " FACIES.  : facies code\n GR.API : gamma ray\n"),
         "Error: Only one <attribute> column is authorized in file ", ""},
        {replaced(replaced(LAS_HEAD, " DEPT.M  : depth\n", " X.M : x\n"), " FACIES.  : facies code\n", "") +
             rows,
         "Error: DEPTH and <attribute> column positions not found in file ", ""},
        {LAS_HEAD, "Error: no data row in file ", ""},
        {LAS_HEAD + "# a comment, no row\n", "Error: no data row in file ", ""},
        {LAS_HEAD + "zero 10\n", "Error: depth is not a number in file ", "zero 10"},
        {LAS_HEAD + "0 10\n1 20\nx 30\n", "Error: depth is not a number in file ", "x 30"},
        {replaced(LAS_HEAD, " DEPT.M  : depth\n", "") + rows,
         "Error: the index curve FACIES is not a depth (DEPT, DEPTH, MD or INDEX) in file ", ""},
        // The first curve is the index; a file of a depth named otherwise, or of time, is no well log by
        // depth.
        {with(" DEPT.M  : depth", " D.M  : depth"),
         "Error: the index curve D is not a depth (DEPT, DEPTH, MD or INDEX) in file ", ""},
        {with(" DEPT.M  : depth", " ETIM.S  : elapsed time"),
         "Error: the index curve ETIM is a time, not a depth (DEPT, DEPTH, MD or INDEX) in file ", ""},
        {with(" DEPT.M  : depth", " TIME.S  : time"),
         "Error: the index curve TIME is a time, not a depth (DEPT, DEPTH, MD or INDEX) in file ", ""},
        // Depths are in metres, feet or tenths of an inch, the same for STRT, STOP, STEP and the curve.
        {with(" STRT.M", " STRT.CM"),
         "Error: unknown length unit in STRT.CM (M, F, FT, FEET or .1IN are read) in file ", ""},
        {with(" STEP.M", " STEP.S"),
         "Error: unknown length unit in STEP.S (M, F, FT, FEET or .1IN are read) in file ", ""},
        {with(" DEPT.M", " DEPT.IN"),
         "Error: unknown length unit in DEPT.IN (M, F, FT, FEET or .1IN are read) in file ", ""},
        {with(" STOP.M", " STOP.F"), "Error: depth units differ: STRT.M and STOP.F in file ", ""},
        {with(" STEP.M", " STEP.FT"), "Error: depth units differ: STRT.M and STEP.FT in file ", ""},
        {with(" DEPT.M", " DEPT.FEET"), "Error: depth units differ: STRT.M and DEPT.FEET in file ", ""},
        {with(" DEPT.M", " DEPT."), "", ""},
        {with(" STRT.M", " STRT."), "", ""},
        {with(" STOP.M", " STOP."), "", ""},
        {replaced(with(" STRT.M", " STRT.F"), " DEPT.M", " DEPT."),
         "Error: depth units differ: STRT.F and STOP.M in file ", ""},
        {with(" STEP.M   1.0 : step\n", " STEP.M   1.0 : step\n ELEV.KM 0.1 : elevation\n"),
         "Error: unknown length unit in ELEV.KM (M, F, FT, FEET or .1IN are read) in file ", ""},
        // STEP is at least a centimetre, whatever its unit.
        {replaced(replaced(replaced(replaced(LAS_HEAD, " STRT.M", " STRT.F"), " STOP.M", " STOP.F"),
                           " DEPT.M", " DEPT.F"),
                  " STEP.M   1.0", " STEP.F   0.03") +
             rows,
         "Error: STEP must be 0 (irregular depths) or at least 0.01m in file ", ""},
        {replaced(LAS_HEAD, " FACIES.  : facies code\n", "") + rows,
         "Error: no <attribute> curve beside the depth curve DEPT in file ", ""},
        {LAS_HEAD + "0 10\n1 20\n0.5 30\n", "Error: decreasing depth forbidden in well ", "0.5 30"},
        {LAS_HEAD + "0 10\n1 20\n2.5 30\n3 40\n", "Error: well is not regular in well ", "2.5 30"},
        {replaced(LAS_HEAD, "STOP.M   3.0", "STOP.M   1.4") + "0 10\n1 20\n",
         "Error: last measured depth (MD) 1 is not equal to the stop depth (STOP) 1.4 in file ", ""},
        {replaced(LAS_HEAD, "STOP.M   3.0", "STOP.M   1.49") + "0 10\n1 20\n2 30\n",
         "Error: sample bottom elevation is below well bottom in well ", "2 30"},
        {LAS_HEAD + "0 -999.25\n1 -999.25\n2 -999.25\n3 -999.25\n", "Error: no defined sample in well ", ""},
        // Left open by the format: an attribute that is not a number cannot be compared with NULL.
        {LAS_HEAD + "0 10\n1 sand\n", "Error: attribute is not a number in file ", "1 sand"},
        {LAS_HEAD + "0 10\n1 1e999\n", "Error: attribute is not a number in file ", "1 1e999"},
        {LAS_HEAD + "0 10\n1 20abc\n", "Error: attribute is not a number in file ", "1 20abc"},
    };
    for (const Case& c : cases) {
        const bool ok = read(c.las);
        // These files share the table with the refused ones, so the refused case after them starts
        // from a Core that holds samples.
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << _core.getMessage();
            continue;
        }
        EXPECT_FALSE(ok) << c.message;
        // A line break and the row follow the path when the case names a row. They would also
        // follow for a "depth is not a number" message with an empty row, where the text then ends
        // in the line break.
        EXPECT_EQ(
            _core.getMessage(),
            c.message + _las +
                (c.row.empty() && c.message.find("depth is not") == std::string::npos ? "" : "\n" + c.row))
            << c.las;
        // Holds even when the refused row comes after good ones, as in "0 10", "1 20", "0.5 30",
        // and when the case before was read in full.
        EXPECT_TRUE(_core.samples().empty());
        EXPECT_FALSE(_core.isStandard());
    }
}

// Without its ~Well, ~Curve or ~A section a file is not recognised as LAS. The reason lists the
// absent header sections together, while an absent ~A has wording of its own.
TEST_F(LasWellFileTest, AFileWithoutTheLasSectionsIsRefusedInTheWordsOfTheFormatDetection) {
    struct Case {
        std::string las;
        std::string reason;  // what follows the path
    };
    const std::string rows = "0 10\n1 20\n2 30\n3 40\n";
    const Case cases[] = {
        {replaced(LAS_HEAD, "~Well information\n", "") + rows,
         ": no X_WELL key (well file) and no ~Well section (LAS file)"},
        {replaced(LAS_HEAD, "~Curve information\n", "~Kurve\n") + rows,
         ": no X_WELL key (well file) and no ~Curve section (LAS file)"},
        {replaced(replaced(LAS_HEAD, "~Well information\n", ""), "~Curve information\n", "") + rows,
         ": no X_WELL key (well file) and no ~Well, ~Curve section (LAS file)"},
        {replaced(LAS_HEAD, "~A  DEPT  FACIES\n", "~Data\n") + rows, ": no ~A section"},
    };
    for (const Case& c : cases) {
        // The path stands in the middle of this message, followed by the reason, unlike the other
        // LAS refusals, where it ends the sentence.
        const std::string expected = "Unknown well file format in file " + _dir.file("las.las") + c.reason;
        // Read as a batch reads it, and by the LAS reader alone: the same words.
        EXPECT_FALSE(read(c.las));
        EXPECT_EQ(_core.getMessage(), expected) << c.las;
        // Reads the same two files again through the general entry point, which decides on the
        // format itself.
        EXPECT_FALSE(_core.readFromFile(_las, _trajectory));
        EXPECT_EQ(_core.getMessage(), expected) << c.las;
    }
}

// A delimiter at the end of a row adds no value, and a comment starts at a "#" that follows a
// blank. Both rules hold for the LAS rows and for the trajectory rows.
TEST_F(LasWellFileTest, RowsMayEndWithTheirDelimiterAndAComment) {
    struct Case {
        std::string name;
        std::string dlm;  // the DLM item, empty for none
        std::string rows;
        std::string trajectory;
    };
    // One comment follows a space and the other a tab, as either counts as the blank before "#".
    const std::string plain = "MD X Y Z\n~A\n0 5 6 100 # kelly bushing\n10 5 6 90\t#total depth\n";
    const std::string lasLike = lasItems(LAS_HEAD) + "~Curve\n MD.M : md\n X.M : x\n Y.M : y\n Z.M : z\n~A\n";
    // Some comments contain the delimiter, as in "2\t30 #2\t3" and "2, 30 #2,3". They read as two
    // values only because the comment is cut off before the row is split; split first, they would
    // give a value too many.
    const Case cases[] = {
        {"no DLM", "", "0 10 # top of the sand\n1  20\t#2, 3\n2 30 ## 12 ft\n3 40\n", plain},
        {"SPACE", "SPACE", "0  10  # top of the sand\n1 20 #\n2 30\n3 40 # 7 # again\n", plain},
        {"TAB", "TAB", "0\t10\t# top of the sand\n1\t20\t\n2\t30 #2\t3\n3\t40\n",
         lasLike + "0\t5\t6\t100\t# kelly bushing\n10\t5\t6\t90\t\n"},
        {"COMMA", "COMMA", "0,10, # top of the sand\n1,20,\n2, 30 #2,3\n3,40 , \n",
         lasLike + "0,5,6,100, # kelly bushing\n10,5,6,90 #total, depth\n"},
    };
    for (const Case& c : cases) {
        // DLM goes on a line ahead of WRAP, so the WRAP line keeps its description.
        const std::string head =
            c.dlm.empty() ? LAS_HEAD
                          : replaced(LAS_HEAD, " WRAP.   NO", " DLM. " + c.dlm + " : d\n WRAP.   NO");
        // A LAS-like trajectory names its own delimiter in its header and gets the same DLM item
        // as the LAS file. The plain form has no header to put it in and is parted by blanks
        // whatever the LAS file uses.
        const std::string trajectory =
            c.dlm.empty() || c.trajectory == plain
                ? c.trajectory
                : replaced(c.trajectory, " WRAP.   NO", " DLM. " + c.dlm + " : d\n WRAP.   NO");
        ASSERT_TRUE(read(head + c.rows, trajectory)) << c.name << ": " << _core.getMessage();
        EXPECT_EQ(texts(), (std::vector<std::string>{"10/10", "20/20", "30/30", "40/40"})) << c.name;
        EXPECT_EQ(bottoms(), (std::vector<double>{99.5, 98.5, 97.5, 97})) << c.name;
    }
}

// The LAS file is the same good one in each case, so each refusal comes from the trajectory. The
// cases go from the column headers and the LAS-like header, through the needed columns, to the
// values of the rows and the depth they reach.
TEST_F(LasWellFileTest, TrajectoryFailuresGiveTheirMessage) {
    struct Case {
        std::string trajectory;
        std::string message;
        // For a refused row this is a line break and the row. With no data row at all it is the
        // line break alone.
        std::string rest;  // what follows the path
    };
    const std::string lasLike = lasItems(LAS_HEAD) + "~Curve\n MD.M : md\n X.M : x\n Y.M : y\n Z.M : z\n~A\n";
    // A LAS-like trajectory must agree with the LAS file: NULL -999 against -999.25 is already a
    // mismatch. A row cut short, "10 0 0", is reported as a wrong Z. In the last case the rows end
    // at MD 2.9 while the well reaches 3, so the message gives both depths.
    const Case cases[] = {
        {"", "Cannot read column headers in trajectory file ", ""},
        {"# only a comment\n", "Cannot read column headers in trajectory file ", ""},
        {replaced(lasLike, " WELL.   W-12", " WELL.   W-13") + "0 0 0 100\n10 0 0 90\n",
         "Error: LAS headers do not match in ", ""},
        {replaced(lasLike, " NULL.   -999.25", " NULL.   -999") + "0 0 0 100\n10 0 0 90\n",
         "Error: LAS headers do not match in ", ""},
        {replaced(lasLike, " WRAP.   NO", " WRAP.   YES"), "Error: WRAP must be NO in file ", ""},
        {replaced(replaced(replaced(lasLike, " STRT.M", " STRT.FT"), " STOP.M", " STOP.FT"), " STEP.M",
                  " STEP.FT") +
             "0 0 0 100\n10 0 0 90\n",
         "Error: trajectory depths must be in metres, not STRT.FT, in file ", ""},
        {replaced(lasLike, "~Curve\n", "~Kurve\n") + "0 0 0 100\n",
         "Error when parsing input file. Curve section was not found in file ", ""},
        {"MD X Y\n~A\n0 0 0\n", "Not enough columns in trajectory file ", ""},
        {"MD X Z TVD\n~A\n0 0 0 0\n", "Missing required columns (MD, X, Y) in trajectory file ", ""},
        {"MD X Y ELEV\n~A\n0 0 0 0\n", "Missing required column (TVD or TVDRT or Z) in trajectory file ", ""},
        {"MD X Y Z\n0 0 0 100\n", "Error when parsing input file. Ascii section was not found in file ", ""},
        {"MD X Y Z\n~A\n", "Error: Wrong first MD value in trajectory file ", "\n"},
        {"MD X Y Z\n~A\nzero 0 0 100\n", "Error: Wrong first MD value in trajectory file ", "\nzero 0 0 100"},
        {"MD X Y Z\n~A\n0.5 0 0 100\n10 0 0 90\n", "Error: First MD should be null in trajectory file ",
         "\n0.5 0 0 100"},
        {"MD X Y Z\n~A\n0 a 0 100\n", "Error: Wrong X value in trajectory file ", "\n0 a 0 100"},
        {"MD X Y Z\n~A\n0 0 0 100\n10 0 b 90\n", "Error: Wrong Y value in trajectory file ", "\n10 0 b 90"},
        {"MD X Y Z\n~A\n0 0 0 100\n10 0 0\n", "Error: Wrong Z value in trajectory file ", "\n10 0 0"},
        {"MD X Y TVD\n~A\n0 0 0 -100\n10 0 0 deep\n", "Error: Wrong TVD or TVDRT value in trajectory file ",
         "\n10 0 0 deep"},
        {"MD X Y Z\n~A\n0 0 0 100\nten 0 0 90\n", "Error: Wrong MD value in trajectory file ",
         "\nten 0 0 90"},
        {"MD X Y Z\n~A\n0 0 0 100\n0.2 0 0 100\n0.1 0 0 90\n", "Error: Non increasing MD in trajectory file ",
         "\n0.1 0 0 90"},
        {"MD X Y Z\n~A\n0 0 0 100\n2.9 0 0 90\n", "Error: Not enough trajectory data in file ",
         ": the well reaches MD 3 m, below its last row, at MD 2.9 m"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(LAS_HEAD + "0 10\n1 20\n2 30\n3 40\n", c.trajectory)) << c.trajectory;
        EXPECT_EQ(_core.getMessage(), c.message + _trajectory + c.rest) << c.trajectory;
    }
    // Reuses the LAS file that the last case wrote, with the name of a trajectory that was not
    // created.
    _core.readLasWell(_las, _dir.file("missing.txt"));
    // As a batch says it of a trajectory it cannot read.
    EXPECT_EQ(_core.getMessage(), "Cannot read well trajectory file " + _dir.file("missing.txt"));
}

/// The guide's well W3: 4 m from MD 0, shale (2), sand (1) from 1.25 to 3.25, shale again.
std::string guideW3() {
    // Read from the guide's own directory, so an edit of that example can change what the tests
    // using it expect. A file that cannot be opened gives an empty text, not an error here.
    std::ifstream file(std::string(RAVOL_EXAMPLES_DIR) + "/../doc/guide/examples/W3.las");
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// W3 with its nine rows moved to start at MD `top`.
std::string w3From(double top) {
    // The header is kept up to and including the "~Ascii" line, whose seven characters with the
    // line break explain the + 7. STRT and STOP move together with the rows, as the reader holds
    // them against the first and last row.
    const std::string w3 = guideW3();
    // The tests shift the well by as little as half a millimetre, so the depths have to be written
    // without rounding such a shift away.
    const auto text = [](double md) { return NumberText::exact(md); };
    std::string las =
        replaced(replaced(w3.substr(0, w3.find("~Ascii\n") + 7), "STRT.M  0.0", "STRT.M  " + text(top)),
                 "STOP.M  4.0", "STOP.M  " + text(top + 4));
    const char* values[] = {"2", "2", "2", "1", "1", "1", "1", "2", "2"};
    // Nine rows half a metre apart cover the 4 m from top to STOP: for top 6 they run from 6 to
    // 10.
    for (int i = 0; i < 9; ++i) las += text(top + 0.5 * i) + "  " + values[i] + "\n";
    return las;
}

// TVD goes from -1 to 9 over MD 0 to 10 at a fixed x and y, so z = 1 - MD. Data exist between MD 0
// and 10 alone, the limits that the next test crosses.
const std::string W3_TRAJECTORY = "MD X Y TVD\n~Ascii\n0   1300 1000 -1\n10  1300 1000 9\n";
const std::vector<std::string> W3_TEXTS = {"2/2", "2/2", "2/2", "1/1", "1/1", "1/1", "1/1", "2/2", "2/2"};

// A 4 m well is slid along a 10 m trajectory. It fits for a top between 0 and 6, with a millimetre
// of tolerance at each end.
TEST_F(LasWellFileTest, RowsBeyondEitherEndOfTheTrajectoryAreRefused) {
    struct Case {
        double top;           // MD of the first row
        std::string refusal;  // what follows the trajectory's path; empty when the well reads
    };
    // The depth named below the last row is the first one that cannot be placed. For top 6.5 the
    // row at MD 10 ends halfway to 10.5, at 10.25, so 10.25 is reported and not the STOP of 10.5.
    // For top 20 the head itself is already out of reach.
    const Case cases[] = {
        {0, ""},
        {6, ""},
        {-2, ": the well's top at MD -2 m lies above its first row, at MD 0 m"},
        {-10, ": the well's top at MD -10 m lies above its first row, at MD 0 m"},
        {-0.5, ": the well's top at MD -0.5 m lies above its first row, at MD 0 m"},
        {6.5, ": the well reaches MD 10.25 m, below its last row, at MD 10 m"},
        {20, ": the well reaches MD 20 m, below its last row, at MD 10 m"},
        // A millimetre beyond either end stands at that end; more is refused.
        {-0.0005, ""},
        {6.0005, ""},
        {-0.0015, ": the well's top at MD -0.0015 m lies above its first row, at MD 0 m"},
        {6.0015, ": the well reaches MD 10.0015 m, below its last row, at MD 10 m"},
    };
    for (const Case& c : cases) {
        const bool ok = read(w3From(c.top), W3_TRAJECTORY);
        EXPECT_EQ(ok, c.refusal.empty()) << c.top << ": " << _core.getMessage();
        if (ok) {
            // z is minus TVD: 1 at MD 0, and the well is 4 m whatever its depth, but for what lies
            // beyond the trajectory's ends.
            const auto z = [](double md) { return 1 - std::clamp(md, 0.0, 10.0); };
            // For top -0.0005 the expected head is at z 1 and not 1.0005, and for top 6.0005 the
            // bottom is at -9: the part within the tolerance is drawn to the trajectory's end, not
            // extrapolated.
            EXPECT_NEAR(_core.getZ(), z(c.top), 1e-9) << c.top;
            EXPECT_NEAR(_core.getBottom(), z(c.top + 4), 1e-9) << c.top;
            EXPECT_EQ(texts(), W3_TEXTS) << c.top;
        } else {
            EXPECT_EQ(_core.getMessage(),
                      "Error: Not enough trajectory data in file " + _trajectory + c.refusal);
        }
    }
}

// An item counts in the section it belongs to and is passed over elsewhere, whether that other
// section comes first or last. An item that stands in the wrong section alone is treated as
// absent.
TEST_F(LasWellFileTest, HeaderItemsAreReadFromTheirOwnSectionInWhateverOrderTheSectionsStand) {
    struct Case {
        std::string name;
        std::string las;
        std::string refusal;  // what precedes the LAS file's path; empty when W3 reads as written
    };
    const std::string w3 = guideW3();
    // A section of items written before ~Well, or after ~Curve.
    const auto before = [&](const std::string& section) { return replaced(w3, "~Well", section + "~Well"); };
    // Placing the section before "~Ascii" puts it between the curves and the data, where an item
    // read by mistake could overwrite one taken from ~Well.
    const auto after = [&](const std::string& section) { return replaced(w3, "~Ascii", section + "~Ascii"); };
    // The added items would show if they were used: NULL 2 would make the shale rows undefined,
    // STEP 0.25 would not fit rows 0.5 apart, and VERS 3.0 or DLM PIPE would be refused. XWELL
    // without YWELL is ignored in ~Well, though in ~Parameter it is an error. DEPTH_TYPE is
    // ignored in ~Parameter but obeyed in ~Well.
    const Case cases[] = {
        {"NULL 2 in ~Parameter before ~Well", before("~Parameter\nNULL.  2 : not the file's\n"), ""},
        {"STEP 0.25 in ~Parameter before ~Well", before("~Parameter\nSTEP.M  0.25 : a tool's step\n"), ""},
        {"depth items in ~Other before ~Well",
         before("~Other\nSTRT.M 1.0 : s\nSTOP.M 2.0 : s\nSTEP.M 0.1 : s\nNULL. 1 : n\nWELL. X : w\n"), ""},
        {"a well section of a tool before ~Well", before("~Tool\nNULL. 2 : n\nSTRT.FT 3 : s\n"), ""},
        {"NULL 2 in ~Parameter after ~Curve", after("~Parameter\nNULL.  2 : n\n"), ""},
        {"version items in ~Other before ~Version",
         "~Other\nVERS. 3.0 : v\nWRAP. YES : w\nDLM. PIPE : d\n" + w3, ""},
        {"version items in ~Well", replaced(w3, "WELL.   W3", "WRAP. YES : w\nVERS. 3.0 : v\nWELL.   W3"),
         ""},
        {"DEPTH_TYPE in ~Parameter", after("~Parameter\nDEPTH_TYPE. TVD : t\n"), ""},
        {"XWELL alone in ~Well", replaced(w3, "WELL.   W3", "XWELL.M 5 : x\nWELL.   W3"), ""},
        {"DEPTH_TYPE TVD in ~Well", replaced(w3, "WELL.   W3", "DEPTH_TYPE. TVD : t\nWELL.   W3"),
         "Error: DEPTH_TYPE must be MD in file "},
        {"STRT in ~Parameter alone",
         replaced(after("~Parameter\nSTRT.M 0.0 : s\n"), "STRT.M  0.0     : first measured depth\n", ""),
         "Error when parsing STRT in file "},
        {"NULL in ~Other alone",
         replaced(before("~Other\nNULL. -999.25 : n\n"), "NULL.   -999.25 : undefined value\n", ""),
         "Error when parsing NULL in file "},
        {"WRAP in ~Well alone",
         replaced(replaced(w3, "WRAP.   NO   : one line per depth step\n", ""), "WELL.   W3",
                  "WRAP. NO : w\nWELL.   W3"),
         "Error when parsing WRAP in file "},
    };
    for (const Case& c : cases) {
        const bool ok = read(c.las, W3_TRAJECTORY);
        EXPECT_EQ(ok, c.refusal.empty()) << c.name << ": " << _core.getMessage();
        if (ok) {
            // The thickness shows that STRT and STOP came from ~Well, and the texts show that NULL
            // did.
            EXPECT_NEAR(_core.getZ() - _core.getBottom(), 4, 1e-9) << c.name;
            EXPECT_EQ(texts(), W3_TEXTS) << c.name;
        } else {
            EXPECT_EQ(_core.getMessage(), c.refusal + _las) << c.name;
        }
    }
}

// The number of values in a row must equal the number of curves, including curves that are not
// used. This keeps a shifted column from being read as the attribute.
TEST_F(LasWellFileTest, EveryRowHoldsOneValuePerCurve) {
    struct Case {
        std::string name;
        std::string las;
        std::string refusal;  // the message without the path and the row
        std::string row;
    };
    const std::string commas = replaced(LAS_HEAD, " WRAP.   NO : one line per depth step\n",
                                        " WRAP.   NO : one line per depth step\n DLM. COMMA : d\n");
    // Four curves of which two play no part, to show that they are counted all the same.
    const std::string withXY =
        replaced(LAS_HEAD, " DEPT.M  : depth\n", " x.M : x\n depth.M  : depth\n Y.M : y\n");
    // An empty field between two delimiters counts as a value: "1, ,5" has the three values its
    // three curves need and is refused because the attribute is empty. Commas that end the row add
    // none, so "1,," has one value. In "1,20,#7" the "#" follows a comma and not a blank, so it
    // starts a third value and not a comment.
    const Case cases[] = {
        {"a value more", LAS_HEAD + "0 10\n1 20  7\n2 30\n3 40\n", "Error: a row holds 3 values for 2 curves",
         "1 20  7"},
        {"a value more on the first row", LAS_HEAD + "0.0  2  7\n1 20\n2 30\n3 40\n",
         "Error: a row holds 3 values for 2 curves", "0.0  2  7"},
        {"a value more on the last row", LAS_HEAD + "0 10\n1 20\n2 30\n3 40 50\n",
         "Error: a row holds 3 values for 2 curves", "3 40 50"},
        {"a value less", LAS_HEAD + "0 10\n1\n2 30\n3 40\n", "Error: a row holds 1 value for 2 curves", "1"},
        {"a value less among four curves", withXY + "1 0 2 10\n1 1 2 20\n1 2 2\n1 3 2 40\n",
         "Error: a row holds 3 values for 4 curves", "1 2 2"},
        {"a tab more", replaced(LAS_HEAD, " WRAP.   NO", " DLM. TAB : d\n WRAP.   NO") + "0\t10\t5\n1\t20\n",
         "Error: a row holds 3 values for 2 curves", "0\t10\t5"},
        {"a comma more", commas + "0,10\n1,20,7\n2,30\n3,40\n", "Error: a row holds 3 values for 2 curves",
         "1,20,7"},
        // A row may end with its delimiter, which closes the last value and adds none.
        {"a value less, the row ending in commas", commas + "0,10\n1,,\n2,30\n3,40\n",
         "Error: a row holds 1 value for 2 curves", "1,,"},
        {"an empty value between commas",
         replaced(commas, " FACIES.  : facies code\n", " FACIES.  : facies code\n X.M : x\n") +
             "0,10,5\n1, ,5\n2,30,5\n3,40,5\n",
         "Error: the attribute value is empty", "1, ,5"},
        // A comment follows a blank: "#" written against a value is part of it.
        {"a # against the value", LAS_HEAD + "0 10\n1 20#7\n2 30\n3 40\n", "Error: attribute is not a number",
         "1 20#7"},
        {"a # after a comma", commas + "0,10\n1,20,#7\n2,30\n3,40\n",
         "Error: a row holds 3 values for 2 curves", "1,20,#7"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.las)) << c.name;
        EXPECT_EQ(_core.getMessage(), c.refusal + " in file " + _las + "\n" + c.row) << c.name;
    }
    // The counterparts that must be read: a full row for four curves, then comma rows with blanks
    // around their values.
    ASSERT_TRUE(read(withXY + "1 0 2 10\n1 1 2 20\n1 2 2 30\n1 3 2 40\n")) << _core.getMessage();
    ASSERT_TRUE(read(commas + "0,10\n1, 20\n2 ,30\n3,40\n")) << _core.getMessage();
    // "1, 20" and "2 ,30" give "20/20" and "30/30", so the blanks beside a comma are not part of
    // the value.
    EXPECT_EQ(texts(), (std::vector<std::string>{"10/10", "20/20", "30/30", "40/40"}));
}

// A lower-case name of a standard section gets a message that quotes the line. An unknown name
// such as "~Kurve" is instead reported as the absence of the section it should have been.
TEST_F(LasWellFileTest, SectionsNamedInLowerCaseAreRefusedInWords) {
    const std::string why =
        " is in lower case (LAS sections are ~V, ~W, ~C, ~P, ~O and ~A, in capitals) in file ";
    const std::string rows = "0 10\n1 20\n2 30\n3 40\n";
    struct Case {
        std::string las;
        std::string line;  // the section line the refusal names
    };
    // Covers the six standard letters, for a one-letter name and for a whole word. The optional
    // sections ~P and ~O are refused in lower case as well, although the file could be read
    // without them.
    const Case cases[] = {
        {replaced(LAS_HEAD, "~A  DEPT  FACIES", "~a") + rows, "~a"},
        {replaced(LAS_HEAD, "~A  DEPT  FACIES", "~ascii") + rows, "~ascii"},
        {replaced(LAS_HEAD, "~Well information", "~well information") + rows, "~well information"},
        {replaced(LAS_HEAD, "~Curve information", "~c") + rows, "~c"},
        {replaced(LAS_HEAD, "~Version information", "~version") + rows, "~version"},
        {replaced(LAS_HEAD, "~A", "~parameter\n XWELL.M 1 : x\n YWELL.M 2 : y\n~A") + rows, "~parameter"},
        {replaced(LAS_HEAD, "~A", "~other\n notes\n~A") + rows, "~other"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.las)) << c.line;
        EXPECT_EQ(_core.getMessage(), "Error: the section line " + c.line + why + _las) << c.line;
    }
    // A section of the user's own, by another letter, is no LAS section and is read past.
    EXPECT_TRUE(read(replaced(LAS_HEAD, "~A", "~tops\n TOP1.M 1.5 : a top\n~A") + rows))
        << _core.getMessage();
    // The same rule holds for a plain trajectory, and the message then names the trajectory's
    // path.
    EXPECT_FALSE(read(LAS_HEAD + rows, "MD X Y Z\n~ascii\n0 5 6 100\n10 5 6 90\n"));
    EXPECT_EQ(_core.getMessage(), "Error: the section line ~ascii" + why + _trajectory);
}

// Two empty paths are tried in turn, the LAS file and then the trajectory, and give the same
// message whichever is empty.
TEST_F(LasWellFileTest, BothPathsAreNeeded) {
    for (const auto& [las, trajectory] : {std::pair<std::string, std::string>{"", "t"}, {"l", ""}}) {
        // Calls the reader itself because the fixture's read() writes both files and passes their
        // paths.
        EXPECT_FALSE(_core.readLasWell(las, trajectory));
        EXPECT_EQ(_core.getMessage(), "Cannot import LAS well: facies and trajectory files must be defined");
    }
    // The trajectory "t" is not written by the test either, so the message shows that the LAS file
    // is looked at first.
    EXPECT_FALSE(_core.readLasWell(_dir.file("none.las"), "t"));
    EXPECT_EQ(_core.getMessage(), "Cannot read well file " + _dir.file("none.las"));
}

}  // namespace
}  // namespace ravol
