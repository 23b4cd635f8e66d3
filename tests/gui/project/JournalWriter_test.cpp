/*
 * Checks the exact text that JournalWriter puts in a journal and its behaviour when closed,
 * reopened or unable to write. Each item becomes one line: the value in a column of 15 characters,
 * then the path of open sections and the label. Values stand on the right of the column until the
 * first integer item and on the left from then on, so the order of calls changes the bytes. The
 * fixture resets and opens a writer in a temporary directory, and written() closes it before
 * reading the file. Calls that can fail return true on failure.
 */
#include "gui/project/JournalWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kernel/foundation/facies/RGBColor.h"
#include "support/CommaLocale.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

/// The journal written by one writer, read back whole.
class JournalWriterTest : public ::testing::Test {
protected:
    // reset() comes first because it works on a closed writer only and leaves an empty file, to
    // which open() then appends. If one of the ASSERTs fails, the body of the test is not run.
    void SetUp() override {
        _writer.setFileName(_dir.file("journal.txt"));
        ASSERT_FALSE(_writer.reset());
        ASSERT_FALSE(_writer.open());
    }
    // Closes the writer first so that the file is complete when read. Items written after this
    // call are lost unless the test opens the writer again.
    std::string written() {
        _writer.close();
        return test::TempDir::read(_dir.file("journal.txt"));
    }

    // Declared before the writer and so destroyed after it: the writer goes while the directory
    // object still exists.
    test::TempDir _dir;
    JournalWriter _writer;
};

/// Every kind of item, before and after the first integer item, and the number forms.
void writeSample(JournalWriter& writer) {
    writer.writeBool("Define a new sequence", true);
    // Comes before any integer item and so lands on the right. The same value is written again
    // after the integer and lands on the left.
    writer.writeDouble("Before any integer", 0.5);
    writer.writeInt("Number of iterations for this sequence", 250);
    writer.beginSection("Mass Balance");
    writer.writeDouble("Intensity coefficient?", 0.5);
    writer.endSection();
    writer.beginSection("Forms");
    writer.writeDouble("Small", 0.000025);
    writer.writeDouble("Unset", 1e30);
    writer.writeDouble("Large", 100000000.0);
    // The extremes of double check that the number form keeps every digit needed and goes beyond
    // the column when it must.
    writer.writeDouble("Largest", std::numeric_limits<double>::max());
    writer.writeDouble("Lowest", std::numeric_limits<double>::lowest());
    writer.writeDouble("Smallest", std::numeric_limits<double>::denorm_min());
    writer.writeInt("Negative", -12);
    writer.writeBool("No", false);
    writer.writeVector("Colour", RGBColor{1.0, 0.5, 0.0});
    writer.endSection();
}

// "true" gets 11 blanks in front to fill 15 characters, while "250" gets 12 behind it and then the
// blank before the sign. The largest double takes 23 characters and pushes its label to the right.
// A colour has two decimals per component, unlike the other numbers.
const std::string SAMPLE =
    "           true # Define a new sequence\n"
    "            0.5 # Before any integer\n"
    "250             # Number of iterations for this sequence\n"
    "0.5             # Mass Balance / Intensity coefficient?\n"
    "2.5e-05         # Forms / Small\n"
    "1e+30           # Forms / Unset\n"
    "1e+08           # Forms / Large\n"
    "1.7976931348623157e+308 # Forms / Largest\n"
    "-1.7976931348623157e+308 # Forms / Lowest\n"
    "5e-324          # Forms / Smallest\n"
    "-12             # Forms / Negative\n"
    "false           # Forms / No\n"
    "1.00 0.50 0.00  # Forms / Colour\n";

TEST_F(JournalWriterTest, WritesEveryKindOfItemInItsColumnWithItsLabelPath) {
    writeSample(_writer);
    EXPECT_EQ(written(), SAMPLE);
}

TEST_F(JournalWriterTest, WritesTheSameBytesUnderACommaDecimalLocale) {
    test::CommaLocale comma;
    // If the locale could not be installed, the comparison would pass without having tested a
    // comma, so the test must fail here.
    ASSERT_TRUE(comma.installed());
    writeSample(_writer);
    EXPECT_EQ(written(), SAMPLE);
}

TEST_F(JournalWriterTest, NeverCutsAValueAndPadsOnlyShorterOnes) {
    // Exactly 15 characters fill the column with no padding. The next value, of 20, goes over it
    // whole, and "my surface.txt", with 14, gets one blank.
    _writer.writeText("Fifteen", "abcdefghijklmno");
    _writer.writeText("Twenty", "abcdefghijklmnopqrst");
    _writer.writeText("Inner blanks", "my surface.txt");
    _writer.writeText("Empty", "");
    // The sign that starts the label is written inside a value as it is, with no quoting.
    _writer.writeText("Comment sign", "a#b");
    _writer.beginSection("A section title longer than the column");
    _writer.writeText("and an item label longer than the column", "v");
    _writer.endSection();
    EXPECT_EQ(written(),
              "abcdefghijklmno # Fifteen\n"
              "abcdefghijklmnopqrst # Twenty\n"
              " my surface.txt # Inner blanks\n"
              "                # Empty\n"
              "            a#b # Comment sign\n"
              "              v # A section title longer than the column / and an item label longer than the "
              "column\n");
}

