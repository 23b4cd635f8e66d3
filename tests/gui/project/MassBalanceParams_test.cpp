/*
 * Checks how the mass-balance record goes to the journal and back, and to the kernel and back. The
 * section is an activation flag, followed by a coefficient only when the flag is true, so the flag
 * decides how many lines a reader takes. The tests therefore also look at what comes next in the
 * journal, and start from values that differ from the expected ones, to tell a value read from a
 * value kept.
 */
#include "gui/project/MassBalanceParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using MassBalanceParamsTest = test::ProjectTest;

TEST_F(MassBalanceParamsTest, WritesTheCoefficientOnlyWhenActiveAndAnUnsetOneAsTheUnsetValue) {
    MassBalanceParams group;
    EXPECT_FALSE(group.active);
    EXPECT_EQ(group.coefficient, 1e30);
    group.writeJournal(writer());
    EXPECT_EQ(written(), "          false # Mass Balance / Activated?\n");
    group.active = true;
    // writer() starts the journal over, so the text below has no trace of the inactive section
    // written first.
    group.writeJournal(writer());
    EXPECT_EQ(written(),
              "           true # Mass Balance / Activated?\n"
              "          1e+30 # Mass Balance / Intensity coefficient?\n");
}

TEST_F(MassBalanceParamsTest, ReadsItsOwnOutputBackInTheStaticPartAndInASequence) {
    for (const bool active : {true, false}) {
        MassBalanceParams group;
        group.active = active;
        group.coefficient = 0.123456789;
        group.writeJournal(writer());
        // Uses _writer directly to add a second copy after the first, where writer() would start
        // over.
        group.writeJournal(_writer);
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            MassBalanceParams read;
            // Set to the opposite, so the flag must really be read.
            read.active = !active;
            EXPECT_FALSE(read.readJournal(in));
            EXPECT_EQ(read.active, active);
            // An inactive section has no coefficient line, so the fresh record keeps its default
            // of 1e30 although 0.123456789 was set when writing.
            EXPECT_EQ(read.coefficient, active ? 0.123456789 : 1e30);
        }
    }
}

TEST_F(MassBalanceParamsTest, ReadsACoefficientAfterTrueOnlyAndNeverKeepsTheActivation) {
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        bool active;         // from true
        double coefficient;  // from 7
        int32_t next;        // the next group's first value, 0 when not read
    };
    // "*" keeps the present value of a coefficient but is refused for the activation. In the
    // failing cases the coefficient stays at 7.
    const std::vector<Case> cases = {
        {"Inactive", "false # Mass Balance / Activated?\n99 # next group\n", false, false, 7.0, 99},
        {"Active", "true\n0.5\n99\n", false, true, 0.5, 99},
        {"KeptCoefficient", "true\n  * # kept\n99\n", false, true, 7.0, 99},
        {"KeepSignInPlaceOfTheActivation", "*\n0.5\n", true, true, 7.0, 0},
        {"WordInPlaceOfTheActivation", "yes\n0.5\n", true, true, 7.0, 0},
        {"EndsBeforeTheCoefficient", "true\n", false, true, 7.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MassBalanceParams read;
        read.active = true;
        read.coefficient = 7.0;
        JournalReader& in = readerOn(c.journal);
        EXPECT_EQ(read.readJournal(in), c.fails);
        EXPECT_EQ(read.active, c.active);
        EXPECT_EQ(read.coefficient, c.coefficient);
        // A 0 stands for the failing cases, where no next item is looked for.
        if (c.next != 0) {
            int32_t next = 0;
            EXPECT_FALSE(in.readInt(next));
            EXPECT_EQ(next, c.next);
        }
    }
}

TEST_F(MassBalanceParamsTest, CarriesTheMassBalanceBetweenTheKernelAndTheRecord) {
    MassBalanceParams group;
    group.active = true;
    EXPECT_FALSE(group.applyToKernel(false));
    EXPECT_TRUE(parameters().getBool(kw::MASS_BAL_ACTIVE));
    // An unset coefficient is handed to the kernel as 1e30 and is not left out.
    EXPECT_EQ(parameters().getDouble(kw::MASS_BAL_COEF), 1e30);
    parameters().setDouble(kw::MASS_BAL_COEF, 0.4);
    MassBalanceParams back;
    back.fromKernel();
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.coefficient, 0.4);
}

}  // namespace
}  // namespace ravol
