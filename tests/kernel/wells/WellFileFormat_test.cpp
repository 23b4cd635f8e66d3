/*
 * Checks how a well file is recognised from its content, what well name it yields, and how
 * Core::readFromFile picks a reader for it. Two small valid texts, one LAS and one keyword file,
 * are the base; many cases are copies with a part removed, replaced or inserted, written to a
 * temporary directory and read back. Detection and import are checked against each other: a text
 * of unknown format must give a reason, and Core must fail with that same reason after a fixed
 * prefix. The edits search for exact substrings, so a change to a base text can break the cases
 * cut from it.
 */
#include "kernel/wells/WellFileFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/wells/Core.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"
#include "support/TextEdits.h"

namespace ravol {
namespace {

using test::replaced;

// Two rows at depths 0 and 1 carry the FACIES values 5 and 6. The cases cut this text by exact
// spelling, for example the WELL line with its two spaces after the dot.
const std::string LAS =
    "~Version\n WRAP. NO : one line\n~Well\n STRT.M 0 : s\n STOP.M 1 : s\n NULL. -999.25 : n\n"
    " WELL.  W-12 : the well\n~Curve\n DEPT.M : d\n FACIES. : f\n~A\n0 5\n1 6\n";
// In the row "2 1", FACIES_COLUMN=1 makes 2 the facies and DEPTH_COLUMN=2 makes 1 the depth. No
// key holds a well name, so readWellName gives its default for this text.
const std::string KEYWORD =
    "X_WELL=1\nY_WELL=2\nZ_BOTTOM=9\nZ_TOP=10\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n~Ascii\n2 1\n";

// Removes the first occurrence only. If the part does not occur, find returns npos and erase
// throws std::out_of_range, so a case that no longer fits its base text cannot pass on an unedited
// copy.
std::string without(std::string text, const std::string& part) {
    return text.erase(text.find(part), part.size());
}

// LAS needs its version and data sections to be recognised. A keyword file needs an Ascii section
// and an X_WELL line that is not commented out, and that line may even follow the rows.
TEST(WellFileFormatTest, TellsTheFormatFromTheContent) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        WellFileFormat format;
    };
    // A replace of length 0 is an insertion: the 1.2 row puts a VERS line before WRAP. The
    // carriage-return row changes just the first line end, so both kinds occur in one text. The
    // binary row passes its length, 7, because it starts with a NUL and would otherwise be an
    // empty string.
    const Case cases[] = {
        {"LAS", LAS, WELL_FILE_LAS},
        {"LAS with one-letter sections", "~V\n~W\n~C\n~A\n", WELL_FILE_LAS},
        {"LAS opened by a UTF-8 byte-order mark", "\xEF\xBB\xBF" + LAS, WELL_FILE_LAS},
        {"LAS with lone carriage returns", std::string(LAS).replace(LAS.find("\n"), 1, "\r"), WELL_FILE_LAS},
        {"LAS of version 1.2", std::string(LAS).replace(LAS.find(" WRAP"), 0, " VERS. 1.2 : LAS 1.2\n"),
         WELL_FILE_LAS},
        {"LAS without its version section", without(LAS, "~Version\n"), WELL_FILE_UNKNOWN},
        {"LAS without its data section", without(LAS, "~A\n"), WELL_FILE_UNKNOWN},
        {"keyword well file", KEYWORD, WELL_FILE_STANDARD},
        {"keyword well file with X_WELL after the rows", "~Ascii\n2 1\nX_WELL=4\n", WELL_FILE_STANDARD},
        {"keyword well file without Ascii section", without(KEYWORD, "~Ascii\n"), WELL_FILE_UNKNOWN},
        {"X_WELL commented out", "# X_WELL=1\n~Ascii\n", WELL_FILE_UNKNOWN},
        {"empty file", "", WELL_FILE_UNKNOWN},
        {"binary bytes", std::string("\0\x01\xff~A\n\x7f", 7), WELL_FILE_UNKNOWN},
    };
    // LAS texts are also written as f.txt, so the extension cannot be what decides.
    for (const Case& c : cases)
        EXPECT_EQ(detectWellFileFormat(dir.write("f.txt", c.content)), c.format) << c.name;
    // A missing file and a directory give a normal return value, not an exception.
    EXPECT_EQ(detectWellFileFormat(dir.file("missing.txt")), WELL_FILE_UNKNOWN);
    EXPECT_EQ(detectWellFileFormat(dir.path().string()), WELL_FILE_UNKNOWN);
}

