/*
 * Runs text well files through the reader and writer of Core and checks samples, messages and
 * exact layouts. Reading takes the header keys first, then the rows below the section mark, and
 * finally compares the last sample with the stated bottom. A failure returns false and leaves its
 * reason in the core's message. Writing is compared character by character, and several tests read
 * the result back, since both directions have to agree on column numbers, elevations and rounding.
 * Files live in a temporary folder owned by the fixture.
 */
#include "kernel/wells/WellTextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/wells/Core.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::Logged;
using test::WARNING;

const std::string SEPARATOR = "# " + std::string(69, '=');
// Column numbers count from 1. The depth column gives the distance of a sample's bottom below
// Z_TOP, so rows used with these keys must end at depth 6 to reach Z_BOTTOM.
const std::string VERTICAL_STANDARD_KEYS =
    "X_WELL=100\nY_WELL=200\nZ_BOTTOM=44\nZ_TOP=50\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\nAGE_COLUMN=3\n";

class WellTextFileTest : public ::testing::Test {
protected:
    // The name is the same each time, so a later call in a loop replaces the earlier file. The
    // returned path is needed for the messages, which contain it.
    std::string write(const std::string& content) { return _dir.write("well.txt", content); }

    // One folder per test object, so that files of different tests do not meet.
    test::TempDir _dir;
};

TEST_F(WellTextFileTest, ReadsAVerticalStandardWell) {
    // Head at z 50; bottoms at 48.5 (PB), 46 (OB) and 44 (CL).
    const std::string path = write("# a well\n" + VERTICAL_STANDARD_KEYS +
                                   "~Ascii\n2 1.5 7\n\n# comment among rows\n8 4 9\r\n1 6 12\n");
    // The file carries no name, so the one given here has to survive the reading.
    Core core("kept", nullptr);
    ASSERT_TRUE(core.readWellFile(path)) << core.getMessage();
    EXPECT_EQ(core.getName(), "kept");
    EXPECT_EQ(core.getHead().distance(Point3D(100, 200, 50)), 0.0);
    EXPECT_TRUE(core.isVertical());
    EXPECT_TRUE(core.isStandard());
    const std::vector<CoreSample>& s = core.samples();
    ASSERT_EQ(s.size(), 3u);
    const int codes[] = {2, 8, 1};
    const double bottoms[] = {48.5, 46, 44};
    const double heights[] = {1.5, 2.5, 2};
    const int ages[] = {7, 9, 12};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i]._facies, codes[i]);
        // The file holds just the facies code; the label and the grain are looked up from it.
        EXPECT_EQ(s[i]._label, Facies::info_of_code(codes[i])._abbrev);
        EXPECT_EQ(s[i]._grain, Facies::info_of_code(codes[i])._grain);
        EXPECT_EQ(s[i]._bottom, bottoms[i]);
        EXPECT_DOUBLE_EQ(s[i]._height, heights[i]);
        EXPECT_EQ(s[i]._age, ages[i]);
        // A facies column fills neither the value nor the attribute; both keep their unset state.
        EXPECT_EQ(s[i]._value, UNDEFINED_REAL);
        EXPECT_EQ(s[i]._attribute, "");
    }
    EXPECT_EQ(s[0]._label, "PB");
}

// The path goes from (0, 0, 10) to (0, 0, 8), down to (3, 4, 6) and up again to (3, 4, 7). The
// middle length is the slanted one, from a shift of 3 and 4 and a drop of 2.
TEST_F(WellTextFileTest, ReadsADeviatedWellThatMovesBackUp) {
    const std::string path = write(
        "X_WELL=0\nY_WELL=0\nZ_BOTTOM=7\nZ_TOP=10\nFACIES_COLUMN=1\nXS_BOT=2\nYS_BOT=3\nZS_BOT=4\n~Ascii\n"
        "2 0 0 8\n3 3 4 6\n8 3 4 7\n");
    Core core("W", nullptr);
    ASSERT_TRUE(core.readWellFile(path)) << core.getMessage();
    ASSERT_EQ(core.samples().size(), 3u);
    EXPECT_FALSE(core.isVertical());
    EXPECT_DOUBLE_EQ(core.samples()[1]._length, std::sqrt(25.0 + 4.0));
    // The last sample rises from 6 to 7, yet its height is positive.
    EXPECT_DOUBLE_EQ(core.samples()[2]._height, 1.0);
    EXPECT_EQ(core.samples()[2]._bottomXY.get_abscissa(), 3.0);
    // Without an age column the age is 0.
    EXPECT_EQ(core.samples()[2]._age, 0);
}