TEST_F(JournalWriterTest, GivesEmptyLabelsTheirPlaceInThePath) {
    _writer.writeInt("", 1);
    _writer.beginSection("Domain");
    _writer.beginSection("");
    // The empty section and the empty label each keep their separator, which gives "Domain /  / "
    // and not "Domain / ".
    _writer.writeInt("", 2);
    _writer.endSection();
    _writer.endSection();
    _writer.endSection();  // one too many: nothing happens
    _writer.writeInt("After", 3);
    EXPECT_EQ(written(),
              "1               # \n"
              "2               # Domain /  / \n"
              "3               # After\n");
}

TEST_F(JournalWriterTest, KeepsTheLeftAlignmentAcrossCloseAndOpen) {
    _writer.writeText("Right", "a");
    // This integer turns the alignment, and "b" must still be on the left after the writer has
    // been closed and opened again.
    _writer.writeInt("Switch", 1);
    _writer.close();
    ASSERT_FALSE(_writer.open());
    _writer.writeText("Still left", "b");
    EXPECT_EQ(written(),
              "              a # Right\n"
              "1               # Switch\n"
              "b               # Still left\n");
}

TEST_F(JournalWriterTest, ANewWriterGoesOnLeftAlignedAfterTheRecordsOfTheJournal) {
    _writer.writeInt("Seed", 1);
    _writer.close();
    // No reset() here, as that would empty the journal. This writer has written no integer itself,
    // so the left alignment of "true" has to come from the records already in the file.
    JournalWriter later(_dir.file("journal.txt"));
    ASSERT_FALSE(later.open());
    later.writeBool("Define a new sequence", true);
    later.close();
    EXPECT_EQ(test::TempDir::read(_dir.file("journal.txt")),
              "1               # Seed\n"
              "true            # Define a new sequence\n");
}

TEST_F(JournalWriterTest, SetsOnePartOffFromTheNextWithAnEmptyLine) {
    _writer.writeBool("Before", true);
    // Has no effect on the alignment: the item after it is still on the right.
    _writer.writeEmptyLine();
    _writer.writeBool("After", false);
    _writer.close();
    _writer.writeEmptyLine();  // nothing while closed
    EXPECT_EQ(written(),
              "           true # Before\n"
              "\n"
              "          false # After\n");
}

TEST_F(JournalWriterTest, WritesNothingWhileClosedButKeepsTheSections) {
    _writer.close();
    _writer.close();  // closing a closed writer does nothing
    // The section is opened while the writer is closed, yet "Kept" gets it in its path after the
    // opening. The item "Lost" is dropped for good and not held back until then.
    _writer.beginSection("Gone");
    _writer.writeInt("Lost", 1);
    ASSERT_FALSE(_writer.open());
    _writer.writeInt("Kept", 2);
    _writer.endSection();
    _writer.writeInt("Outside", 3);
    EXPECT_EQ(written(),
              "2               # Gone / Kept\n"
              "3               # Outside\n");
    // Dropping an item because the writer is closed does not count as a failure.
    EXPECT_FALSE(_writer.hasFailed());
}

TEST_F(JournalWriterTest, RefusesToOpenOrResetAnOpenWriterAndAppendsAfterReopening) {
    _writer.writeInt("First", 1);
    EXPECT_TRUE(_writer.open());
    EXPECT_TRUE(_writer.isOpen());
    // Had this reset gone through, "First" would be missing from the text below.
    EXPECT_TRUE(_writer.reset());
    _writer.writeInt("Second", 2);
    _writer.close();
    ASSERT_FALSE(_writer.open());
    _writer.writeInt("Third", 3);
    EXPECT_EQ(written(), "1               # First\n2               # Second\n3               # Third\n");
    // Works now because written() has closed the writer, and it empties the file.
    ASSERT_FALSE(_writer.reset());
    EXPECT_EQ(test::TempDir::read(_dir.file("journal.txt")), "");
}

TEST(JournalWriter, FailsOnAFileItCannotCreate) {
    test::TempDir dir;
    // The folder "missing" does not exist, and neither reset() nor open() may create it. No
    // fixture here, as its SetUp needs a file that opens.
    JournalWriter writer(dir.file("missing/journal.txt"));
    EXPECT_TRUE(writer.reset());
    EXPECT_TRUE(writer.open());
    EXPECT_FALSE(writer.isOpen());
}

TEST(JournalWriter, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
    const test::NonRegularFiles files;
    for (const auto& entry : files.entries()) {
        // Both calls are tried on each entry, since either one could harm it: reset() by emptying
        // it, open() by appending to it.
        JournalWriter writer(entry.path);
        EXPECT_TRUE(writer.reset()) << entry.path;
        EXPECT_TRUE(writer.open()) << entry.path;
    }
    EXPECT_TRUE(files.untouched());
}

TEST_F(JournalWriterTest, ReportsALineItCouldNotWriteUntilTheNextOpen) {
    {
        // The first line takes 23 bytes and fits in 64. The second has 100 characters in its value
        // alone and cannot. The inner block ends the limit before the file is written again.
        const test::FileSizeLimit limit(64);
        _writer.writeInt("Fits", 1);
        EXPECT_FALSE(_writer.hasFailed());
        _writer.writeText("Too long", std::string(100, 'x'));
        // Asked before close(), so the writer has to notice the failure at the item itself.
        EXPECT_TRUE(_writer.hasFailed());
        _writer.close();
    }
    // Closing does not clear the failure, so a caller may ask after the whole journal has been
    // written.
    EXPECT_TRUE(_writer.hasFailed());
    ASSERT_FALSE(_writer.reset());
    ASSERT_FALSE(_writer.open());
    EXPECT_FALSE(_writer.hasFailed());
    _writer.writeInt("Fits", 1);
    EXPECT_EQ(written(), "1               # Fits\n");
}

}  // namespace
}  // namespace ravol
