/*
 * Checks the two free functions that put a time process into a journal and take it out again. A
 * process is a kind word, followed by one period line when the kind is periodic or poisson. As the
 * line count depends on the kind, the tests look at the exact text, at the position of the reader
 * after the group, and at what a failed read leaves in the record.
 */
#include "gui/project/TimeProcessJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"

namespace ravol {
namespace {

using TimeProcessJournal = test::ProjectTest;

// It sits in an unnamed namespace, where the lookup made inside EXPECT_EQ would not find it, so
// the tests write EXPECT_TRUE(a == b) instead.
bool operator==(const TimeProcessParams& a, const TimeProcessParams& b) {
    return a.kind == b.kind && a.period == b.period && a.meanPeriod == b.meanPeriod;
}

/// Written by a fresh writer inside "Aggradation" / "Frequency", as the aggradation group does.
std::string writtenInFrequency(JournalWriter& writer, const TimeProcessParams& process) {
    writer.beginSection("Aggradation");
    writer.beginSection("Frequency");
    writeJournal(writer, process);
    writer.endSection();
    writer.endSection();
    // The journal is closed before the file is read, so that no text is still held back by the
    // writer.
    writer.close();
    return test::TempDir::read(writer.fileName());
}

TEST_F(TimeProcessJournal, WritesTheKindWordAndThePeriodOfItsKindOnly) {
    struct Case {
        TimeProcessParams process;
        std::string lines;
    };
    // Kind 1 writes `period` and kind 2 writes `meanPeriod`, both under the label "Period": {2,
    // 50, 200} gives 200 and the 50 is lost. An unknown kind such as 7 is written as "never",
    // without a period.
    const std::vector<Case> cases = {
        {{0, 50, 60}, "          never # Aggradation / Frequency / Frequency\n"},
        {{1, 50, 60},
         "       periodic # Aggradation / Frequency / Frequency\n"
         "50              # Aggradation / Frequency / Period\n"},
        {{2, 50, 200},
         "        poisson # Aggradation / Frequency / Frequency\n"
         "200             # Aggradation / Frequency / Period\n"},
        {{7, 50, 60}, "          never # Aggradation / Frequency / Frequency\n"},
    };
    for (const Case& c : cases) {
        // Each kind gets its own file, so no case can read the text of another.
        JournalWriter writer(_dir.file("kind" + std::to_string(c.process.kind) + ".txt"));
        ASSERT_FALSE(writer.open());
        EXPECT_EQ(writtenInFrequency(writer, c.process), c.lines) << "kind " << c.process.kind;
    }
}

TEST_F(TimeProcessJournal, ReadsItsOwnOutputBackAndStopsAtItsLastLine) {
    for (const TimeProcessParams& process :
         {TimeProcessParams{0, 1, 2}, TimeProcessParams{1, 0, 2}, TimeProcessParams{1, 50, 2},
          TimeProcessParams{2, 1, 2147483647}}) {
        JournalWriter& out = writer();
        writeJournal(out, process);
        // This item shows where the read stops. For kind 0, which has a single line, a reader that
        // looked for a period would swallow the 99.
        out.writeInt("Next item", 99);
        // The period that is not written keeps this starting value. For {1, 50, 2} the 50 comes
        // from the journal and the 2 from here, which is why the processes above hold 1 or 2 in
        // their unused period.
        TimeProcessParams read{0, 1, 2};
        JournalReader& in = reader();
        EXPECT_FALSE(readJournal(in, read));
        EXPECT_TRUE(read == process) << "kind " << process.kind << ", period " << process.period;
        int32_t next = 0;
        EXPECT_FALSE(in.readInt(next));
        EXPECT_EQ(next, 99);
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(TimeProcessJournal, RefusesUnknownWordsAndPeriodsOutOfRangeSayingWhy) {
    const std::string UNKNOWN = "Unknown time process option in input journal";
    struct Case {
        const char* journal;
        bool fails;
        TimeProcessParams read;  // from {1, 10, 20}
        std::string error;       // "@" stands for the journal; empty when none
    };
    const std::string period = "Refused Aggradation / Frequency / Period on line 2 of @: ";
    // The kind word is case-sensitive and has no keep sign, but the period accepts `*`. A refused
    // word leaves the kind at 1. A refused period comes after the kind has been stored, so
    // "poisson" with -1 fails and yet leaves kind 2 with the old 20. "1e2" is refused although its
    // value is whole, because only plain digits count.
    const std::vector<Case> cases = {
        {"Periodic # f\n50 # p\n", true, {1, 10, 20}, UNKNOWN},
        {"* # f\n50 # p\n", true, {1, 10, 20}, UNKNOWN},
        {"", true, {1, 10, 20}, UNKNOWN},
        {"poisson # f\n* # p\n", false, {2, 10, 20}, ""},
        {"periodic # f\n0 # p\n", false, {1, 0, 20}, ""},
        {"periodic # f\n3000000000 # Aggradation / Frequency / Period\n",
         true,
         {1, 10, 20},
         period + "3000000000 (a whole number from 0 to 2147483647 is needed)"},
        {"poisson # f\n-1 # Aggradation / Frequency / Period\n",
         true,
         {2, 10, 20},
         period + "-1 (a whole number from 0 to 2147483647 is needed)"},
        {"periodic # f\n50.5 # Aggradation / Frequency / Period\n",
         true,
         {1, 10, 20},
         period + "50.5 (a whole number from 0 to 2147483647 is needed)"},
        {"poisson # f\n1e2 # Aggradation / Frequency / Period\n",
         true,
         {2, 10, 20},
         period + "1e2 (a whole number from 0 to 2147483647 is needed)"},
        {"never # f\n", false, {0, 10, 20}, ""},
    };
    for (const Case& c : cases) {
        _sink.clear();
        TimeProcessParams read{1, 10, 20};
        EXPECT_EQ(readJournal(readerOn(c.journal), read), c.fails) << c.journal;
        EXPECT_TRUE(read == c.read) << c.journal;
        std::string error = c.error;
        // The journal lies in the test's own directory, so its path is only known at run time and
        // replaces the "@" here.
        if (const size_t at = error.find('@'); at != std::string::npos)
            error.replace(at, 1, _dir.file("journal.txt"));
        const std::vector<test::Logged> expected = {{test::ERROR, error}};
        EXPECT_EQ(_sink.logged(), error.empty() ? std::vector<test::Logged>{} : expected) << c.journal;
    }
}

}  // namespace
}  // namespace ravol