TEST(WellFileFormatTest, ReadsTheWellName) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        bool found;
        std::string wellName;
    };
    const Case cases[] = {
        {"keyword well file", KEYWORD, true, "default.txt"},
        {"LAS", LAS, true, "W-12"},
        {"LAS without WELL value", std::string(LAS).replace(LAS.find("W-12"), 4, ""), false, "??"},
        {"LAS without WELL item", without(LAS, " WELL.  W-12 : the well\n"), false, "??"},
        // Only the well section names the well.
        {"LAS with a WELL parameter before its well section",
         replaced(LAS, "~Well", "~Parameter\n WELL. P-1 : pad\n~Well"), true, "W-12"},
        {"LAS with WELL in its other section alone",
         replaced(without(LAS, " WELL.  W-12 : the well\n"), "~Well", "~Other\n WELL. O-1 : o\n~Well"), false,
         "??"},
        {"unknown", "hello\n", false, "??"},
    };
    for (const Case& c : cases) {
        // No case expects this value, so it shows that the name is overwritten even when the call
        // returns false.
        std::string name = "before";
        EXPECT_EQ(readWellName(dir.write("f.txt", c.content), "default.txt", name), c.found) << c.name;
        EXPECT_EQ(name, c.wellName) << c.name;
    }
    std::string name = "before";
    EXPECT_FALSE(readWellName(dir.file("missing.las"), "x", name));
    EXPECT_EQ(name, "??");
}

TEST(WellFileFormatTest, ReadFromFileDispatchesOnTheFormat) {
    test::TempDir dir;
    // The same Core serves all reads of this test, so the checks also show what a new read
    // replaces.
    Core core("W", nullptr);
    ASSERT_TRUE(core.readFromFile(dir.write("w.txt", KEYWORD), "")) << core.getMessage();
    EXPECT_TRUE(core.isStandard());
    EXPECT_EQ(core.samples().size(), 1u);

    const std::string las = dir.write("w.las", LAS);
    // Goes straight down from Z 10 at MD 0 to Z 5 at MD 5, which covers the LAS depths 0 to 1.
    const std::string trajectory = dir.write("t.txt", "MD X Y Z\n~A\n0 0 0 10\n5 0 0 5\n");
    ASSERT_TRUE(core.readFromFile(las, trajectory)) << core.getMessage();
    EXPECT_FALSE(core.isStandard());
    EXPECT_EQ(core.getZ(), 10);
    // Two samples and not three: the LAS rows replace the one from the keyword file.
    ASSERT_EQ(core.samples().size(), 2u);
    EXPECT_EQ(core.samples()[0]._attribute, "5");
    EXPECT_EQ(core.samples()[1]._attribute, "6");

    // An empty trajectory path is refused for LAS, although the keyword file above was read with
    // one.
    EXPECT_FALSE(core.readFromFile(las, ""));
    EXPECT_EQ(core.getMessage(), "Cannot import LAS well: facies and trajectory files must be defined");

    // Any other file leaves the core as it was, and its message says why.
    ASSERT_TRUE(core.readFromFile(las, trajectory));
    const std::string other = dir.write("x.txt", "nothing\n");
    EXPECT_FALSE(core.readFromFile(other, trajectory));
    EXPECT_EQ(core.samples().size(), 2u);
    EXPECT_EQ(core.getMessage(), "Unknown well file format in file " + other + ": no ~A section");
}