TEST_F(WellTextFileTest, AttributeKindsFillTheirOwnSampleFields) {
    struct Case {
        std::string keys;
        std::string field;
        int facies;
        std::string label;
        std::string attribute;
        double value;
    };
    const Case cases[] = {
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=1\n", "3", 3, "SP", "", UNDEFINED_REAL},
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n", "SAND", 0, "??", "SAND",
         UNDEFINED_REAL},
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=0\n", "0.25", 0, "??", "", 0.25},
        // A continuous kind wins over STANDARD_FACIES.
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=1\n", "7", 0, "??", "", 7.0},
        {"FACIES_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=0\n", "0", 0, "UDF", "", UNDEFINED_REAL},
    };
    for (const Case& c : cases) {
        // Depth 1 below the top of 10 meets the bottom of 9, so the single row passes the final
        // bottom check in every case.
        const std::string path = write("X_WELL=1\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\nDEPTH_COLUMN=2\n" + c.keys +
                                       "~Ascii\n" + c.field + " 1\n");
        Core core("W", nullptr);
        ASSERT_TRUE(core.readWellFile(path)) << c.keys << core.getMessage();
        ASSERT_EQ(core.samples().size(), 1u);
        const CoreSample& s = core.samples()[0];
        EXPECT_EQ(s._facies, c.facies) << c.keys;
        EXPECT_EQ(s._label, c.label) << c.keys;
        EXPECT_EQ(s._attribute, c.attribute) << c.keys;
        EXPECT_EQ(s._value, c.value) << c.keys;
        EXPECT_EQ(s._grain, Facies::info_of_code(c.facies)._grain) << c.keys;
        // The core reports standard in each case, also where the file says STANDARD_FACIES=0.
        EXPECT_TRUE(core.isStandard()) << c.keys;
    }
}

