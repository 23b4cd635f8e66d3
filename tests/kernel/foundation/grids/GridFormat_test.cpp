/*
 * Pins how the format of a grid file is recognised from its content, and what read_file does with
 * the answer. Detection gives an undefined format for a file that is absent or unclear, and
 * read_file turns that into an error that says what was found. Fixture files stand for whole
 * grids, while short texts written to a temporary directory fix the rules at their edges.
 */
#include "kernel/foundation/grids/GridFormat.h"

#include <gtest/gtest.h>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/TempDir.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::GRID_FIXTURES;

TEST(GridFormatTest, Names) {
    EXPECT_EQ(grid_format_name(0), "KVX");
    EXPECT_EQ(grid_format_name(1), "GSLIB");
    EXPECT_EQ(grid_format_name(2), "CPS-3");
    EXPECT_EQ(grid_format_name(3), "GRDECL");
    // Codes that are negative or too large still get a name and do not fail.
    EXPECT_EQ(grid_format_name(-1), "UNDEFINED");
    EXPECT_EQ(grid_format_name(-2), "UNDEFINED");
    EXPECT_EQ(grid_format_name(7), "UNDEFINED");
}

TEST(GridFormatTest, DetectsFixtures) {
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "grid3x2.kvx"), GRID_FORMAT_KVX);
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "grid3x2.gslib"), GRID_FORMAT_GSLIB);
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "grid3x2.asc"), GRID_FORMAT_ASCII);
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "grid4x3_v0.cps3"), GRID_FORMAT_CPS3);
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "grid.grdecl"), GRID_FORMAT_GRDECL);
    EXPECT_EQ(GridReal::detect_format(GRID_FIXTURES + "missing.kvx"), GRID_FORMAT_UNDEFINED);
}

TEST(GridFormatTest, DetectsFromContent) {
    struct Case {
        std::string content;
        GridFormat format;
    };
    // Blank and comment lines are skipped, so "-4 3" decides the second case. GSLIB needs a whole
    // number alone on its second line, which "1 2", "1.5" and "2x" are not. Keywords go before
    // numbers: the FSASCI text would otherwise pass for an ASCII grid, as its first line is "1 2".
    const Case cases[] = {
        {"12.5 3.0\n", GRID_FORMAT_ASCII},
        {"# comment\n\n-4 3\n", GRID_FORMAT_ASCII},
        {"title\n1\nname\n3\n", GRID_FORMAT_GSLIB},
        {"title\n1 2\n", GRID_FORMAT_UNDEFINED},
        {"title\nname\n", GRID_FORMAT_UNDEFINED},
        // Numbers are read whole: leading digits make neither a value nor a count.
        {"1e3 2\n", GRID_FORMAT_ASCII},
        {"12,5 3,0\n", GRID_FORMAT_UNDEFINED},
        {"7abc 1\n", GRID_FORMAT_UNDEFINED},
        {"nan 1\n", GRID_FORMAT_UNDEFINED},
        {"title\n1.5\nname\n", GRID_FORMAT_UNDEFINED},
        {"title\n2x\nname\n", GRID_FORMAT_UNDEFINED},
        {"", GRID_FORMAT_UNDEFINED},
        {"1 2\nFSASCI 0 1 COMPUTED 0\n", GRID_FORMAT_CPS3},
        {"SPECGRID\nKVX_DIM 2\n", GRID_FORMAT_KVX},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        EXPECT_EQ(GridReal::detect_format(dir.write("g.txt", c.content)), c.format) << c.content;
    }
}

TEST(GridFormatTest, ReadFileDispatchesAndRefusesGrdecl) {
    GridReal grid;
    const std::string missing = GRID_FIXTURES + "missing.kvx";
    EXPECT_FALSE(grid.read_file(missing));
    EXPECT_EQ(grid.get_last_error(), "Unknown grid format in file " + missing + ": cannot be opened");
    // This format is recognised but has no reader, so its message differs from the one for an
    // unknown file.
    EXPECT_FALSE(grid.read_file(GRID_FIXTURES + "grid.grdecl"));
    EXPECT_EQ(grid.get_last_error(), "GRDECL grid format is not supported while reading files!");
    EXPECT_TRUE(grid.read_file(GRID_FIXTURES + "grid4x3_v0.cps3")) << grid.get_last_error();
    EXPECT_EQ(grid.get_nx(), 4);
    // The same object reads a second file after a first one and two refusals, and its geometry is
    // replaced, with nx going from 4 to 3.
    EXPECT_TRUE(grid.read_file(GRID_FIXTURES + "grid3x2.kvx")) << grid.get_last_error();
    EXPECT_EQ(grid.get_nx(), 3);
}

TEST(GridFormatTest, AnUnknownFileIsRefusedWithWhatWasFound) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        std::string reason;
    };
    // The reason names each mark that was looked for, so a user can see what the file would have
    // needed.
    const std::string noMark =
        "no FSASCI, KVX_DIM or SPECGRID keyword, no number opening the first line (ASCII grid) and no "
        "variable count (a whole number) alone on the second (GSLIB)";
    // The first text holds zero bytes, so its length of 20 is given; without it the string would
    // end at the first zero. The digit 2 is written as a hexadecimal escape because directly after
    // a zero escape it would be read as part of an octal one. The last text is one character over
    // the line limit.
    const Case cases[] = {
        {"UTF-16 KVX", std::string("\xff\xfeK\0V\0X\0_\0D\0I\0M\0 \0\x32\0", 20), "not a text file"},
        {"empty", "", "no line besides blanks and comments"},
        {"comments only", "# KVX_DIM 2\n\n", "no line besides blanks and comments"},
        {"prose", "A grid of the delta.\nIt has 3 columns.\n", noMark},
        {"one endless line", std::string(MAX_LINE_LENGTH + 1, '5'), "line longer than 1048576 characters"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("g.txt", c.content);
        GridReal grid(GridParams(1, 1, 3, 2, 0, 0));
        EXPECT_FALSE(grid.read_file(path)) << c.name;
        EXPECT_EQ(grid.get_last_error(), "Unknown grid format in file " + path + ": " + c.reason) << c.name;
    }
}

}  // namespace
}  // namespace ravol
