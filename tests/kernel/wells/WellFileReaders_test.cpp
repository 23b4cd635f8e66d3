// One contract over every well-file reader, and the real LAS files written by other software.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "kernel/wells/WellFileFormat.h"
#include "kernel/wells/WellFileScanner.h"
#include "support/TempDir.h"
#include "support/TextEdits.h"

namespace ravol {
namespace {

using test::replacedAll;

// Facies 2 lies at depth 1 and facies 8 at depth 3, and depth 3 below Z_TOP=10 is Z 7, the
// Z_BOTTOM. The tests damage the text by substring, so pieces such as "=1\n" and "COLUMN=1" have
// to stay in it.
const std::string KEYWORD_WELL =
    "X_WELL=1\nY_WELL=2\nZ_BOTTOM=7\nZ_TOP=10\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\nAGE_COLUMN=3\n~Ascii\n2 1 "
    "4\n8 3 5\n";
// STRT, STOP and STEP agree with the three rows at depths 0, 1 and 2; a change to one needs the
// others changed too.
const std::string LAS_WELL =
    "~Version\n WRAP. NO : one line\n~Well\n STRT.M 0 : s\n STOP.M 2 : s\n STEP.M 1 : s\n NULL. -999.25 : n\n"
    " WELL.  W-1 : w\n~Curve\n DEPT.M : d\n GR.API : g\n~A\n0 50\n1 60\n2 70\n";
// MD 0 to 10 covers the LAS depths 0 to 2.
const std::string TRAJECTORY = "MD X Y Z\n~A\n0 0 0 100\n10 0 0 90\n";

/// A reader under contract: true when it read the text as the file at `path`; `message` says why not.
using Reader = std::function<bool(const std::string& path, std::string& message)>;

// The text in `valid` must be one that `read` accepts, because the tests damage copies of it and
// blame the damage for a refusal.
struct ReaderRow {
    std::string name;
    std::string valid;
    Reader read;
};

// Two readers need a second, valid file, which is written into `dir` here. Their lambdas capture
// its path by value because they outlive this function, and `dir` must in turn outlive the
// returned rows. A test must not write to these two names itself.
std::vector<ReaderRow> readers(const test::TempDir& dir) {
    const std::string las = dir.write("good.las", LAS_WELL);
    const std::string trajectory = dir.write("good_trajectory.txt", TRAJECTORY);
    return {
        {"keyword well file", KEYWORD_WELL,
         [](const std::string& path, std::string& message) {
             // A new Core per call keeps samples and messages of an earlier read out of the
             // result.
             Core core("W", nullptr);
             const bool read = core.readWellFile(path);
             message = core.getMessage();
             return read;
         }},
        {"LAS file", LAS_WELL,
         [trajectory](const std::string& path, std::string& message) {
             Core core("W", nullptr);
             const bool read = core.readLasWell(path, trajectory);
             message = core.getMessage();
             return read;
         }},
        {"trajectory file", TRAJECTORY,
         [las](const std::string& path, std::string& message) {
             // Roles are swapped against the row above: the LAS file is the valid one and the text
             // under test is the trajectory.
             Core core("W", nullptr);
             const bool read = core.readLasWell(las, path);
             message = core.getMessage();
             return read;
         }},
        {"class scan", KEYWORD_WELL,
         [](const std::string& path, std::string& message) {
             InDataFile file(path);
             // A scan reports through the class list, so the message is taken from there and not
             // from a Core.
             UserClassList target;
             const bool read = WellFileScanner::scan(file, target, FaciesColorMap());
             message = target.getMessage();
             return read;
         }},
    };
}

// Some damaged texts may still be readable, so the contract is only that a read succeeds or leaves
// a message.
TEST(WellFileReadersContract, BadInputFailsWithAMessage) {
    test::TempDir dir;
    for (const ReaderRow& reader : readers(dir)) {
        std::string message;
        // The undamaged text has to pass first, or a refusal below would prove nothing.
        ASSERT_TRUE(reader.read(dir.write("valid.txt", reader.valid), message))
            << reader.name << ": " << message;
        // All replacements run on all texts, though some match only one kind. The integers
        // 2147483647 and -2147483648 are the ends of the 32-bit range, and twenty nines exceed 64
        // bits. STRT -1e308 with STOP 1e308 gives a span of 2e308, beyond the largest double of
        // about 1.8e308. The binary row passes its length, 8, because its first byte is NUL.
        const std::string cases[] = {
            "",
            "\n\n\n",
            reader.valid.substr(0, reader.valid.size() / 2),
            reader.valid.substr(0, reader.valid.find("~A")),
            // Crafted column numbers and counts.
            replacedAll(reader.valid, "=1\n", "=2147483647\n"),
            replacedAll(reader.valid, "=2\n", "=-2147483648\n"),
            replacedAll(reader.valid, "COLUMN=1", "COLUMN=99999999999999999999"),
            replacedAll(reader.valid, " 1 ", " 1e308 "),
            replacedAll(replacedAll(reader.valid, "STRT.M 0", "STRT.M -1e308"), "STOP.M 2", "STOP.M 1e308"),
            // Non-numbers where numbers belong.
            replacedAll(reader.valid, "0 ", "nan "),
            replacedAll(reader.valid, "1", "x"),
            replacedAll(reader.valid, "2", "inf"),
            std::string("\0\0\xff\xfe~A\n\0", 8),
        };
        for (const std::string& content : cases) {
            const bool read = reader.read(dir.write("bad.txt", content), message);
            // A replacement that found nothing, such as COLUMN=1 in a trajectory, leaves the valid
            // text, which was read above.
            if (content == reader.valid) continue;
            EXPECT_TRUE(read || !message.empty()) << reader.name << " on:\n" << content;
        }
        // Here there is nothing to read, so failure itself is required.
        EXPECT_FALSE(reader.read(dir.file("missing.txt"), message)) << reader.name;
        EXPECT_FALSE(reader.read(dir.path().string(), message)) << reader.name;
    }
}

TEST(WellFileReadersContract, AnOverlongLineIsRefusedByName) {
    test::TempDir dir;
    // One character over the limit, not counting the line end.
    const std::string endless = std::string(MAX_LINE_LENGTH + 1, '9') + "\n";
    for (const ReaderRow& reader : readers(dir)) {
        const std::string& valid = reader.valid;
        const size_t rows = valid.find("~A");
        // Skips the end of the ~A line, then the end of the first row. In TRAJECTORY, ~A starts at
        // 9, its line ends at 11 and the first row ends at 21, so the second row starts at 22.
        const size_t secondRow = valid.find('\n', valid.find('\n', rows) + 1) + 1;
        // The long line stands alone, in the header and between two rows, so each stage of reading
        // has to enforce the limit.
        const std::string contents[] = {
            endless,
            valid.substr(0, rows) + endless + valid.substr(rows),
            valid.substr(0, secondRow) + endless + valid.substr(secondRow),
        };
        for (const std::string& content : contents) {
            const std::string path = dir.write("long.txt", content);
            std::string message;
            EXPECT_FALSE(reader.read(path, message)) << reader.name;
            // An exact match rules out a parse error that merely happens to stop at the same line.
            EXPECT_EQ(message, lineTooLongMessage(path)) << reader.name;
        }
    }
}

TEST(WellFileReadersContract, RealLasFilesEndInACoreOrTheirMessage) {
    // LAS files written by other programs (see the folder's README and licence).
    const std::filesystem::path folder = std::filesystem::path(RAVOL_TEST_DATA_DIR) / "las";
    const std::string trajectory = std::string(RAVOL_TEST_DATA_DIR) + "/wells/vertical_trajectory.txt";
    struct Case {
        std::string file;
        WellFileFormat format;
        std::string name;
        std::string message;  // from reading a LAS file; the path follows
        std::string reason;   // why it is of no known format
    };
    // Five of the six files are recognised as LAS and still refused by the reader, for wrapped
    // lines or decreasing depths. Format and message are therefore separate expectations.
    const Case cases[] = {
        {"1001178549.las", WELL_FILE_LAS, "1-28", "Error: WRAP must be NO in file ", ""},
        {"barebones.las", WELL_FILE_UNKNOWN, "??", "",
         "no X_WELL key (well file) and no ~Version, ~Well section (LAS file)"},
        {"sample_2.0.las", WELL_FILE_LAS, "AAAAA_2",
         "Error: decreasing depths (STRT > STOP) are not read in file ", ""},
        {"sample_2.0_minimal.las", WELL_FILE_LAS, "ANY",
         "Error: decreasing depths (STRT > STOP) are not read in file ", ""},
        {"sample_2.0_tab_dlm.las", WELL_FILE_LAS, "AAAAA_2",
         "Error: decreasing depths (STRT > STOP) are not read in file ", ""},
        {"sample_2.0_wrapped.las", WELL_FILE_LAS, "ANY", "Error: WRAP must be NO in file ", ""},
    };
    size_t listed = 0;
    // Each comparison adds 0 or 1, so a .las file put in the folder without a row in the table
    // fails the count.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        listed += entry.path().extension() == ".las";
    EXPECT_EQ(listed, std::size(cases)) << "a LAS file of the folder has no row here";
    for (const Case& c : cases) {
        const std::string path = (folder / c.file).string();
        EXPECT_EQ(detectWellFileFormat(path), c.format) << c.file;
        std::string name;
        // In this table a name is found just where the format is LAS.
        EXPECT_EQ(readWellName(path, "default", name), c.format == WELL_FILE_LAS) << c.file;
        EXPECT_EQ(name, c.name) << c.file;
        Core core("W", nullptr);
        // A reader's message ends with the path, while the unknown-format message has it in the
        // middle.
        const std::string expected = c.format == WELL_FILE_LAS
                                         ? c.message + path
                                         : "Unknown well file format in file " + path + ": " + c.reason;
        EXPECT_FALSE(core.readFromFile(path, trajectory)) << c.file;
        EXPECT_EQ(core.getMessage(), expected) << c.file;
        // The LAS reader alone says what the format detection says.
        EXPECT_FALSE(core.readLasWell(path, trajectory)) << c.file;
        EXPECT_EQ(core.getMessage(), expected) << c.file;
        // Checked after two failed reads into the same Core: neither may leave samples behind.
        EXPECT_TRUE(core.samples().empty()) << c.file;
    }
}

}  // namespace
}  // namespace ravol