// The whole message is compared, with the path in the middle: first the text, then the path, then
// an optional detail that repeats the key and the value as written. A number that overflows a
// double, such as -1e400, is treated like nan and inf.
TEST_F(WellTextFileTest, HeaderFailuresGiveTheirMessage) {
    struct Case {
        std::string content;
        std::string message;
        std::string rest = "";  // what follows the path
    };
    // A valid location and valid elevations, so that the cases using it fail on the column keys
    // that follow.
    const std::string head = "X_WELL=1\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\n";
    // Rules covered here: a facies or an attribute column is required, and an attribute column
    // needs both DISCRETE_ATTRIBUTE and STANDARD_FACIES. XS_BOT calls for YS_BOT and ZS_BOT;
    // without it, DEPTH_COLUMN is needed. Where several keys are missing the first one checked is
    // named, so a file with nothing but the section reports X_WELL.
    const Case cases[] = {
        {"Y_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\n", "Error when parsing X_WELL in file "},
        {"X_WELL=1\nZ_BOTTOM=9\nZ_TOP=10\nFACIES_COLUMN=1\n", "Error when parsing Y_WELL in file "},
        {"X_WELL=1\nY_WELL=2\nZ_BOTTOM=nine\nZ_TOP=10\n", "Error when parsing Z_BOTTOM in file ",
         ": Z_BOTTOM = nine is not a finite number"},
        // A real is the whole value, never its leading characters.
        {"X_WELL=500123,37\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\n", "Error when parsing X_WELL in file ",
         ": X_WELL = 500123,37 is not a finite number"},
        {"X_WELL=1\nY_WELL=2 3\nZ_BOTTOM=9\nZ_TOP=10\n", "Error when parsing Y_WELL in file ",
         ": Y_WELL = 2 3 is not a finite number"},
        {"X_WELL=1\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10m\n", "Error when parsing Z_TOP in file ",
         ": Z_TOP = 10m is not a finite number"},
        {"X_WELL=nan\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\n", "Error when parsing X_WELL in file ",
         ": X_WELL = nan is not a finite number"},
        {"X_WELL=1\nY_WELL=inf\nZ_BOTTOM=9\nZ_TOP=10\n", "Error when parsing Y_WELL in file ",
         ": Y_WELL = inf is not a finite number"},
        {"X_WELL=1\nY_WELL=2\nZ_BOTTOM=-1e400\nZ_TOP=10\n", "Error when parsing Z_BOTTOM in file ",
         ": Z_BOTTOM = -1e400 is not a finite number"},
        {"X_WELL=1\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=\n", "Error when parsing Z_TOP in file "},
        {"X_WELL=1\nY_WELL=2\nZ_BOTTOM=11\nZ_TOP=10\n", "Error: Z_TOP < Z_BOTTOM in file "},
        {head + "DEPTH_COLUMN=2\n~Ascii\n", "Error when parsing ATTRIBUTE_COLUMN keyword in file "},
        {head + "FACIES_COLUMN=1\nXS_BOT=2\nZS_BOT=4\n~Ascii\n",
         "Error when parsing YS_BOT keyword in file "},
        {head + "FACIES_COLUMN=1\nXS_BOT=2\nYS_BOT=3\n~Ascii\n",
         "Error when parsing ZS_BOT keyword in file "},
        {head + "FACIES_COLUMN=1\n~Ascii\n", "Error when parsing DEPTH_COLUMN keyword in file "},
        {head + "ATTRIBUTE_COLUMN=1\nDEPTH_COLUMN=2\nDISCRETE_ATTRIBUTE=1\n~Ascii\n",
         "Error when parsing DISCRETE_ATTRIBUTE or STANDARD_FACIES keyword in file "},
        {head + "ATTRIBUTE_COLUMN=1\nDEPTH_COLUMN=2\nSTANDARD_FACIES=1\n~Ascii\n",
         "Error when parsing DISCRETE_ATTRIBUTE or STANDARD_FACIES keyword in file "},
        // Every key is read before the section is looked for.
        {head + "FACIES_COLUMN=1\nDEPTH_COLUMN=2\n1 1\n",
         "Error when parsing input file. Ascii section was not found in file "},
        {"~Ascii\n1 1\n", "Error when parsing X_WELL in file "},
        // A column written otherwise than as a whole number is not taken as no column.
        {head + "FACIES_COLUMN=1\nDEPTH_COLUMN=2\nAGE_COLUMN=3.0\n~Ascii\n",
         "Error: AGE_COLUMN = 3.0 is not a whole number from -2147483648 to 2147483647 in file "},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.content);
        Core core("W", nullptr);
        EXPECT_FALSE(core.readWellFile(path));
        EXPECT_EQ(core.getMessage(), c.message + path + c.rest) << c.content;
        // A header failure comes before the first row, so no sample may exist.
        EXPECT_TRUE(core.samples().empty());
    }
}

// Each file has one good row followed by a bad one. The bad rows with a readable depth repeat
// depth 1, which would otherwise make them null length rows. They fail nevertheless, so the fields
// are checked before the length.
TEST_F(WellTextFileTest, RowFailuresNameTheFileAndTheRow) {
    struct Case {
        std::string keys;
        std::string row;
        std::string message;
    };
    const std::string facies = "FACIES_COLUMN=1\n";
    // The attribute sits in the third column: the good row has a 0 there, while the bad row ends
    // after two fields and so has an empty attribute.
    const std::string discrete = "ATTRIBUTE_COLUMN=3\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n";
    const std::string continuous = "ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=0\n";
    const Case cases[] = {
        {facies, "14 1", "Error: facies id out of range in file "},
        {facies, "-1 1", "Error: facies id out of range in file "},
        {facies, "PB 1", "Error: facies is not an integer in file "},
        {continuous, "high 1", "Error: value is not a number in file "},
        {discrete, "1 1", "Error: attribute is empty in file "},
        // Left open by the format: unreadable positions and ages fail rather than invent a bottom.
        {facies, "2 deep", "Error: sample position is not a number in file "},
        {facies + "AGE_COLUMN=3\n", "2 1", "Error: age is not a valid number of iterations in file "},
        {facies + "AGE_COLUMN=3\n", "2 1 -4", "Error: age is not a valid number of iterations in file "},
        {facies + "AGE_COLUMN=3\n", "2 1 4294967295",
         "Error: age is not a valid number of iterations in file "},
    };
    for (const Case& c : cases) {
        // The bad row is written with blanks on both sides, but the message is expected to show it
        // without them.
        const std::string path = write("X_WELL=1\nY_WELL=2\nZ_BOTTOM=8\nZ_TOP=10\nDEPTH_COLUMN=2\n" + c.keys +
                                       "~Ascii\n2 1 0\n  " + c.row + "  \n");
        Core core("W", nullptr);
        EXPECT_FALSE(core.readWellFile(path)) << c.row;
        EXPECT_EQ(core.getMessage(), c.message + path + "\n" + c.row) << c.row;
        // The sample read before the failure stays.
        EXPECT_EQ(core.samples().size(), 1u) << c.row;
    }
}

