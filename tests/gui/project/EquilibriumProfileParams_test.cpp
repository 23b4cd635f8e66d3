/*
 * Checks the equilibrium profile record: an initial elevation, a process that says when the
 * elevation changes, and a distribution for the size of the change. The journal holds them in that
 * order and writes just the values that the chosen kinds use, whereas the kernel receives every
 * value. Reading stops at the first failure, and what was read before it stays in the record.
 */
#include "gui/project/EquilibriumProfileParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using EquilibriumProfileParamsTest = test::ProjectTest;

EquilibriumProfileParams profile() {
    EquilibriumProfileParams group;
    group.initialElevation = -12.3456789;
    // Kind 1 is periodic with a period of 50. The mean period of 60 belongs to another kind, so it
    // reaches the kernel but not the journal.
    group.changes = {1, 50, 60};
    // Kind 2 is normal, so -0.5 and 0.25 are the values the journal shows. The others differ from
    // them, which would expose a value taken from the wrong field.
    group.variation = {2, 0.1, 0.07, 0.13, -0.5, 0.25, 0.1, 0.03};
    return group;
}

TEST_F(EquilibriumProfileParamsTest, WritesTheElevationThenTheChangesAndTheVariation) {
    profile().writeJournal(writer());
    EXPECT_EQ(
        written(),
        "    -12.3456789 # Equilibrium Profile / Initial Elevation\n"
        "       periodic # Equilibrium Profile / Frequency / Frequency\n"
        "50              # Equilibrium Profile / Frequency / Period\n"
        "normal          # Equilibrium Profile / Intensity / Distribution type\n"
        "-0.5            # Equilibrium Profile / Intensity / Normal distribution / Mean value\n"
        "0.25            # Equilibrium Profile / Intensity / Normal distribution / Standard deviation\n");
}

TEST_F(EquilibriumProfileParamsTest, ReadsItsOwnOutputBackInTheStaticPartAndInASequence) {
    EquilibriumProfileParams never = profile();
    // "never" has no value line after its word, the shortest form of the changes; with it goes
    // kind 3, the lognormal distribution.
    never.changes = {0, 1, 1};
    never.variation.kind = 3;
    for (const EquilibriumProfileParams& group : {profile(), never}) {
        group.writeJournal(writer());
        // Appends the same section to the journal begun above, as a sequence does. The second read
        // can succeed only if the first one stopped exactly at the end of its section.
        group.writeJournal(_writer);
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            EquilibriumProfileParams read;
            EXPECT_FALSE(read.readJournal(in));
            EXPECT_TRUE(test::sameAsWritten(read.initialElevation, group.initialElevation));
            test::expectSameProcess(read.changes, group.changes);
            test::expectSameDistribution(read.variation, group.variation);
        }
    }
}

TEST_F(EquilibriumProfileParamsTest, StopsAtTheFirstFailureAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        double elevation;  // from 5
        int32_t kind;      // of the changes, from 2
        double constant;   // from 9
        std::vector<std::string> errors;
    };
    const std::string distribution = "Unknown distribution option in input journal";
    // Each failing case shows how far the read came. A bad elevation leaves all three targets as
    // they were and logs nothing. "Gaussian" is met after the changes were read, so their kind is
    // already 0 while the constant stays 9. A journal that ends before the distribution word is
    // reported like an unknown word.
    const std::vector<Case> cases = {
        {"Constant", "12\nnever\nconstant\n0.5\n", false, 12.0, 0, 0.5, {}},
        {"KeptElevation", "  * # kept\nnever\nconstant\n0.5\n", false, 5.0, 0, 0.5, {}},
        // The bad value is refused at once, its target kept.
        {"BadElevation", "high\nnever\nconstant\n0.5\n", true, 5.0, 2, 9.0, {}},
        {"UnknownKind", "12\nnever\nGaussian\n0.5\n", true, 12.0, 0, 9.0, {distribution}},
        {"EndsAfterTheChanges", "12\nnever\n", true, 12.0, 0, 9.0, {distribution}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        EquilibriumProfileParams read;
        read.initialElevation = 5.0;
        read.changes.kind = 2;
        read.variation.constant = 9.0;
        EXPECT_EQ(read.readJournal(readerOn(c.journal)), c.fails);
        EXPECT_EQ(read.initialElevation, c.elevation);
        EXPECT_EQ(read.changes.kind, c.kind);
        EXPECT_EQ(read.variation.constant, c.constant);
        EXPECT_EQ(_sink.logged(test::ERROR), c.errors);
    }
}

TEST_F(EquilibriumProfileParamsTest, AppliesEveryValueWhateverTheKinds) {
    EquilibriumProfileParams group = profile();
    // The kind is constant, yet the uniform maximum of 3 and the lognormal mean of 6 must arrive
    // as well, so that switching kind later does not lose them.
    group.variation = {0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
    EXPECT_FALSE(group.applyToKernel(true));
    EXPECT_EQ(parameters().getDouble(kw::AG_EP_INIT_ELEV), -12.3456789);
    EXPECT_EQ(parameters().getInt(kw::AG_EP_FREQ), 1);
    EXPECT_EQ(parameters().getInt(kw::AG_EP_PERIOD), 50);
    EXPECT_EQ(parameters().getInt(kw::AG_EP_POISSON), 60);
    EXPECT_EQ(parameters().getInt(kw::AG_EP_DIST), 0);
    EXPECT_EQ(parameters().getDouble(kw::AG_EP_MAX), 3.0);
    EXPECT_EQ(parameters().getDouble(kw::AG_EP_LOGNORM_MEAN), 6.0);
    // Starts from default values, so the mean period of 60 and both deviations can only have come
    // from the kernel, although neither kind in use needs them.
    EquilibriumProfileParams back;
    back.fromKernel();
    EXPECT_EQ(back.initialElevation, -12.3456789);
    EXPECT_EQ(back.changes.meanPeriod, 60);
    EXPECT_EQ(back.variation.stdev, 5.0);
    EXPECT_EQ(back.variation.logStdev, 7.0);
}

}  // namespace
}  // namespace ravol
