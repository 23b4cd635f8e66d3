/*
 * Takes a table through its whole life on disk and compares the file at its name after each step.
 * A table starts with restart, which keeps its lines out of the named file until a close, or with
 * open, which goes on after the lines already there; cutAfter may follow open to drop later
 * iterations. Once in place, a table shows each line as soon as it is written. The other tests
 * provoke trouble, such as a file size limit, links at the name or a missing folder, and check
 * which lines survive, what failure() says and that no temporary stays behind.
 */
#include "kernel/foundation/base/StatisticsTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/PropertyCases.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

// One table object serves every case of a looping test, so each case ends with the table closed
// and the next begins by naming it again.
class StatisticsTableTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("Stats.csv"); }
    // Reads by name and not through the table, so it shows what another reader would find while
    // the table is still open.
    std::string content() const { return test::TempDir::read(path()); }
    /// Closes and opens the table again, as the end of a chunk of a run does.
    void endChunk() {
        // A failed assertion returns from this helper only; the test that called it runs on.
        ASSERT_TRUE(table.close()) << table.failure();
        ASSERT_TRUE(table.open("h")) << table.failure();
    }

    // Declared before the table, so it is destroyed after it: the folder is still there when the
    // table goes.
    test::TempDir dir;
    StatisticsTable table;
};

TEST_F(StatisticsTableTest, ATableOpenedToGoOnStartsWithItsHeaderWhenItHasNoLine) {
    // The casts give the braced list one element type, which a bare nullptr beside a string
    // literal would not. A null entry stands for no file at the name.
    for (const char* before : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(before == nullptr ? "no file" : "an empty file");
        // Removing a name that does not exist is no error, so the same line serves the first round
        // and the later one.
        fs::remove(path());
        if (before != nullptr) dir.write("Stats.csv", before);
        table.rename(path());
        ASSERT_TRUE(table.open("h")) << table.failure();
        ASSERT_TRUE(table.write("1"));
        ASSERT_TRUE(table.close()) << table.failure();
        EXPECT_EQ(content(), "h\n1\n");
    }
}

