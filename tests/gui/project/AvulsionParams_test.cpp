/*
 * Checks the avulsion settings on their way to the journal and back, and to the kernel parameters
 * and back. avulsions() gives the filled record, and expectSame() compares it with the one read
 * from a journal. The no-splay item may be absent from a journal, so the reader has to tell it
 * from the probability that follows by the form of the value alone. readJournal() and
 * applyToKernel() return true on failure.
 */
#include "gui/project/AvulsionParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using AvulsionParamsTest = test::ProjectTest;

AvulsionParams avulsions() {
    AvulsionParams group;
    group.leveeBreachOverbank = true;
    group.noSplay = true;
    // A process is its kind and two periods. The journal gets the period that fits the kind: 280
    // for this periodic process, 470 for the poisson one below.
    group.local = {1, 280, 300};
    group.regional = {2, 400, 470};
    group.csiToCsiiProbability = 0.123456789;
    group.newCsChannelProbability = 0.9;
    return group;
}

void expectSame(const AvulsionParams& read, const AvulsionParams& written) {
    EXPECT_EQ(read.leveeBreachOverbank, written.leveeBreachOverbank);
    EXPECT_EQ(read.noSplay, written.noSplay);
    test::expectSameProcess(read.local, written.local);
    test::expectSameProcess(read.regional, written.regional);
    EXPECT_TRUE(test::sameAsWritten(read.csiToCsiiProbability, written.csiToCsiiProbability));
    EXPECT_TRUE(test::sameAsWritten(read.newCsChannelProbability, written.newCsChannelProbability));
}

TEST_F(AvulsionParamsTest, WritesTheLocalProcessFirstUnderLeveeBreach) {
    avulsions().writeJournal(writer());
    // Words are right-aligned in 15 columns until the first number, 280, switches the output to
    // left alignment for the lines after it.
    EXPECT_EQ(written(),
              "           true # Avulsions / Levee breach during overbank flow\n"
              "       periodic # Avulsions / Levee breach / Frequency\n"
              "280             # Avulsions / Levee breach / Period\n"
              "poisson         # Avulsions / Regional / Frequency\n"
              "470             # Avulsions / Regional / Period\n"
              "true            # Avulsions / No splay at levee breach\n"
              "0.123456789     # Avulsions / Probability CSI to CSII\n"
              "0.9             # Avulsions / Probability CSII to CSIII\n");
}

TEST_F(AvulsionParamsTest, ReadsItsOwnOutputBackInTheStaticPartAndInASequence) {
    // The second record flips both booleans and changes the kind of the local process, so the
    // other branch of each is read back too.
    AvulsionParams other = avulsions();
    other.leveeBreachOverbank = false;
    other.noSplay = false;
    other.local = {0, 1, 1};
    for (const AvulsionParams& group : {avulsions(), other}) {
        group.writeJournal(writer());
        group.writeJournal(_writer);
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            AvulsionParams read;
            EXPECT_FALSE(read.readJournal(in));
            expectSame(read, group);
        }
    }
}

TEST_F(AvulsionParamsTest, ReadsJournalsWithoutTheNoSplayItemAndNeverKeepsABool) {
    // never is not followed by a period, so the next line is already the no-splay item or what
    // stands in its place.
    const std::string processes = "true\nperiodic\n280\nnever\n";
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        bool noSplay;   // from true
        double first;   // from 0.5
        double second;  // from 0.25
        bool levee;     // from false
    };
    // A number in place of the no-splay item is taken as the first probability: 0.3 is used,
    // noSplay stays true and nothing fails. Text that is neither, such as 0.3x, is a failure, and
    // the probabilities keep 0.5 and 0.25. The sign * keeps a probability but is refused for a
    // boolean.
    const std::vector<Case> cases = {
        {"Current", processes + "false\n0.3\n0.8\n", false, false, 0.3, 0.8, true},
        {"WithoutNoSplay", processes + "0.3\n0.8\n99 # next group\n", false, true, 0.3, 0.8, true},
        {"WithoutNoSplayAndAWord", processes + "0.3x\n0.8\n", true, true, 0.5, 0.25, true},
        {"KeepSignInPlaceOfNoSplay", processes + "*\n0.3\n0.8\n", true, true, 0.5, 0.25, true},
        {"KeepSignInPlaceOfTheFirstBool", "  * # kept\nnever\nnever\nfalse\n0.3\n0.8\n", true, true, 0.5,
         0.25, false},
        {"KeptProbabilities", processes + "false\n*\n*\n", false, false, 0.5, 0.25, true},
        {"EndsAfterTheProcesses", processes, true, true, 0.5, 0.25, true},
        {"EndsBeforeTheSecondProbability", processes + "false\n0.3\n", false, false, 0.3, 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvulsionParams read;
        // The journals that hold a readable item say false, so true in the result means the value
        // was kept.
        read.noSplay = true;
        read.csiToCsiiProbability = 0.5;
        read.newCsChannelProbability = 0.25;
        JournalReader& in = readerOn(c.journal);
        EXPECT_EQ(read.readJournal(in), c.fails);
        EXPECT_EQ(read.noSplay, c.noSplay);
        EXPECT_EQ(read.csiToCsiiProbability, c.first);
        EXPECT_EQ(read.newCsChannelProbability, c.second);
        EXPECT_EQ(read.leveeBreachOverbank, c.levee);
        if (std::string(c.name) == "WithoutNoSplay") {
            // The shorter layout must not swallow a value of the next group, so 99 is still there
            // to read.
            int32_t next = 0;
            EXPECT_FALSE(in.readInt(next));
            EXPECT_EQ(next, 99);
        }
    }
}

TEST_F(AvulsionParamsTest, CarriesTheAvulsionsBetweenTheKernelAndTheRecord) {
    EXPECT_FALSE(avulsions().applyToKernel(false));
    EXPECT_TRUE(parameters().getBool(kw::AV_LV_OB));
    EXPECT_TRUE(parameters().getBool(kw::AV_NO_SPLAY));
    EXPECT_EQ(parameters().getInt(kw::AV_LOC_FREQ), 1);
    EXPECT_EQ(parameters().getInt(kw::AV_LOC_PERIOD), 280);
    // The mean period reaches the kernel although a periodic process does not write it to the
    // journal, so 300 comes back in the record below.
    EXPECT_EQ(parameters().getInt(kw::AV_LOC_POISSON), 300);
    EXPECT_EQ(parameters().getInt(kw::AV_REG_FREQ), 2);
    EXPECT_EQ(parameters().getInt(kw::AV_REG_PERIOD), 400);
    EXPECT_EQ(parameters().getInt(kw::AV_REG_POISSON), 470);
    EXPECT_EQ(parameters().getDouble(kw::AV_LOC_PROB1), 0.123456789);
    AvulsionParams back;
    back.fromKernel();
    EXPECT_EQ(back.local.meanPeriod, 300);
    EXPECT_EQ(back.regional.period, 400);
    EXPECT_EQ(back.csiToCsiiProbability, 0.123456789);
    EXPECT_EQ(back.newCsChannelProbability, 0.9);
    EXPECT_TRUE(back.noSplay);
}

}  // namespace
}  // namespace ravol