// One reason is given per file, so the cases also fix which comes first: an unread version is
// named even when the data or curve section is missing too, and an empty file reports the missing
// ~A, not the missing X_WELL.
TEST(WellFileFormatTest, AnUnknownFileIsRefusedWithWhatWasFound) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        std::string reason;
    };
    // The item follows the dot directly: "V 3.0 : LAS 3" gives "VERS.V 3.0" with the unit V, while
    // a leading space means no unit.
    const auto version = [](const std::string& item) {
        return std::string(LAS).replace(LAS.find(" WRAP"), 0, " VERS." + item + "\n");
    };
    const std::string las3 = version(" 3.0 : LAS 3");
    // All four section lines are lowered, but the expected reason names just the first, ~version.
    const std::string lowerSections = replaced(
        replaced(replaced(replaced(LAS, "~Version", "~version"), "~Well", "~well"), "~Curve", "~curve"),
        "~A\n", "~a\n");
    // The line "~A is a section." gets the letter past the check for ~A, so its reason lists the
    // other things it lacks. The endless line is one character over the limit. The UTF-16 row
    // passes its length, 14, because it contains NUL bytes.
    const Case cases[] = {
        {"LAS 3.0", without(las3, "~A\n0 5\n1 6\n") + "~Log_Data\n0 5\n", "LAS version 3.0 is not read"},
        {"LAS 3.0 with a data section", without(las3, "~Curve\n"), "LAS version 3.0 is not read"},
        {"LAS 3.0 with the sections of 2.0", las3, "LAS version 3.0 is not read"},
        {"LAS 3.0 with a unit before its version", version("V 3.0 : LAS 3"), "LAS version 3.0 is not read"},
        {"LAS 4.0 with the sections of 2.0", version("   4.0 : LAS 4"), "LAS version 4.0 is not read"},
        {"UTF-16", std::string("\xff\xfe~\0V\0\n\0~\0A\0\n\0", 14), "not a text file"},
        {"header only", without(LAS, "~A\n0 5\n1 6\n"), "no ~A section"},
        {"empty", "", "no ~A section"},
        {"text that is no well file", "Dear reader,\n~A is a section.\n",
         "no X_WELL key (well file) and no ~Version, ~Well, ~Curve section (LAS file)"},
        {"LAS without its version section", without(LAS, "~Version\n"),
         "no X_WELL key (well file) and no ~Version section (LAS file)"},
        {"one endless line", std::string(MAX_LINE_LENGTH + 1, 'w'), "line longer than 1048576 characters"},
        {"LAS whose sections are named in lower case", lowerSections,
         "the section line ~version is in lower case (LAS sections are ~V, ~W, ~C, ~P, ~O and ~A, in "
         "capitals)"},
        {"LAS whose data section alone is named in lower case", replaced(LAS, "~A\n", "~ascii data\n"),
         "the section line ~ascii data is in lower case (LAS sections are ~V, ~W, ~C, ~P, ~O and ~A, in "
         "capitals)"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("f.las", c.content);
        EXPECT_EQ(detectWellFileFormat(path), WELL_FILE_UNKNOWN) << c.name;
        EXPECT_EQ(unknownWellFileReason(path), c.reason) << c.name;
        Core core("W", nullptr);
        // The path is given as trajectory too, so that the refusal cannot be the one for an
        // undefined trajectory file.
        EXPECT_FALSE(core.readFromFile(path, path)) << c.name;
        EXPECT_EQ(core.getMessage(), "Unknown well file format in file " + path + ": " + c.reason) << c.name;
    }
}

// In either role the message must be the entry's own refusal, not that of an unknown format.
TEST(WellFileFormatTest, WellOrTrajectoryThatIsNotARegularFileIsRefusedByName) {
    test::TempDir dir;
    const std::string las = dir.write("w.las", LAS);
    const test::NonRegularFiles nonRegular;
    for (const test::NonRegularFiles::Entry& entry : nonRegular.entries()) {
        Core core("W", nullptr);
        EXPECT_FALSE(core.readFromFile(entry.path, "")) << entry.kind;
        EXPECT_EQ(core.getMessage(), entry.refusal());
        // The well file is valid here, so the refusal has to come from the trajectory.
        EXPECT_FALSE(core.readFromFile(las, entry.path)) << entry.kind;
        EXPECT_EQ(core.getMessage(), entry.refusal());
    }
    EXPECT_TRUE(nonRegular.untouched());
}

}  // namespace
}  // namespace ravol