// The inode number tells the two ways of saving apart: a table copied to a temporary and renamed
// over the old one would get another inode, one appended to keeps its own.
TEST_F(StatisticsTableTest, AfterItsFirstChunkTheTableIsAppendedToInPlace) {
    dir.write("Stats.csv", "previous\n");
    table.rename(path());
    ASSERT_TRUE(table.restart("h"));
    ASSERT_TRUE(table.write("1"));
    EXPECT_EQ(content(), "previous\n") << "a fresh table replaces the older one at its first chunk's end";
    endChunk();
    EXPECT_EQ(content(), "h\n1\n");
    // Taken after the first chunk's end, because that end still replaces the file "previous" stood
    // in.
    struct stat before {};
    ASSERT_EQ(::stat(path().c_str(), &before), 0);
    ASSERT_TRUE(table.write("2"));
    EXPECT_EQ(content(), "h\n1\n2\n") << "each line is in place once written";
    endChunk();
    struct stat after {};
    ASSERT_EQ(::stat(path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the table is not copied at a chunk's end";
    // The second endChunk left the table open with nothing new written; closing it then adds
    // neither a line nor a second header.
    EXPECT_TRUE(table.close());
    EXPECT_EQ(content(), "h\n1\n2\n");
    EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
}

// Both cases reach the same state, an open table in place holding "h" and "1", by different ways,
// and must fail in the same manner from there.
TEST_F(StatisticsTableTest, AWriteFailingInATableInPlaceCutsItBackToItsLastCompleteLine) {
    const struct {
        const char* name;
        bool continued;
    } cases[] = {{"a table started afresh, after its first chunk", false},
                 {"a table opened to go on after its lines", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.rename(path());
        if (c.continued) {
            // Also clears away what the case before left at the name; the table is closed at this
            // point, so it cannot notice.
            dir.write("Stats.csv", "h\n1\n");
            ASSERT_TRUE(table.open("h"));
        } else {
            ASSERT_TRUE(table.restart("h"));
            ASSERT_TRUE(table.write("1"));
            endChunk();
        }
        ASSERT_TRUE(table.write("2"));
        const std::string kept = "h\n1\n2\n";
        {
            // As on a full disk: three bytes of the next line fit, the rest does not.
            test::FileSizeLimit limit(kept.size() + 3);
            // The six kept bytes plus three make a limit of nine, while the whole line with its
            // newline would end at byte 13. The write stops after "123" and has to undo that part.
            EXPECT_FALSE(table.write("123456"));
            EXPECT_EQ(table.failure(), "Cannot write " + path() +
                                           ": the lines from here on are lost and the file ends at its last "
                                           "complete line");
            // Only the first lost line returns false. Later ones return true although they are
            // dropped, so one failure gives one report.
            EXPECT_TRUE(table.write("7")) << "the later lines are lost without a word";
        }
        EXPECT_EQ(content(), kept);
        // The loss lasts until the table is opened again, even when there is room: "8" after the
        // missing lines would hide the gap.
        EXPECT_TRUE(table.write("8")) << "room again";
        EXPECT_TRUE(table.close());
        EXPECT_EQ(content(), kept) << "no line after a lost one";
        // The next chunk goes on after the last complete line.
        ASSERT_TRUE(table.open("h"));
        // Opening again ends the loss, so this line is kept, right after "2".
        ASSERT_TRUE(table.write("9"));
        EXPECT_TRUE(table.close());
        EXPECT_EQ(content(), kept + "9\n");
        EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
    }
}

// Two failures in a row, one in the header and one in a line, with the older file untouched by
// both because a fresh table is not yet at the name.
TEST_F(StatisticsTableTest, AFreshTableThatCannotBeWrittenLeavesTheFileAsItWas) {
    dir.write("Stats.csv", "previous\n");
    table.rename(path());
    {
        // As on a full disk: not even the header fits.
        test::FileSizeLimit limit(4);
        // The header with its newline takes 15 bytes, so restart itself fails at a limit of 4 and
        // leaves the table closed.
        EXPECT_FALSE(table.restart("Time;Iteration"));
        EXPECT_EQ(table.failure(), "Cannot write " + path());
        EXPECT_FALSE(table.isOpen());
    }
    {
        // The header fits, a line of the first chunk does not.
        test::FileSizeLimit limit(20);
        ASSERT_TRUE(table.restart("Time;Iteration"));
        // The header's 15 bytes fit under 20, but the line needs 10 more and would end at byte 25.
        EXPECT_FALSE(table.write("1;2;3;4;5"));
        EXPECT_EQ(table.failure(),
                  "Cannot write " + path() +
                      ": the lines from here on are lost and the file keeps what it held before");
    }
    // With a line lost, close gives up the fresh table instead of putting an incomplete one in
    // place, and reports that with a message of its own.
    EXPECT_FALSE(table.close());
    EXPECT_EQ(table.failure(), "Cannot write " + path());
    EXPECT_EQ(content(), "previous\n");
    EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
}

// A rename of an open table leaves the lines so far under the old name and carries a copy of them
// to the new one, where writing goes on.
TEST_F(StatisticsTableTest, RenamedWhileOpenGoesOnUnderTheNewNameWithEveryLine) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "after its first chunk" : "in its first chunk");
        // The table is closed here, so this only sets the name; in the second round it takes the
        // table back from Renamed.csv.
        table.rename(path());
        ASSERT_TRUE(table.restart("h"));
        ASSERT_TRUE(table.write("1"));
        if (inPlace) endChunk();
        ASSERT_TRUE(table.rename(dir.file("Renamed.csv")));
        EXPECT_TRUE(table.isOpen());
        ASSERT_TRUE(table.write("2"));
        EXPECT_TRUE(table.close());
        // In the first round no chunk has ended, so it is the rename that brings "h" and "1" to
        // the former name. "2" comes later and must be missing here.
        EXPECT_EQ(content(), "h\n1\n") << "the former name keeps the lines written under it";
        // In the second round Renamed.csv still holds the first round's lines; the same three
        // lines again show that it is replaced and not appended to.
        EXPECT_EQ(test::TempDir::read(dir.file("Renamed.csv")), "h\n1\n2\n");
    }
    ASSERT_TRUE(table.open("h"));
    // A rename that fails closes the table, yet the lines under the name it had before stay
    // complete.
    EXPECT_FALSE(table.rename(dir.file("no/such/folder/Stats.csv")));
    EXPECT_EQ(table.failure(), "Cannot create a file beside " + dir.file("no/such/folder/Stats.csv") +
                                   ": No such file or directory");
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(test::TempDir::read(dir.file("Renamed.csv")), "h\n1\n2\n");
}