// Depths 0, 3, 3 and 6 give the bottoms 50, 47, 47 and 44. The first row ends at the head and the
// third at the end of the second, so both have no length. The two remaining samples still join up
// and reach the bottom of 44.
TEST_F(WellTextFileTest, NullLengthRowsAreSkippedWithAWarning) {
    const std::string path = write(VERTICAL_STANDARD_KEYS + "~Ascii\n2 0 1\n2 3 1\n8 3 2\n1 6 3\n");
    Tracer tracer;
    test::RecordingSink sink;
    sink.attach(tracer);
    Core core("W", &tracer);
    ASSERT_TRUE(core.readWellFile(path)) << core.getMessage();
    ASSERT_EQ(core.samples().size(), 2u);
    EXPECT_EQ(core.samples()[0]._bottom, 47.0);
    EXPECT_EQ(core.samples()[1]._facies, 1);
    // Comparing the full list also proves that nothing else was logged and that the warnings
    // follow the order of the rows.
    EXPECT_EQ(sink.logged(),
              (std::vector<Logged>{
                  {WARNING, "Core sample with null length is ignored in well file " + path + "\n2 0 1"},
                  {WARNING, "Core sample with null length is ignored in well file " + path + "\n8 3 2"}}));

    // Without a message log the rows are skipped silently.
    Core quiet("W", nullptr);
    EXPECT_TRUE(quiet.readWellFile(path));
}

// The gap allowed between the last sample and Z_BOTTOM is very small: 10 - 4.9999995 misses 5 by
// 0.0000005 and passes, while 10 - 4.999998 misses it by 0.000002 and fails. Where no sample
// remains, because the rows are absent or have no length, the missing deposits are reported
// instead of the bottom.
TEST_F(WellTextFileTest, TheLastSampleMustEndAtTheWellBottom) {
    struct Case {
        std::string zBottom;
        std::string rows;
        std::string message;
    };
    const Case cases[] = {
        {"5", "1 4.9999995\n", ""},
        // Both bottoms show as 5 in six significant digits.
        {"5", "1 4.999998\n",
         "The bottom of the well has not been reached! Well Bottom = 5 Last Sample Bottom = 5 in file "},
        {"2.5", "1 4\n",
         "The bottom of the well has not been reached! Well Bottom = 2.5 Last Sample Bottom = 6 in file "},
        // Equal elevations pass the header but never read vertically.
        {"10", "1 0\n", "Error: no deposits read"},
        {"10", "1 0.5\n",
         "The bottom of the well has not been reached! Well Bottom = 10 Last Sample Bottom = 9.5 in file "},
        {"5", "", "Error: no deposits read"},
    };
    for (const Case& c : cases) {
        // Z_TOP stands before Z_BOTTOM here, the reverse of the other tests, so the order of these
        // keys does not matter.
        const std::string path = write("X_WELL=0\nY_WELL=0\nZ_TOP=10\nZ_BOTTOM=" + c.zBottom +
                                       "\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n~Ascii\n" + c.rows);
        Core core("W", nullptr);
        const bool read = core.readWellFile(path);
        EXPECT_EQ(read, c.message.empty()) << c.rows;
        // This message is the one that carries no path, so it is compared as it stands.
        if (c.message == "Error: no deposits read") {
            EXPECT_EQ(core.getMessage(), c.message);
        } else if (!c.message.empty()) {
            EXPECT_EQ(core.getMessage(), c.message + path);
        }
    }
}

// The sample shifts 5 m sideways at elevation 10. A sample is dropped as null for its length along
// the path and not for its height, so this one is kept with height 0 and length 5.
TEST_F(WellTextFileTest, ADeviatedWellWithEqualElevationsReadsWhenItMovesHorizontally) {
    const std::string path = write(
        "X_WELL=0\nY_WELL=0\nZ_BOTTOM=10\nZ_TOP=10\nFACIES_COLUMN=1\nXS_BOT=2\nYS_BOT=3\nZS_BOT=4\n~Ascii\n"
        "2 5 0 10\n");
    Core core("W", nullptr);
    ASSERT_TRUE(core.readWellFile(path)) << core.getMessage();
    EXPECT_EQ(core.samples()[0]._height, 0.0);
    EXPECT_EQ(core.samples()[0]._length, 5.0);
}

