#include "gui/project/TimeProcessJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"

namespace ravol {
namespace {

using TimeProcessJournal = test::ProjectTest;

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
    writer.close();
    return test::TempDir::read(writer.fileName());
}

TEST_F(TimeProcessJournal, WritesTheKindWordAndThePeriodOfItsKindOnly) {
    struct Case {
        TimeProcessParams process;
        std::string lines;
    };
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
        out.writeInt("Next item", 99);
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

TEST_F(TimeProcessJournal, RefusesUnknownWordsAndPeriodsOutOfRange) {
    struct Case {
        const char* journal;
        bool fails;
        TimeProcessParams read;  // from {1, 10, 20}
        bool unknownWord;
    };
    const std::vector<Case> cases = {
        {"Periodic # f\n50 # p\n", true, {1, 10, 20}, true},
        {"* # f\n50 # p\n", true, {1, 10, 20}, true},
        {"", true, {1, 10, 20}, true},
        {"poisson # f\n* # p\n", false, {2, 10, 20}, false},
        {"periodic # f\n0 # p\n", false, {1, 0, 20}, false},
        {"periodic # f\n3000000000 # p\n", true, {1, 10, 20}, false},
        {"poisson # f\n-1 # p\n", true, {2, 10, 20}, false},
        {"never # f\n", false, {0, 10, 20}, false},
    };
    for (const Case& c : cases) {
        _sink.clear();
        TimeProcessParams read{1, 10, 20};
        EXPECT_EQ(readJournal(readerOn(c.journal), read), c.fails) << c.journal;
        EXPECT_TRUE(read == c.read) << c.journal;
        const std::vector<test::Logged> expected = {
            {test::ERROR, "Unknown time process option in input journal"}};
        EXPECT_EQ(_sink.logged(), c.unknownWord ? expected : std::vector<test::Logged>{}) << c.journal;
    }
}

}  // namespace
}  // namespace ravol
