/*
 * Checks how a distribution record becomes journal lines and how those lines fill a record again.
 * Writing gives a type word and then the one or two values of that kind, labelled with the path of
 * the sections open at the time. Reading takes the word first, and the word decides how many value
 * lines follow. Read calls return true on failure. The fixture supplies the writer, a reader over
 * what was written, and a sink whose messages the tests compare.
 */
#include "gui/project/DistributionJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"

namespace ravol {
namespace {

using DistributionJournal = test::ProjectTest;

/// Equal to the values written, as the journal keeps them.
void expectSameAsWritten(const DistributionParams& a, const DistributionParams& b) {
    EXPECT_EQ(a.kind, b.kind);
    // All seven values are compared, not just those of the kind, so a read that disturbs a value
    // missing from the journal is noticed too.
    for (double DistributionParams::*value :
         {&DistributionParams::constant, &DistributionParams::min, &DistributionParams::max,
          &DistributionParams::mean, &DistributionParams::stdev, &DistributionParams::logMean,
          &DistributionParams::logStdev}) {
        EXPECT_TRUE(test::sameAsWritten(a.*value, b.*value)) << a.*value << " " << b.*value;
    }
}

// Frames the distribution with one integer on each side and two nested sections. The sections
// supply the "Aggradation / Intensity" part of the labels; the integers reveal a section left open
// or a read that takes too many or too few lines.
void writeInIntensity(JournalWriter& writer, const DistributionParams& distribution) {
    writer.writeInt("Before", 1);
    writer.beginSection("Aggradation");
    writer.beginSection("Intensity");
    writeJournal(writer, distribution);
    writer.endSection();
    writer.endSection();
    writer.writeInt("After", 2);
}

TEST_F(DistributionJournal, WritesTheValuesOfItsKindUnderTheirLabelPaths) {
    struct Case {
        int32_t kind;
        std::string lines;
    };
    // Kind 4 has no type word, so it adds no line at all and the text holds just the two framing
    // integers.
    const std::vector<Case> cases = {
        {0,
         "constant        # Aggradation / Intensity / Distribution type\n"
         "0.1             # Aggradation / Intensity / constant distribution value\n"},
        {1,
         "uniform         # Aggradation / Intensity / Distribution type\n"
         "0.07            # Aggradation / Intensity / Uniform distribution / Minimum value\n"
         "0.13            # Aggradation / Intensity / Uniform distribution / Maximum value\n"},
        {2,
         "normal          # Aggradation / Intensity / Distribution type\n"
         "2               # Aggradation / Intensity / Normal distribution / Mean value\n"
         "0.6             # Aggradation / Intensity / Normal distribution / Standard deviation\n"},
        {3,
         "lognormal       # Aggradation / Intensity / Distribution type\n"
         "1e+30           # Aggradation / Intensity / Lognormal distribution / Mean value\n"
         "2.5e-05         # Aggradation / Intensity / Lognormal distribution / Standard deviation\n"},
        {4, ""},
    };
    for (const Case& c : cases) {
        const DistributionParams distribution{c.kind, 0.1, 0.07, 0.13, 2.0, 0.6, 1e30, 0.000025};
        writeInIntensity(writer(), distribution);
        EXPECT_EQ(written(), "1               # Before\n" + c.lines + "2               # After\n") << c.kind;
    }
}

TEST_F(DistributionJournal, ReadsItsOwnOutputBackAsWritten) {
    for (int32_t kind = 0; kind < 4; ++kind) {
        const DistributionParams distribution{kind, 0.123456789, -1.79769e308, 2.22507e-308,
                                              1e30, 3.5,         987654.321,   0.000025};
        writeInIntensity(writer(), distribution);
        JournalReader& in = reader();
        int32_t item = 0;
        ASSERT_FALSE(in.readInt(item));
        DistributionParams read = distribution;
        // The kind starts out wrong for each pass, since 3 - kind gives 3, 2, 1, 0 for 0, 1, 2, 3.
        // It can match afterwards only if the type word was really read.
        read.kind = 3 - kind;
        EXPECT_FALSE(readJournal(in, read));
        expectSameAsWritten(read, distribution);
        ASSERT_FALSE(in.readInt(item));
        EXPECT_EQ(item, 2) << "kind " << kind << " reads as many lines as it wrote";
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(DistributionJournal, RefusesUnknownWordsAndKeepsTheRecord) {
    struct Case {
        const char* journal;
        bool fails;
        int32_t kind;  // from 2, with the values below
        double first;  // the uniform minimum
        bool unknownWord;
    };
    // Type words are case-sensitive, and "*", which keeps a number as it was, is refused in place
    // of a word. An empty journal gives the same error as an unknown word. Once "uniform" is
    // accepted the kind is already 1, so a bad minimum fails with the new kind but the old minimum
    // of 1.0, and reading stops before 0.6 can replace the maximum of 2.0.
    const std::vector<Case> cases = {
        {"Uniform # t\n0.5 # v\n0.6 # v\n", true, 2, 1.0, true},
        {"* # t\n", true, 2, 1.0, true},
        {"", true, 2, 1.0, true},
        {"uniform # t\nabc # v\n0.6 # v\n", true, 1, 1.0, false},
        {"uniform # t\n0.5abc # v\n0.6 # v\n", true, 1, 1.0, false},
        {"uniform # t\n* # v\n* # v\n", false, 1, 1.0, false},
    };
    for (const Case& c : cases) {
        _sink.clear();
        DistributionParams read{2, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        EXPECT_EQ(readJournal(readerOn(c.journal), read), c.fails) << c.journal;
        EXPECT_EQ(read.kind, c.kind) << c.journal;
        EXPECT_EQ(read.min, c.first) << c.journal;
        EXPECT_EQ(read.max, 2.0) << c.journal;
        const std::vector<test::Logged> expected = {
            {test::ERROR, "Unknown distribution option in input journal"}};
        EXPECT_EQ(_sink.logged(), c.unknownWord ? expected : std::vector<test::Logged>{}) << c.journal;
    }
}

}  // namespace
}  // namespace ravol
