/*
 * Writes and reads the list of well names kept in wells.txt, a count line followed by one numbered
 * key per name. The round trips go through a temporary folder, while the damaged lists are written
 * there by hand and then read. A read reports failure through its return value and a message in
 * the recording sink, and the caller's vector is replaced rather than extended.
 */
#include "kernel/engine/WellListFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

class WellListFileTest : public ::testing::Test {
protected:
    // Attaching the sink before each test lets the checks see the messages that read sends to the
    // tracer.
    void SetUp() override { sink.attach(tracer); }

    std::string folder() const { return dir.path().string(); }

    test::TempDir dir;
    Tracer tracer;
    test::RecordingSink sink;
};

TEST_F(WellListFileTest, WritesTheCountThenOneKeyPerName) {
    // Names that differ only by case are separate entries, and the order given is the order of the
    // keys.
    ASSERT_TRUE(WellListFile::write(folder(), {"A", "B", "a"}));
    EXPECT_EQ(test::TempDir::read(dir.file("wells.txt")), "NB_WELLS=3\nWELL_1=A\nWELL_2=B\nWELL_3=a\n");
    // Writing again replaces the whole list, so no key of the three earlier names remains.
    ASSERT_TRUE(WellListFile::write(folder(), {}));
    EXPECT_EQ(test::TempDir::read(dir.file("wells.txt")), "NB_WELLS=0\n");
}

TEST_F(WellListFileTest, NamesWithBlanksComeBackWhole) {
    // Ten names reach the two-digit key WELL_10, and "W=2" shows that only the first equals sign
    // of a line separates key from value.
    const std::vector<std::string> saved = {"Well 12 A", "W=2", "x", "y", "z", "t", "u", "v", "w", "W10"};
    ASSERT_TRUE(WellListFile::write(folder(), saved));
    std::vector<std::string> names;
    EXPECT_TRUE(WellListFile::read(folder(), names, tracer));
    EXPECT_EQ(names, saved);
}

TEST_F(WellListFileTest, EmptyListReadsAsNoWell) {
    dir.write("wells.txt", "NB_WELLS=0\r\n");
    // The old entry must disappear even though the list holds no name to put in its place. The
    // carriage return after the count must not spoil the number either.
    std::vector<std::string> names = {"left over"};
    EXPECT_TRUE(WellListFile::read(folder(), names, tracer));
    EXPECT_TRUE(names.empty());
}

// The return value has to be checked before the names are used: after a failure the vector can
// hold the valid start of the list, here two names out of three.
TEST_F(WellListFileTest, MissingNameEndsTheListAfterTheNamesBeforeIt) {
    dir.write("wells.txt", "NB_WELLS=3\nWELL_1=A\nWELL_2=B\n");
    std::vector<std::string> names;
    EXPECT_FALSE(WellListFile::read(folder(), names, tracer));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(WellListFileTest, RefusesListsThatCannotBeTrusted) {
    struct Case {
        std::string content;
        std::string message;
    };
    // The count must lie between 0 and 100, so -1 and 101 are the nearest refused values. The
    // content with embedded zero bytes needs an explicit length of 6, or the string would end at
    // the first zero. In "a\x01-b" the dash ends the hex escape, which would otherwise swallow the
    // b as another digit.
    const Case cases[] = {
        {"", "Error when parsing NB_WELLS in file "},
        {"WELL_1=A\n", "Error when parsing NB_WELLS in file "},
        {"NB_WELLS=abc\n", "Error when parsing NB_WELLS in file "},
        {std::string("\xff\xfeN\0B\0", 6), "Error when parsing NB_WELLS in file "},
        {"NB_WELLS=1\n" + std::string(MAX_LINE_LENGTH + 1, 'W') + "\nWELL_1=A\n",
         "Error: line longer than 1048576 characters in file "},
        {"NB_WELLS=-1\n", "Wrong number of wells -1"},
        {"NB_WELLS=101\n", "Wrong number of wells 101"},
        {"NB_WELLS=2147483647\n", "Wrong number of wells 2147483647"},
        {"NB_WELLS=1\nWELL_1=../outside\n", "Well name ../outside"},
        {"NB_WELLS=1\nWELL_1=a\\b\n", "Well name a\\b"},
        {"NB_WELLS=1\nWELL_1=..\n", "Well name .."},
        {"NB_WELLS=1\nWELL_1=a\x01-b\n", "Well name a\x01-b"},
        {"NB_WELLS=1\nWELL_1=simu\n",
         "Well name 'simu' is refused: its file would replace simu.dat of a saved state"},
        {"NB_WELLS=1\nWELL_1=SIMU\n", "Well name 'SIMU' is refused"},
        {"NB_WELLS=1\nWELL_1=\n", "Error when parsing WELL_1 in file "},
    };
    for (const Case& c : cases) {
        // Without this, a message left by the previous case could satisfy the check of the current
        // one.
        sink.clear();
        dir.write("wells.txt", c.content);
        std::vector<std::string> names;
        EXPECT_FALSE(WellListFile::read(folder(), names, tracer)) << c.message;
        EXPECT_TRUE(names.empty()) << c.message;
        EXPECT_TRUE(sink.contains(c.message)) << c.message;
        EXPECT_TRUE(sink.contains(dir.file("wells.txt"))) << c.message;
    }
}

TEST_F(WellListFileTest, MissingListIsAFailure) {
    std::vector<std::string> names;
    EXPECT_FALSE(WellListFile::read(folder() + "/nowhere", names, tracer));
    EXPECT_TRUE(
        sink.contains("Cannot read well list file " + folder() + "/nowhere/wells.txt: cannot be opened"));
    // Writing does not create the absent folder; it fails as reading does.
    EXPECT_FALSE(WellListFile::write(folder() + "/nowhere", {"A"}));
}

TEST_F(WellListFileTest, WellPathIsInsideTheFolder) {
    EXPECT_EQ(WellListFile::wellPath("dir", "W 1"), "dir/W 1.dat");
}

}  // namespace
}  // namespace ravol
