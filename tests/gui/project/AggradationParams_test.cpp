/*
 * Checks how the aggradation settings travel between the record, the journal text and the kernel
 * parameters. aggradation() supplies a filled record, which is written and read back or applied
 * and fetched again, and expectSame() compares a record read from a journal with its source. The
 * peatland proportion is carried for fluvial systems only, so several tests run once for each
 * system and select it before writing or reading. Hand-written journals cover older layouts and
 * wrong words. readJournal() and applyToKernel() return true on failure, so success is checked
 * with EXPECT_FALSE.
 */
#include "gui/project/AggradationParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using AggradationParamsTest = test::ProjectTest;

AggradationParams aggradation(int32_t type = 2, int32_t drapingFacies = 12) {
    AggradationParams group;
    group.type = type;
    group.thicknessDecrease = 919.5;
    group.leveeWidth = 6.25;
    group.randomizeLambda = false;
    // For kind 2, poisson, the journal gets the third value as its period: 70 is written and 10 is
    // not.
    group.occurrence = {2, 10, 70};
    // Kind 0 is the constant distribution, so only the value after it, 0.15, reaches the journal.
    group.thickness = {0, 0.15, 0.07, 0.13, 0.1, 0.03, 0.1, 0.03};
    group.peatlandProportion = 12.5;
    group.drapingIntensity = 0.0123456789;
    group.drapingFacies = drapingFacies;
    group.turbiditeHeightCoef = 1.5;
    return group;
}

void expectSame(const AggradationParams& read, const AggradationParams& written, bool fluvial) {
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.randomizeLambda, written.randomizeLambda);
    EXPECT_EQ(read.drapingFacies, written.drapingFacies);
    test::expectSameProcess(read.occurrence, written.occurrence);
    test::expectSameDistribution(read.thickness, written.thickness);
    for (double AggradationParams::*value :
         {&AggradationParams::thicknessDecrease, &AggradationParams::leveeWidth,
          &AggradationParams::drapingIntensity, &AggradationParams::turbiditeHeightCoef}) {
        EXPECT_TRUE(test::sameAsWritten(read.*value, written.*value)) << read.*value << " " << written.*value;
    }
    // A turbidite journal has no peatland line, so a record read from it cannot have recovered the
    // value.
    if (fluvial) {
        EXPECT_EQ(read.peatlandProportion, written.peatlandProportion);
    }
}

TEST_F(AggradationParamsTest, WritesThePeatlandProportionForAFluvialSystemOnly) {
    const std::string head =
        "0               # Before\n"
        "overbank        # Aggradation / Type\n"
        "919.5           # Aggradation / Thickness exp. decrease (m)\n"
        "6.25            # Aggradation / Levee width (multiple of channel width)\n"
        "1.5             # Aggradation / Turbiditic aggradation height coefficient\n"
        "false           # Aggradation / Randomize lambda ?\n"
        "poisson         # Aggradation / Frequency / Frequency\n"
        "70              # Aggradation / Frequency / Period\n"
        "constant        # Aggradation / Intensity / Distribution type\n"
        "0.15            # Aggradation / Intensity / constant distribution value\n";
    const std::string peatland = "12.5            # Aggradation / Peatland proportion (%)\n";
    const std::string tail =
        "0.0123456789    # Aggradation / Pelagic/Draping intensity (m / 10000 it)\n"
        "draping         # Aggradation / Draping Facies\n";
    for (const bool fluvial : {true, false}) {
        // The first round relies on the parameters starting out fluvial, and the change to
        // turbidite holds for the second.
        if (!fluvial) parameters().setTurbidite();
        JournalWriter& out = writer();
        // A number written first switches the output to left alignment. Without it the type word
        // would be right-aligned in its 15 columns, as in the next test.
        out.writeInt("Before", 0);
        aggradation().writeJournal(out);
        EXPECT_EQ(written(), head + (fluvial ? peatland : "") + tail);
    }
}

TEST_F(AggradationParamsTest, WritesTypesAndFaciesOutsideTheTablesAsNoneAndUndefined) {
    // Type 9 lies outside the types 0 to 4, and facies 5 is none of 0, 12 and 13; both are still
    // written as words that keep the layout complete.
    aggradation(9, 5).writeJournal(writer());
    const std::string lines = written();
    EXPECT_EQ(lines.substr(0, lines.find('\n')), "           none # Aggradation / Type");
    EXPECT_NE(lines.find("\nundefined       # Aggradation / Draping Facies\n"), std::string::npos);
}