TEST_F(WellTextFileTest, UnreadablePathsFail) {
    Core core("W", nullptr);
    const std::string missing = _dir.file("missing.txt");
    EXPECT_FALSE(core.readWellFile(missing));
    EXPECT_EQ(core.getMessage(), "Cannot read well file " + missing);
    // A folder exists as a path but cannot be read as a file; it gives the same message as a
    // missing one.
    EXPECT_FALSE(core.readWellFile(_dir.path().string()));
    EXPECT_EQ(core.getMessage(), "Cannot read well file " + _dir.path().string());
}

// ---- Writing ----

Core sampleCore(bool standard, bool vertical, int kind = 0) {
    // Builds two samples below a head at (1, 2, 10) with bottoms at 8 and 5.5, hence heights of 2
    // and 2.5 and depths of 2 and 4.5. kind selects what the samples carry besides the facies: 0
    // nothing, 1 an attribute text, 2 a value. The expected layouts below are worked out from
    // these numbers.
    Core core("W", nullptr);
    core.setLocation(Point2D(1, 2));
    core.setZ(10);
    core.setStandard(standard);
    // Moving the second bottom from x = 1 to x = 4 is what makes the core deviated.
    const double x2 = vertical ? 1 : 4;
    // An EXPECT is used because the ASSERT macros return without a value, which a function
    // returning a Core cannot do.
    EXPECT_TRUE(
        core.addSample(2, 1, 2, 8, 3, 9, "PB", kind == 2 ? 0.25 : UNDEFINED_REAL, kind == 1 ? "SAND" : ""));
    EXPECT_TRUE(core.addSample(8, x2, 2, 5.5, 0, 2, "OB", kind == 2 ? 12.5 : UNDEFINED_REAL,
                               kind == 1 ? "SHALE" : ""));
    return core;
}

// The part of the file shared by the layouts. Location, bottom and top are fixed to those of
// sampleCore, so it fits that core and no other position. It stops at "Warning:", after which the
// vertical and deviated forms differ.
std::string intro(const std::string& header) {
    return SEPARATOR + "\n# " + header + "\n# Coordinates, depth and thickness are expressed in meters\n" +
           SEPARATOR +
           "\n# \n# Well Location\nX_WELL=1\nY_WELL=2\n# \n# Bottom elevation\nZ_BOTTOM=5.5\n"
           "# Top elevation\nZ_TOP=10\n# \n# Deposits listed from top to bottom\n# Warning:\n";
}

// A vertical core needs one depth per row. Numbers are right-aligned in their columns, and the age
// and facies label follow because the core is standard.
TEST_F(WellTextFileTest, WritesTheVerticalStandardLayout) {
    Core core = sampleCore(true, true);
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "Well automatically extracted"));
    EXPECT_EQ(test::TempDir::read(path),
              intro("Well automatically extracted") +
                  "#   Depth = bottom sample distance from top of the pillar (Z_TOP)\n"
                  "ATTRIBUTE_COLUMN=1\nDEPTH_COLUMN=2\nHEIGHT_COLUMN=3\nAGE_COLUMN=4\nFACIES_ID=5\n"
                  "# \n# Standard well format:\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=1\n# \n~Ascii\n"
                  "  2       2       2        3   PB \n"
                  "  8     4.5     2.5        0   OB \n");
    // No temporary file with this suffix may remain beside the result after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A deviated core replaces the depth by the three coordinates of the sample bottom, which moves
