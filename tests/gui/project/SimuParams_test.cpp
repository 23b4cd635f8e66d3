/*
 * Checks the simulation seed in journal text, in refusal messages and in the kernel parameters.
 * The refusal cases start a record from a known seed, read one text and then look at both the
 * returned failure flag and the seed, since a refused value must leave the old one in place.
 */
#include "gui/project/SimuParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using SimuParamsTest = test::ProjectTest;

TEST_F(SimuParamsTest, OpensTheStaticPartWithTheSeed) {
    SimuParams group;
    group.seed = 12345;
    group.writeJournal(writer());
    EXPECT_EQ(written(), "12345           # Simulation / Seed Value\n");
}

TEST_F(SimuParamsTest, ReadsItsOwnSeedBack) {
    // 0 and 2147483647 are the two ends of the accepted range. Each pass needs a fresh journal
    // from `writer()`: with appended text the second pass would read 0 again instead of 12345.
    for (const int32_t seed : {0, 12345, 2147483647}) {
        SimuParams group;
        group.seed = seed;
        group.writeJournal(writer());
        SimuParams read;
        EXPECT_FALSE(read.readJournal(reader()));
        EXPECT_EQ(read.seed, seed);
    }
}

TEST_F(SimuParamsTest, RefusesASeedThatDoesNotFitAndKeepsTheSeedForAKeepSign) {
    struct Case {
        const char* journal;
        bool fails;
        int32_t seed;  // from 99
    };
    // 2147483648 is one more than an int32_t can hold, while -1 would fit but lies below the
    // range. `*` succeeds without changing the 99.
    const std::vector<Case> cases = {
        {"3000000000 # Simulation / Seed Value\n", true, 99},
        {"2147483648 # Simulation / Seed Value\n", true, 99},
        {"-1 # Simulation / Seed Value\n", true, 99},
        {"* # Simulation / Seed Value\n", false, 99},
        {"0 # Simulation / Seed Value\n", false, 0},
    };
    for (const Case& c : cases) {
        SimuParams group;
        group.seed = 99;
        EXPECT_EQ(group.readJournal(readerOn(c.journal)), c.fails) << c.journal;
        EXPECT_EQ(group.seed, c.seed) << c.journal;
    }
}

TEST_F(SimuParamsTest, SaysOnWhichLineItRefusesWhichSeed) {
    struct Case {
        std::string journal;
        int64_t line;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"-1              # Simulation / Seed Value\n", 1, "-1"},
        {"# edited by hand\n#\n-2147483648 # Simulation / Seed Value\n", 3, "-2147483648"},
        {"# edited by hand\r\n   abc # Simulation / Seed Value\r\n", 2, "abc"},
        {"\n\n+ # Simulation / Seed Value\n", 3, "+"},
        {"99999999999999999999 # Simulation / Seed Value\n", 1, "99999999999999999999"},
    };
    for (const Case& c : cases) {
        // The sink gathers messages across cases; without this the second case would see two
        // errors.
        _sink.clear();
        SimuParams group;
        group.seed = 99;
        EXPECT_TRUE(group.readJournal(readerOn(c.journal))) << c.value;
        EXPECT_EQ(group.seed, 99) << c.value;
        EXPECT_EQ(_sink.logged(test::ERROR),
                  std::vector<std::string>{"Refused Seed Value on line " + std::to_string(c.line) + " of " +
                                           _dir.file("journal.txt") + ": " + c.value +
                                           " (a whole number from 0 to 2147483647 is needed)"});
    }
}

TEST_F(SimuParamsTest, CarriesTheSeedBetweenTheKernelAndTheRecord) {
    EXPECT_EQ(SimuParams().seed, parameters().getIntDefault(kw::SIM_SEED));
    SimuParams group;
    group.seed = 4242;
    EXPECT_FALSE(group.applyToKernel(false));
    EXPECT_EQ(parameters().getInt(kw::SIM_SEED), 4242);
    // A new record starts from the default seed, so 4242 has to come from `fromKernel`.
    SimuParams back;
    back.fromKernel();
    EXPECT_EQ(back.seed, 4242);
}

}  // namespace
}  // namespace ravol