TEST_F(AggradationParamsTest, ReadsItsOwnOutputBackForEveryTypeAndFaciesInBothSystems) {
    for (const bool fluvial : {true, false}) {
        if (fluvial) parameters().setFluvial();
        if (!fluvial) parameters().setTurbidite();
        for (int32_t type = 0; type < 5; ++type) {
            for (const int32_t facies : {0, 12, 13}) {
                AggradationParams group = aggradation(type, facies);
                group.randomizeLambda = type % 2 == 0;
                // writer() starts a fresh journal, while _writer goes on with the one just begun,
                // which puts two sections in a row.
                group.writeJournal(writer());
                group.writeJournal(_writer);  // a sequence writes the same section again
                JournalReader& in = reader();
                // The second section starts right where the first ends, so a value too many or too
                // few taken by the first read spoils the second.
                for (int32_t part = 0; part < 2; ++part) {
                    AggradationParams read;
                    EXPECT_FALSE(read.readJournal(in, "", part == 0));
                    expectSame(read, group, fluvial);
                }
            }
        }
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(AggradationParamsTest, StartsAtTheTypeWordTheCallerHasAlreadyRead) {
    aggradation(4, 13).writeJournal(writer());
    JournalReader& in = reader();
    std::string word;
    // The type word is now consumed, so readJournal() has to take it from its argument and go on
    // with the next item. An empty argument makes it read the word itself.
    ASSERT_FALSE(in.readWord(word));
    AggradationParams read;
    EXPECT_FALSE(read.readJournal(in, word, true));
    expectSame(read, aggradation(4, 13), true);
}

TEST_F(AggradationParamsTest, ReadsOldLayoutsAndRefusesUnknownWords) {
    const std::string events = "poisson\n70\nconstant\n0.15\n";
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        std::vector<test::Logged> messages;
        int32_t type;        // from 1
        bool randomize;      // from true
        double coefficient;  // from 5
        double intensity;    // from 7
        int32_t facies;      // from 13
    };
    const test::Logged pre87{
        test::WARNING,
        "Old journal detected < 8.7. Turbiditic aggradation height coefficient is set to "
        "default value"};
    const test::Logged pre5906{test::WARNING,
                               "Old journal detected < 5.906. Draping facies is set to default value"};
    const test::Logged unknownType{test::ERROR, "Unknown aggradation option in input journal"};
    const test::Logged unknownDraping{test::ERROR, "Unknown draping option in input journal"};
    // A number that cannot be read ends the record softly: with abc in place of 12.5, the
    // intensity stays 7, the facies becomes 0 and the result is still success, with the 5.906
    // message. A missing or unknown draping word after good numbers is a failure, and the facies
    // keeps its 13. Words are case-sensitive, so Overbank and Pelagic are refused. In
    // WithoutTheCoefficient, the false that follows 6 is recognised as the boolean and the
    // coefficient becomes 1.
    const std::vector<Case> cases = {
        {"Current",
         "overbank\n919\n6\n1.5\nfalse\n" + events + "12.5\n0.2\npelagic\n",
         false,
         {},
         2,
         false,
         1.5,
         0.2,
         13},
        {"WithoutTheCoefficient",
         "overbank\n919\n6\nfalse\n" + events + "12.5\n0.2\ndraping\n",
         false,
         {pre87},
         2,
         false,
         1.0,
         0.2,
         12},
        {"ChannelFill",
         "channelfill\n919\n6\n1.5\ntrue\n" + events + "12.5\n0.2\nundefined\n",
         false,
         {},
         3,
         true,
         1.5,
         0.2,
         0},
        {"FailedIntensityRead",
         "overbank\n919\n6\n1.5\nfalse\n" + events + "abc\n0.2\ndraping\n",
         false,
         {pre5906},
         2,
         false,
         1.5,
         7.0,
         0},
        {"WithoutDrapingFacies",
         "draping\n919\n6\n1.5\nfalse\n" + events + "12.5\n0.2\n",
         true,
         {unknownDraping},
         1,
         false,
         1.5,
         0.2,
         13},
        {"CapitalPelagic",
         "overbank\n919\n6\n1.5\nfalse\n" + events + "12.5\n0.2\nPelagic\n",
         true,
         {unknownDraping},
         2,
         false,
         1.5,
         0.2,
         13},
        {"UnknownDrapingWord",
         "overbank\n919\n6\n1.5\nfalse\n" + events + "12.5\n0.2\nmud\n",
         true,
         {unknownDraping},
         2,
         false,
         1.5,
         0.2,
         13},
        {"UnknownType",
         "Overbank\n919\n6\n1.5\nfalse\n",
         false,
         {unknownType, pre5906},
         1,
         true,
         5.0,
         7.0,
         0},
        {"UnknownTypeTrue", "true\n919\n", false, {unknownType, pre87, pre5906}, 1, true, 1.0, 7.0, 0},
        {"WordInPlaceOfTheCoefficient",
         "overbank\n919\n6\nhigh\nfalse\n",
         false,
         {pre5906},
         2,
         true,
         5.0,
         7.0,
         0},
        {"KeepSignInPlaceOfTheType", "*\n919\n", false, {unknownType, pre5906}, 1, true, 5.0, 7.0, 0},
        {"KeepSignInPlaceOfTheBool", "overbank\n919\n6\n1.5\n*\n", false, {pre5906}, 2, true, 1.5, 7.0, 0},
        {"EndsAfterTheType", "erosive\n", false, {pre5906}, 4, true, 5.0, 7.0, 0},
        {"Empty", "", false, {unknownType, pre5906}, 1, true, 5.0, 7.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        AggradationParams read = aggradation(1, 13);
        // These starting values show where reading stopped: a coefficient of 5 or an intensity of
        // 7 in the result was kept, since none of the journals holds either for that item.
        read.randomizeLambda = true;
        read.turbiditeHeightCoef = 5.0;
        read.drapingIntensity = 7.0;
        EXPECT_EQ(read.readJournal(readerOn(c.journal), "", true), c.fails);
        EXPECT_EQ(_sink.logged(), c.messages);
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.randomizeLambda, c.randomize);
        EXPECT_EQ(read.turbiditeHeightCoef, c.coefficient);
        EXPECT_EQ(read.drapingIntensity, c.intensity);
        EXPECT_EQ(read.drapingFacies, c.facies);
    }
}

TEST_F(AggradationParamsTest, WritesAChannelFillBackAsGhostMigration) {
    AggradationParams group;
    // channelfill is read as type 3, and type 3 is written under another word, so the text does
    // not come back unchanged. The frequency never takes no period line.
    ASSERT_FALSE(group.readJournal(
        readerOn("channelfill\n1\n2\n3\ntrue\nnever\nconstant\n0.1\n0\n0\ndraping\n"), "", false));
    group.writeJournal(writer());
    EXPECT_EQ(written().substr(0, 15), " ghostmigration");
}

TEST_F(AggradationParamsTest, LandsOnTheNextSectionAfterTheLayoutWithoutTheCoefficient) {
    // After 6 comes true, not a number, so it has to serve as the boolean and not be lost. Reading
    // 99 next shows that exactly this section was consumed.
    JournalReader& in = readerOn(
        "overbank\n919\n6\ntrue\n"
        "never\nconstant\n0.15\n12.5\n0.2\ndraping\n99\n");
    AggradationParams read;
    EXPECT_FALSE(read.readJournal(in, "", true));
    int32_t next = 0;
    EXPECT_FALSE(in.readInt(next));
    EXPECT_EQ(next, 99);
}

TEST_F(AggradationParamsTest, CarriesThePeatlandProportionOfFluvialSystemsOnly) {
    for (const bool fluvial : {true, false}) {
        if (!fluvial) parameters().setTurbidite();
        // A marker of 3 shows whether applyToKernel() touches the parameter: it becomes 12.5 for a
        // fluvial system and stays 3 for a turbidite one.
        parameters().setDouble(kw::AG_OB_PEAT, 3.0);
        AggradationParams group = aggradation(1, 13);
        // Distinct values tie each keyword to its own member: the constant is the second entry, 1,
        // and the log-normal deviation the last, 7.
        group.thickness = {3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
        EXPECT_FALSE(group.applyToKernel(true));
        EXPECT_EQ(parameters().getDouble(kw::AG_OB_PEAT), fluvial ? 12.5 : 3.0);
        EXPECT_EQ(parameters().getInt(kw::AG_TYPE), 1);
        EXPECT_EQ(parameters().getInt(kw::AG_DRAP), 13);
        EXPECT_EQ(parameters().getInt(kw::AG_OB_FREQ), 2);
        EXPECT_EQ(parameters().getInt(kw::AG_OB_PERIOD), 10);
        EXPECT_EQ(parameters().getInt(kw::AG_OB_DIST), 3);
        EXPECT_EQ(parameters().getDouble(kw::AG_OB_CONST), 1.0);
        EXPECT_EQ(parameters().getDouble(kw::AG_OB_LOGNORM_STDEV), 7.0);
        EXPECT_EQ(parameters().getDouble(kw::AG_TURB_HEIGHT_COEF), 1.5);
        AggradationParams back;
        back.peatlandProportion = 40.0;
        back.fromKernel();
        EXPECT_EQ(back.peatlandProportion, fluvial ? 12.5 : 40.0);
        // Unlike the journal, the kernel keeps both periods of the process, 10 and 70.
        EXPECT_EQ(back.occurrence.meanPeriod, 70);
        EXPECT_EQ(back.thickness.max, 3.0);
        EXPECT_EQ(back.drapingIntensity, group.drapingIntensity);
        EXPECT_FALSE(back.randomizeLambda);
    }
}

}  // namespace
}  // namespace ravol