// the height, age and label columns two places to the right. Reading back proves that the numbers
// in the keys follow that shift.
TEST_F(WellTextFileTest, WritesTheDeviatedStandardLayoutAndReadsItsAgesBack) {
    Core core = sampleCore(true, false);
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "h"));
    EXPECT_EQ(
        test::TempDir::read(path),
        intro("h") +
            "#   [X|Y|Z]_bottom = sample bottom geographical location\n"
            "ATTRIBUTE_COLUMN=1\nXS_BOT=2\nYS_BOT=3\nZS_BOT=4\nHEIGHT_COLUMN=5\nAGE_COLUMN=6\nFACIES_ID=7\n"
            "# \n# Standard well format:\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=1\n# \n~Ascii\n"
            "  2       1       2       8       2        3   PB \n"
            "  8       4       2     5.5     2.5        0   OB \n");
    Core back("W", nullptr);
    ASSERT_TRUE(back.readWellFile(path)) << back.getMessage();
    EXPECT_FALSE(back.isVertical());
    EXPECT_EQ(back.samples()[0]._age, 3);
    EXPECT_EQ(back.samples()[1]._facies, 8);
    EXPECT_EQ(back.samples()[1]._bottomXY.get_abscissa(), 4.0);
}

// A non-standard core leaves out the age and label columns, and its first column holds the
// attribute text or the value. DISCRETE_ATTRIBUTE tells the reader which of the two it is.
TEST_F(WellTextFileTest, WritesTheNonStandardLayouts) {
    const std::string keys =
        "#   Depth = bottom sample distance from top of the pillar (Z_TOP)\n"
        "ATTRIBUTE_COLUMN=1\nDEPTH_COLUMN=2\nHEIGHT_COLUMN=3\n# \n# Non standard well format:\n";
    const std::string path = _dir.file("out.txt");

    Core discrete = sampleCore(false, true, 1);
    ASSERT_TRUE(discrete.writeWellFile(path, "h"));
    EXPECT_EQ(test::TempDir::read(path), intro("h") + keys +
                                             "DISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n# \n~Ascii\n" +
                                             "        SAND       2       2 \n"
                                             "       SHALE     4.5     2.5 \n");
    Core continuous = sampleCore(false, true, 2);
    ASSERT_TRUE(continuous.writeWellFile(path, "h"));
    EXPECT_EQ(test::TempDir::read(path), intro("h") + keys +
                                             "DISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=0\n# \n~Ascii\n" +
                                             "        0.25       2       2 \n"
                                             "        12.5     4.5     2.5 \n");
    // Both read back into the attribute fields they came from.
    Core back("W", nullptr);
    // The path holds the continuous file at this point, as the second write replaced the first.
    ASSERT_TRUE(back.readWellFile(path)) << back.getMessage();
    EXPECT_EQ(back.samples()[1]._value, 12.5);
    ASSERT_TRUE(discrete.writeWellFile(path, "h"));
    // The same core reads again and its second sample is now "SHALE", so a new reading has to drop
    // the samples of the previous one.
    ASSERT_TRUE(back.readWellFile(path)) << back.getMessage();
    EXPECT_EQ(back.samples()[1]._attribute, "SHALE");
}

// The attribute column is 12 characters wide and this text has 18. It has to be written in full,
// with a blank before the next field, or the reader would see cut or joined fields.
TEST_F(WellTextFileTest, AWidthOnlyPads) {
    Core core("W", nullptr);
    core.setZ(20000.123456);
    core.setStandard(false);
    // A single sample from the head down to 0 has a depth equal to its height, hence the number
    // appears twice in the row.
    ASSERT_TRUE(core.addSample(0, 0, 0, 0, 0, 0, "??", UNDEFINED_REAL, "AVERYLONGATTRIBUTE"));
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "h"));
    const std::string text = test::TempDir::read(path);
    EXPECT_NE(text.find("\nAVERYLONGATTRIBUTE 20000.123456 20000.123456 \n"), std::string::npos) << text;
}

// With no sample to give a bottom, the head's elevation serves for both Z_BOTTOM and Z_TOP. The
// header is complete and valid, so reading it back fails later, for want of deposits.
TEST_F(WellTextFileTest, AnEmptyCoreIsWrittenAtItsHeadAndDoesNotReadBack) {
    Core core("W", nullptr);
    core.setLocation(Point2D(1, 2));
    core.setZ(10);
    core.setStandard(false);
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "h"));
    const std::string text = test::TempDir::read(path);
    EXPECT_NE(text.find("Z_BOTTOM=10\n"), std::string::npos);
    EXPECT_NE(text.find("# Non standard well format:\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n# \n~Ascii\n"),
              std::string::npos);
    // Seven characters are the section mark and its line end, so no row follows it.
    EXPECT_EQ(text.substr(text.size() - 7), "~Ascii\n");
    Core back("W", nullptr);
    EXPECT_FALSE(back.readWellFile(path));
    EXPECT_EQ(back.getMessage(), "Error: no deposits read");
}

