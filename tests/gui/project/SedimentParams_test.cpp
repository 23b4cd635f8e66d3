/*
 * Checks a sediment record on its two routes: out to journal text and back, and into the kernel
 * parameters and back. The journal tests use the fixture's `writer()` followed by `reader()`, or
 * feed hand-written text through `readerOn`. The constructor also draws on the kernel parameters,
 * so it matters whether a record is built before or after they are set.
 */
#include "gui/project/SedimentParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using SedimentParamsTest = test::ProjectTest;

// The first fourteen shares add up to 100 and the last is 100 by itself, which gives the writer
// one-, two- and three-digit values to pad.
SedimentParams sampleSediment() {
    SedimentParams group;
    group.meanConcentration = 0.0123456789;
    group.classPercentages = {0, 1, 2, 3, 4, 8, 17, 25, 22, 8, 5, 3, 2, 0, 100};
    return group;
}

std::vector<int32_t> shares(const SedimentParams& group) {
    return {group.classPercentages.begin(), group.classPercentages.end()};
}

TEST_F(SedimentParamsTest, WritesTheConcentrationAndFifteenClassesInSixteenLines) {
    sampleSediment().writeJournal(writer());
    std::string expected = "   0.0123456789 # Sediment / Global Concentration\n";
    const std::vector<int32_t> classes = shares(sampleSediment());
    for (size_t k = 0; k < classes.size(); ++k) {
        const std::string share = std::to_string(classes[k]);
        // Shares are padded to 15 columns: "8" gets 14 blanks, "100" gets 12. The labels count the
        // classes from 1, hence k + 1.
        expected += share + std::string(15 - share.size(), ' ') +
                    " # Sediment / Sediment volume for class #" + std::to_string(k + 1) + "\n";
    }
    EXPECT_EQ(written(), expected);
}

TEST_F(SedimentParamsTest, ReadsItsOwnOutputBack) {
    sampleSediment().writeJournal(writer());
    SedimentParams read;
    // A true result means failure, here and in `applyToKernel`.
    EXPECT_FALSE(read.readJournal(reader()));
    EXPECT_TRUE(test::sameAsWritten(read.meanConcentration, sampleSediment().meanConcentration));
    EXPECT_EQ(shares(read), shares(sampleSediment()));
}

TEST_F(SedimentParamsTest, StopsAtTheFirstFailedValueAndKeepsTheClassesNotRead) {
    struct Case {
        std::string journal;
        bool fails;
        std::vector<int32_t> firstThree;  // from 7, 7, 7
    };
    // `*` keeps the value already there, even when indented or followed by a remark. In the second
    // case `abc` stops the read, so the 3 after it is not taken and the third class stays 7.
    const std::vector<Case> cases = {
        {"0.5\n1\n2\n3\n", true, {1, 2, 3}},    // ends in the middle of the group
        {"0.5\n1\nabc\n3\n", true, {1, 7, 7}},  // not a whole number: refused at once
        {"0.5\n*\n  * # kept\n3\n", true, {7, 7, 3}},
    };
    for (const Case& c : cases) {
        SedimentParams group;
        group.classPercentages.fill(7);
        EXPECT_EQ(group.readJournal(readerOn(c.journal)), c.fails) << c.journal;
        EXPECT_EQ(group.meanConcentration, 0.5) << c.journal;
        const std::vector<int32_t> read = shares(group);
        EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 3), c.firstThree) << c.journal;
        // No journal here reaches the fifteenth class, so the last one must still hold its
        // starting 7.
        EXPECT_EQ(read.back(), 7) << c.journal;
    }
}

TEST_F(SedimentParamsTest, TakesTheDefaultConcentrationAndTheCurrentClasses) {
    const std::vector<int32_t> current = {0, 2, 3, 6, 10, 24, 29, 22, 2, 0, 0, 0, 0, 1, 1};
    parameters().setSedLoadVol(current);
    // The constructor must pass over this current value in favour of the default, although it does
    // take the current classes.
    parameters().setDouble(kw::SED_LOAD_MEAN, 0.25);
    const SedimentParams group;
    EXPECT_EQ(group.meanConcentration, parameters().getDoubleDefault(kw::SED_LOAD_MEAN));
    EXPECT_EQ(shares(group), current);
}

TEST_F(SedimentParamsTest, CarriesTheLoadBetweenTheKernelAndTheRecord) {
    const SedimentParams group = sampleSediment();
    EXPECT_FALSE(group.applyToKernel(false));
    EXPECT_EQ(parameters().getDouble(kw::SED_LOAD_MEAN), group.meanConcentration);
    EXPECT_EQ(parameters().getSedLoadVol(), shares(group));
    SedimentParams back;
    back.fromKernel();
    EXPECT_EQ(back.meanConcentration, group.meanConcentration);
    EXPECT_EQ(back.classPercentages, group.classPercentages);
}

}  // namespace
}  // namespace ravol