// Covers three kinds of link, each planted before the table opens and while it is open. In all six
// cases the table must end as a file of its own, with the link's target unchanged.
TEST_F(StatisticsTableTest, LinksAtTheNameAreNeverWrittenThrough) {
    enum class Link { SYMBOLIC, DANGLING, HARD };
    const struct {
        const char* name;
        Link link;
        bool whileOpen;
    } cases[] = {{"a link to a file, before the table opens", Link::SYMBOLIC, false},
                 {"a link to nothing, before the table opens", Link::DANGLING, false},
                 {"a second name of a file, before the table opens", Link::HARD, false},
                 {"a link to a file, while the table is open", Link::SYMBOLIC, true},
                 {"a link to nothing, while the table is open", Link::DANGLING, true},
                 {"a second name of a file, while the table is open", Link::HARD, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir elsewhere;
        const std::string outside = elsewhere.write("outside.csv", "outside\n");
        // The name has to be freed first, since neither kind of link can be created over an
        // existing file. When the table is open, this also takes its own file away from the name.
        const auto plant = [&] {
            fs::remove(path());
            if (c.link == Link::SYMBOLIC) fs::create_symlink(outside, path());
            if (c.link == Link::DANGLING) fs::create_symlink(elsewhere.file("missing.csv"), path());
            if (c.link == Link::HARD) fs::create_hard_link(outside, path());
        };
        table.rename(path());
        ASSERT_TRUE(table.restart("h"));
        // Put in place, so that a link planted while it is open takes the name of a table in place.
        if (c.whileOpen) endChunk();
        if (!c.whileOpen) {
            // Puts the header in place before plant removes it, so what the table goes on after is
            // what the link shows.
            ASSERT_TRUE(table.close());
            plant();
            ASSERT_TRUE(table.open("h")) << table.failure();
        }
        ASSERT_TRUE(table.write("1"));
        // Planted between two lines: "1" went to a file that has since lost its name, and must
        // still be in the result.
        if (c.whileOpen) plant();
        ASSERT_TRUE(table.write("2"));
        EXPECT_TRUE(table.close()) << table.failure();

        // The table goes on after what stood at the name, in a file of its own.
        // A link to nothing shows no line: the table starts with its header.
        const std::string shown = c.whileOpen || c.link == Link::DANGLING ? "h\n" : "outside\n";
        EXPECT_FALSE(fs::is_symlink(path()));
        // A count of one rules out that the name is still a second name of the outside file, which
        // is_symlink cannot tell.
        EXPECT_EQ(fs::hard_link_count(path()), 1u);
        EXPECT_EQ(content(), shown + "1\n2\n");
        EXPECT_EQ(test::TempDir::read(outside), "outside\n");
        // Opening a dangling link for writing would create its target, so the target must still be
        // missing.
        EXPECT_FALSE(fs::exists(elsewhere.file("missing.csv")));
        EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
    }
}

// The cut falls before the first line of a later iteration, not after the last line that fits. In
// the table 10, 20, 30, 20, 30, 40 cut after 20, the second 20 goes as well and only 10 and 20
// stay.
TEST_F(StatisticsTableTest, CutAfterAnIterationTheTableKeepsItsHeaderAndTheLinesUpToIt) {
    const struct {
        const char* name;
        const char* lines;
        uint32_t iteration;
        // Null, like lines, in the one case whose text is built from longLine in the loop.
        const char* kept;
    } cases[] = {
        {"lines of later iterations", "h\n10;a\n20;b\n30;c\n40;d\n", 20, "h\n10;a\n20;b\n"},
        {"blocks of lines of one iteration", "i\n5;1\n5;2\n10;1\n10;2\n15;1\n", 10,
         "i\n5;1\n5;2\n10;1\n10;2\n"},
        {"a table that went on after lines a run replaced", "h\n10\n20\n30\n20\n30\n40\n", 20, "h\n10\n20\n"},
        {"every line later", "h\n30;a\n40;b\n", 20, "h\n"},
        {"an iteration between two lines", "h\n10;a\n20;b\n30;c\n", 25, "h\n10;a\n20;b\n"},
        {"lines as long as several blocks read back", nullptr, 1, nullptr},
    };
    const std::string longLine(9000, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lines =
            c.lines != nullptr ? c.lines : "h\n1;" + longLine + "\n2;" + longLine + "\n";
        const std::string kept = c.kept != nullptr ? c.kept : "h\n1;" + longLine + "\n";
        dir.write("Stats.csv", lines);
        table.rename(path());
        ASSERT_TRUE(table.open("h"));
        ASSERT_TRUE(table.cutAfter(c.iteration)) << table.failure();
        EXPECT_EQ(content(), lines) << "the file keeps its lines until the table is put in place";
        ASSERT_TRUE(table.write("next"));
        // Puts the cut table in place and opens it again, so that "last" is written straight into
        // the file at the name.
        endChunk();
        EXPECT_EQ(content(), kept + "next\n");
        ASSERT_TRUE(table.write("last"));
        EXPECT_TRUE(table.close());
        EXPECT_EQ(content(), kept + "next\nlast\n") << "in place, the table goes on after its lines";
        EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
    }
}

/// A table as runs leave it: lines of rising iterations, one or a few per iteration, some longer than
/// the block read back from its end.
std::string drawnTable(std::mt19937_64& draw) {
    std::string lines = "h\n";
    uint32_t iteration = 0;
    // From 0 to 39 iterations; with 0 the table is its header alone.
    const int count = static_cast<int>(draw() % 40);
    for (int k = 0; k < count; ++k) {
        // A step of at least 1 keeps iterations rising and starts them above 0. The highest
        // possible is 39 * 50 = 1950.
        iteration += 1 + static_cast<uint32_t>(draw() % 50);
        // One to three lines share the iteration, so a cut has to keep or drop such a block as a
        // whole.
        for (uint64_t same = 1 + draw() % 3; same > 0; --same) {
            // About one line in eight is 4000 to 9999 characters wide, the others at most 39 and
            // possibly empty after the separator.
            const size_t width = draw() % 8 == 0 ? 4000 + draw() % 6000 : draw() % 40;
            lines += std::to_string(iteration) + ";" + std::string(width, 'v') + "\n";
        }
    }
    return lines;
}

/// The header and the lines before the first one of an iteration beyond `iteration`.
std::string linesUpTo(const std::string& lines, uint32_t iteration) {
    // Starts after the header, which is kept whatever the iteration. Each line must end with a
    // newline: without one, find gives npos, and adding 1 wraps to 0.
    size_t end = lines.find('\n') + 1;
    while (end < lines.size()) {
        const size_t next = lines.find('\n', end) + 1;
        // Compares the number before the separator. For "30;v" and a cut after 25, 30 is beyond
        // it, so end stays at the start of that line.
        if (std::stoul(lines.substr(end, lines.find(';', end) - end)) > iteration) break;
        end = next;
    }
    return lines.substr(0, end);
}

// Checks cutAfter against linesUpTo, a plain search from the front, on drawn tables.
TEST_F(StatisticsTableTest, EveryTableCutAtAnyIterationKeepsTheLinesUpToItAndGoesOnAfterThem) {
    const test::PropertyCases cases("statistics table cut", 200);
    // One generator feeds all cases, so a case depends on the draws before it: repeating case k
    // means running the earlier ones with the same seed.
    std::mt19937_64 draw(cases.seed);
    for (int k = 0; k < cases.count; ++k) {
        const std::string lines = drawnTable(draw);
        // From 0 to 1199: 0 lies before every line and leaves the header only, while a high value
        // may lie beyond the last line and cut nothing.
        const uint32_t iteration = static_cast<uint32_t>(draw() % 1200);
        SCOPED_TRACE("case " + std::to_string(k) + ", cut after " + std::to_string(iteration));
        dir.write("Stats.csv", lines);
        table.rename(path());
        ASSERT_TRUE(table.open("h"));
        ASSERT_TRUE(table.cutAfter(iteration)) << table.failure();
        ASSERT_TRUE(table.write("next"));
        ASSERT_TRUE(table.close()) << table.failure();
        ASSERT_EQ(content(), linesUpTo(lines, iteration) + "next\n");
    }
}

// With nothing beyond iteration 20 the cut must leave the file itself alone. A line starting with
// a negative number or a word does not count as later either.
TEST_F(StatisticsTableTest, ATableOfNoLaterIterationIsNotRewritten) {
    const char* const tables[] = {"h\n10;a\n20;b\n", "h\n", "h\n10;a\n-3;b\n", "h\nside;a\n"};
    for (const char* lines : tables) {
        SCOPED_TRACE(lines);
        dir.write("Stats.csv", lines);
        struct stat before {};
        ASSERT_EQ(::stat(path().c_str(), &before), 0);
        table.rename(path());
        ASSERT_TRUE(table.open("h"));
        ASSERT_TRUE(table.cutAfter(20)) << table.failure();
        ASSERT_TRUE(table.write("30;c"));
        EXPECT_EQ(content(), std::string(lines) + "30;c\n") << "the line is in place once written";
        EXPECT_TRUE(table.close());
        struct stat after {};
        ASSERT_EQ(::stat(path().c_str(), &after), 0);
        // The same inode as before shows that the table was appended to and not replaced by a
        // copy.
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_TRUE(table.cutAfter(0)) << "a closed table has nothing to cut";
    EXPECT_FALSE(table.isOpen());
}

// The cut writes the kept lines to a temporary first, so a failure there costs the file nothing,
// not even the lines that were to be dropped.
TEST_F(StatisticsTableTest, ACutThatCannotBeWrittenLeavesEveryLineAtTheName) {
    const std::string lines = "Time;Iteration\n10;a\n20;b\n30;c\n";
    dir.write("Stats.csv", lines);
    table.rename(path());
    ASSERT_TRUE(table.open("h"));
    {
        // As on a full disk: the kept lines do not fit in the temporary.
        test::FileSizeLimit limit(8);
        // The header alone takes 15 bytes, so the limit of 8 is passed before any kept line is
        // written. The failed cut also closes the table.
        EXPECT_FALSE(table.cutAfter(10));
    }
    EXPECT_EQ(table.failure(), "Cannot write " + path());
    EXPECT_FALSE(table.isOpen());
    EXPECT_TRUE(table.write("40;d")) << "a closed table takes no line";
    EXPECT_TRUE(table.close());
    EXPECT_EQ(content(), lines);
    EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
}

// The order matters: the table opens on the real file, and only then does the link take the name,
// just before the cut.
TEST_F(StatisticsTableTest, ACutTableReplacesALinkPlantedAtItsNameAndNeverWritesThroughIt) {
    test::TempDir elsewhere;
    const std::string outside = elsewhere.write("outside.csv", "outside\n");
    dir.write("Stats.csv", "h\n10\n20\n");
    table.rename(path());
    ASSERT_TRUE(table.open("h"));
    // Removing the name does not remove the open file, so the cut can still read its lines from
    // there.
    fs::remove(path());
    fs::create_symlink(outside, path());
    ASSERT_TRUE(table.cutAfter(10)) << table.failure();
    ASSERT_TRUE(table.write("20"));
    EXPECT_TRUE(table.close()) << table.failure();
    EXPECT_FALSE(fs::is_symlink(path()));
    // The cut drops the old "20" and the write adds a new one. The text equals the first file's,
    // but had the cut read through the name it would begin with "outside".
    EXPECT_EQ(content(), "h\n10\n20\n");
    EXPECT_EQ(test::TempDir::read(outside), "outside\n");
}

}  // namespace
}  // namespace ravol