TEST_F(WellTextFileTest, RoundTripKeepsHeadBottomsCodesAndAges) {
    // Values with many digits come back as written; the depths of bottoms close to the head are
    // differences without rounding, so the bottoms too.
    Core core("W", nullptr);
    core.setLocation(Point2D(0.123456, 7.5));
    // Nine significant digits, more than the six of a default stream, so a shortened number would
    // show in the exact comparisons below. The core is left standard, as the non-standard layout
    // has no age column.
    core.setZ(1234.56789);
    const double bottoms[] = {1233.11111, 1230.00004, 1229.9995};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            core.addSample(i + 1, 0.123456, 7.5, bottoms[i], 10 * (i + 1), 0, "", UNDEFINED_REAL, ""));
    }
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "h"));
    Core back("W", nullptr);
    ASSERT_TRUE(back.readWellFile(path)) << back.getMessage();
    EXPECT_EQ(back.getZ(), core.getZ());
    EXPECT_EQ(back.getLocation().get_abscissa(), 0.123456);
    ASSERT_EQ(back.samples().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Compared exactly: a bottom comes back as the head less the written depth, so the depth
        // must carry enough digits to restore it.
        EXPECT_EQ(back.samples()[i]._bottom, bottoms[i]);
        EXPECT_EQ(back.samples()[i]._facies, static_cast<int>(i + 1));
        EXPECT_EQ(back.samples()[i]._age, static_cast<int>(10 * (i + 1)));
    }
}

TEST_F(WellTextFileTest, TheWrittenBottomKeyIsTheBottomTheReaderFinds) {
    // The reader finds the last bottom as the head less the last depth, which is what the key holds.
    Core core("W", nullptr);
    // The depth is 10.00004 - 5.00006 = 4.99998. Were the head shortened to six digits, 10, the
    // reader would find 5.00002 and refuse the file, as the key says 5.00006.
    core.setZ(10.00004);
    ASSERT_TRUE(core.addSample(2, 0, 0, 5.00006, 0, 0, "PB", UNDEFINED_REAL, ""));
    const std::string path = _dir.file("out.txt");
    ASSERT_TRUE(core.writeWellFile(path, "h"));
    const std::string text = test::TempDir::read(path);
    EXPECT_NE(text.find("Z_BOTTOM=5.00006\n# Top elevation\nZ_TOP=10.00004\n"), std::string::npos) << text;
    Core back("W", nullptr);
    EXPECT_TRUE(back.readWellFile(path)) << back.getMessage();
}

// The core accepts a sample at 12 above its head at 10; the elevations are checked on writing. The
// refusal must come before the existing file is touched, so its old content stays and no temporary
// file appears.
TEST_F(WellTextFileTest, AHeadBelowTheBottomIsRefusedAndKeepsTheOldFile) {
    const std::string path = _dir.write("out.txt", "old content\n");
    Core core("W", nullptr);
    core.setZ(10);
    ASSERT_TRUE(core.addSample(2, 0, 0, 12, 0, 0, "PB", UNDEFINED_REAL, ""));
    EXPECT_FALSE(core.writeWellFile(path, "h"));
    EXPECT_EQ(core.getMessage(),
              "Invalid core elevations: top elevation (10) is lower than bottom elevation (12)");
    EXPECT_EQ(test::TempDir::read(path), "old content\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(WellTextFileTest, AFileThatCannotBeCreatedFails) {
    Core core = sampleCore(true, true);
    // Missing parent folders are not created; the write fails and the message gives the path asked
    // for, without the temporary suffix.
    const std::string path = _dir.file("no/such/folder/out.txt");
    EXPECT_FALSE(core.writeWellFile(path, "h"));
    EXPECT_EQ(core.getMessage(), "Cannot write well file " + path);
    // A folder standing where the file should go.
    std::filesystem::create_directory(_dir.file("folder"));
    // The parent folder is writable here, so it is the target itself that prevents the write. A
    // temporary file started on the way must be gone afterwards.
    EXPECT_FALSE(core.writeWellFile(_dir.file("folder"), "h"));
    EXPECT_EQ(core.getMessage(), "Cannot write well file " + _dir.file("folder"));
    EXPECT_FALSE(std::filesystem::exists(_dir.file("folder.tmp")));
}

}  // namespace
}  // namespace ravol
