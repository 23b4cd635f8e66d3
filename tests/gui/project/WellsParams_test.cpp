/*
 * Checks the wells record: the well names, the user classes and four options for honouring the
 * wells. With the flag of `writeJournal` and `readJournal` set, the journal holds all three parts;
 * without it, the options alone, as in a sequence. `wells` builds a filled record, and the
 * `expectSame` helpers compare either everything or just the options. The failure tests also watch
 * the message boxes, because a bad list of wells or classes is reported there. The kernel exchange
 * covers the options and leaves wells and classes alone.
 */
#include "gui/project/WellsParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

using WellsParamsTest = test::ProjectTest;

// The default 1e30 marks an interval limit as not set. That is fine for discrete classes, but a
// continuous class read with such limits is refused. The master and user-defined flags are left as
// a new UserClass has them, so a caller sets them afterwards.
UserClass userClass(const std::string& name, const RGBColor& colour, uint8_t facies,
                    const std::string& attribute, double min = 1e30, double max = 1e30) {
    UserClass added;
    added._name = name;
    added._color = colour;
    added._facies = facies;
    added._attribute = attribute;
    added._min = min;
    added._max = max;
    return added;
}

/// Two wells and two classes of the given kind: sand mapped to point bars, shale to overbank.
WellsParams wells(UserClassType type = UserClassList::DISCRETE) {
    WellsParams group;
    // The count is a field of its own and has to be kept equal to the number of names by hand.
    group.n_wells = 2;
    group.well_names = {"well A.txt", "well_B.las"};
    group.user_classes.setType(type);
    // Continuous classes get real intervals, 0 to 10 and 10 to 20.5; sharing the limit 10 is
    // accepted.
    const bool continuous = type == UserClassList::CONTINUOUS;
    UserClass sand =
        userClass("Sand", {1.0, 0.5, 0.0}, 2, "S", continuous ? 0.0 : 1e30, continuous ? 10.0 : 1e30);
    sand._master = true;
    sand._userDefined = true;
    // `addClass` returns true when the class is taken, the opposite of the journal functions,
    // where true is a failure.
    EXPECT_TRUE(group.user_classes.addClass(sand));
    EXPECT_TRUE(group.user_classes.addClass(userClass("Shale", {0.25, 0.123, 0.75}, 8, "Sh",
                                                      continuous ? 10.0 : 1e30, continuous ? 20.5 : 1e30)));
    // All four options differ from those of a new record (20, false, false, 0.1), so a read that
    // skipped one of them would be noticed.
    group.relaxation = 25.5;
    group.closure_on = true;
    group.stop_honored = true;
    group.closure = 0.3;
    return group;
}

// Kept apart from `expectSame` because a sequence carries nothing but these. The numbers are
// compared exactly: "25.5" and "0.3" parse back to the very values that were written.
void expectSameOptions(const WellsParams& read, const WellsParams& written) {
    EXPECT_EQ(read.relaxation, written.relaxation);
    EXPECT_EQ(read.closure_on, written.closure_on);
    EXPECT_EQ(read.stop_honored, written.stop_honored);
    EXPECT_EQ(read.closure, written.closure);
}

void expectSame(const WellsParams& read, const WellsParams& written) {
    EXPECT_EQ(read.n_wells, written.n_wells);
    EXPECT_EQ(read.well_names, written.well_names);
    EXPECT_EQ(read.user_classes.getType(), written.user_classes.getType());
    // A difference here leaves this helper at once, so that the loop does not ask the shorter list
    // for a class it lacks. The options are then not compared either.
    ASSERT_EQ(read.user_classes.count(), written.user_classes.count());
    for (int32_t i = 0; i < written.user_classes.count(); ++i) {
        const UserClass a = read.user_classes.getClass(i);
        const UserClass b = written.user_classes.getClass(i);
        EXPECT_EQ(a._name, b._name);
        // Colours are written with two decimals, so a component can move by up to 0.005: 0.123 is
        // written as 0.12 and comes back 0.003 lower.
        EXPECT_NEAR(a._color._red, b._color._red, 0.005);
        EXPECT_NEAR(a._color._green, b._color._green, 0.005);
        EXPECT_NEAR(a._color._blue, b._color._blue, 0.005);
        EXPECT_EQ(a._facies, b._facies);
        EXPECT_EQ(a._master, b._master);
        // The index is not in the journal; it must follow from the place of the class in the list.
        EXPECT_EQ(a._index, i);
        EXPECT_EQ(a._attribute, b._attribute);
        EXPECT_EQ(a._min, b._min);
        EXPECT_EQ(a._max, b._max);
        EXPECT_EQ(a._userDefined, b._userDefined);
    }
    expectSameOptions(read, written);
}

TEST_F(WellsParamsTest, WritesTheWellsAndTheClassesInTheStaticPartOnly) {
    const std::string options =
        "25.5            # Wells / Relaxation Parameter\n"
        "true            # Wells / Closure activated\n"
        "true            # Wells / Stop simulation when all wells are honored\n"
        "0.3             # Wells / Closure limit\n";
    // Both calls go to the same journal, so the expected text is the full part followed by the
    // four option lines a second time.
    JournalWriter& out = writer();
    wells().writeJournal(out, true);
    wells().writeJournal(out, false);
    EXPECT_EQ(written(),
              "2               # Wells / Count\n"
              "well A.txt      # Wells / Filename\n"
              "well_B.las      # Wells / Filename\n"
              "2               # Wells / Nb Classes\n"
              "discrete        # Wells / Classes type\n"
              "Sand            # Wells / Name #1\n"
              "1.00 0.50 0.00  # Wells / Color #1\n"
              "2               # Wells / Facies #1\n"
              "true            # Wells / Master #1\n"
              "S               # Wells / Attribute #1\n"
              "1e+30           # Wells / Min Interval #1\n"
              "1e+30           # Wells / Max Interval #1\n"
              "true            # Wells / User Defined #1\n"
              "Shale           # Wells / Name #2\n"
              "0.25 0.12 0.75  # Wells / Color #2\n"
              "8               # Wells / Facies #2\n"
              "false           # Wells / Master #2\n"
              "Sh              # Wells / Attribute #2\n"
              "1e+30           # Wells / Min Interval #2\n"
              "1e+30           # Wells / Max Interval #2\n"
              "false           # Wells / User Defined #2\n" +
                  options + options);
}

TEST_F(WellsParamsTest, WritesNeitherTheKindNorAnyClassWithoutClasses) {
    WellsParams group;
    // The line with the kind is left out when the class count is 0, so the reader must not expect
    // it either, or it would take the relaxation for the kind.
    group.writeJournal(writer(), true);
    EXPECT_EQ(written(),
              "0               # Wells / Count\n"
              "0               # Wells / Nb Classes\n"
              "20              # Wells / Relaxation Parameter\n"
              "false           # Wells / Closure activated\n"
              "false           # Wells / Stop simulation when all wells are honored\n"
              "0.1             # Wells / Closure limit\n");
    // The record starts out filled, which shows that two zero counts empty the names and the
    // classes and set the kind back to undefined.
    WellsParams read = wells();
    EXPECT_FALSE(read.readJournal(reader(), true));
    expectSame(read, group);
    EXPECT_EQ(read.user_classes.getType(), UserClassList::UNDEFINED);
}

TEST_F(WellsParamsTest, ReadsItsOwnOutputBackInTheStaticPartAndInASequence) {
    for (const UserClassType type : {UserClassList::DISCRETE, UserClassList::CONTINUOUS}) {
        const WellsParams group = wells(type);
        JournalWriter& out = writer();
        group.writeJournal(out, true);
        group.writeJournal(out, false);
        // The same reader serves both reads below, so the second begins where the full part ended.
        JournalReader& in = reader();
        WellsParams read;
        // Catches the message boxes raised while it exists; a successful read must raise none.
        test::RecordingBoxes boxes;
        EXPECT_FALSE(read.readJournal(in, true));
        expectSame(read, group);
        WellsParams sequence;
        EXPECT_FALSE(sequence.readJournal(in, false));
        expectSameOptions(sequence, group);
        // The record was new, and a read without the flag must not touch its wells or classes.
        EXPECT_EQ(sequence.n_wells, 0);
        EXPECT_EQ(sequence.user_classes.count(), 0);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(WellsParamsTest, ReadsJournalsWithoutTheStopOptionAndRefusesWhatCannotBeRead) {
    const std::string noClass = "0\n0\n";
    struct Case {
        const char* name;
        std::string journal;
        bool full;
        bool fails;
        bool stop;       // from true
        double closure;  // from 9
        int32_t next;    // the next group's first value, 0 when not read
    };
    // A number in the place of the stop option means a journal without that option: in
    // "WithoutTheStopOption" the 0.4 becomes the closure limit, the stop keeps its true, and 99 is
    // still there for the next group. Other text there, such as "True" or `*`, is a failure and
    // the closure stays 9. The keep sign works for the closure limit, which is a number, but not
    // for the true or false values.
    const std::vector<Case> cases = {
        {"Current", noClass + "20\ntrue\nfalse\n0.4\n99\n", true, false, false, 0.4, 99},
        {"WithoutTheStopOption", "20\ntrue\n0.4\n99 # next group\n", false, false, true, 0.4, 99},
        {"CapitalTrueInTheStopSlot", "20\ntrue\nTrue\n0.4\n", false, true, true, 9.0, 0},
        {"KeepSignInTheStopSlot", "20\ntrue\n*\n0.4\n", false, true, true, 9.0, 0},
        {"KeptClosure", "20\ntrue\ntrue\n  * # kept\n99\n", false, false, true, 9.0, 99},
        {"KeepSignInPlaceOfClosureActivated", "20\n*\ntrue\n0.4\n", false, true, true, 9.0, 0},
        {"EndsInTheMiddle", "20\ntrue\n", false, true, true, 9.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WellsParams read;
        // 9 is in none of the journals, so finding it afterwards proves that the limit was not
        // overwritten.
        read.stop_honored = true;
        read.closure = 9.0;
        JournalReader& in = readerOn(c.journal);
        EXPECT_EQ(read.readJournal(in, c.full), c.fails);
        EXPECT_EQ(read.stop_honored, c.stop);
        EXPECT_EQ(read.closure, c.closure);
        // Reading one more value shows that the group took exactly its own lines. The failing
        // cases give 0 here, as the place where they stop is not checked.
        if (c.next != 0) {
            int32_t next = 0;
            EXPECT_FALSE(in.readInt(next));
            EXPECT_EQ(next, c.next);
        }
    }
}

/// The lines of one class as the writer gives them, one value a line.
std::string classLines(const std::string& name, const std::string& colour, const std::string& attribute,
                       const std::string& min = "1e+30", const std::string& max = "1e+30") {
    // The order is name, colour, facies, master, attribute, lower limit, upper limit, user
    // defined. Facies 2 and the two flags are fixed, so a case that needs another facies writes
    // its eight lines out in full.
    return name + "\n" + colour + "\n2\nfalse\n" + attribute + "\n" + min + "\n" + max + "\nfalse\n";
}

TEST_F(WellsParamsTest, EndsAFailedReadOfWellsOrClassesWithTheListsMessageAndNoClass) {
    const std::string options = "20\ntrue\nfalse\n0.4\n";
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        std::vector<std::string> wells;
        int32_t classes;
        UserClassType type;
        std::string box;  // the text of the "Error!" box; none when the read succeeds
    };
    const std::vector<Case> cases = {
        {"NoWellButClasses",
         "0\n2\ndiscrete\n" + classLines("A", "1 0 0", "a") + classLines("B", "0 1 0", "b") + options,
         false,
         {},
         2,
         UserClassList::DISCRETE,
         ""},
        {"CapitalKind",
         "1\nw.txt\n1\nDiscrete\n" + classLines("A", "1 0 0", "a") + options,
         false,
         {"w.txt"},
         1,
         UserClassList::UNDEFINED,
         ""},
        {"NegativeCount",
         "-1\n0\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Refused value on line 1 of @: -1 (a whole number from 0 to 2147483647 is needed)"},
        {"CountBeyondTheNames",
         "3\nw1.txt\nw2.txt\n",
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "The journal @ gives 3 wells on line 1 but lists 2 of them before its end"},
        {"CountFarBeyondTheNames",
         "5000            # Wells / Count\nw1.txt          # Wells / Filename\n1               # Wells / Nb "
         "Classes\ndiscrete        # Wells / Classes type\n" +
             classLines("A", "1 0 0", "a") + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "The journal @ gives 5000 wells on line 1 but lists 1 of them before Wells / Nb Classes on line 3"},
        {"BadCount",
         "two # Wells / Count\nw1.txt\n0\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Refused Wells / Count on line 1 of @: two (a whole number from 0 to 2147483647 is needed)"},
        {"CountWrittenAsAReal",
         "1.0\nw1.txt\n0\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Refused value on line 1 of @: 1.0 (a whole number from 0 to 2147483647 is needed)"},
        {"SameName",
         "0\n2\ndiscrete\n" + classLines("A", "1 0 0", "a") + classLines("A", "0 1 0", "b") + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Class named A already exists"},
        {"SameAttribute",
         "0\n2\ndiscrete\n" + classLines("A", "1 0 0", "a") + classLines("B", "0 1 0", "a") + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Class for attribute value a already exists"},
        {"UnsetInterval",
         "0\n1\ncontinuous\n" + classLines("A", "1 0 0", "a") + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Interval limits must be defined as user class is deduced from continuous variable"},
        {"ColourAboveOne",
         "0\n1\ndiscrete\n" + classLines("A", "1 1.001 0", "a") + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Color #1 of the user classes is outside [0, 1]: 1 1.001 0"},
        {"LastFacies",
         "0\n1\ndiscrete\nA\n1 0 0\n13\nfalse\na\n1e+30\n1e+30\nfalse\n" + options,
         false,
         {},
         1,
         UserClassList::DISCRETE,
         ""},
        {"FaciesBeyondTheLast",
         "0\n2\ndiscrete\n" + classLines("A", "1 0 0", "a") +
             "B\n0 1 0\n300\nfalse\nb\n1e+30\n1e+30\nfalse\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Facies #2 of the user classes is outside [0, 13]: 300"},
        {"FaciesBelowZero",
         "0\n1\ndiscrete\nA\n1 0 0\n-1\nfalse\na\n1e+30\n1e+30\nfalse\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Facies #1 of the user classes is outside [0, 13]: -1"},
        {"ClassCutShort",
         "0\n1\ndiscrete\nA\n1 0 0\n2\n",
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "The wells and user classes of the journal @ end with the journal before they are whole"},
        {"KeepSignInPlaceOfMaster",
         "0\n1\ndiscrete\nA\n1 0 0\n2\n* # Wells / Master #1\na\n",
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Refused Wells / Master #1 on line 7 of @: * (true or false is needed)"},
        {"FaciesWrittenAsAReal",
         "0\n1\ndiscrete\nA\n1 0 0\n2.0 # Wells / Facies #1\nfalse\na\n1e+30\n1e+30\nfalse\n" + options,
         true,
         {},
         0,
         UserClassList::UNDEFINED,
         "Refused Wells / Facies #1 on line 6 of @: 2.0 (a whole number from -2147483648 to 2147483647 is "
         "needed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingBoxes boxes;
        // Starting with two wells and two classes shows that a failed read empties both lists
        // instead of leaving the old ones.
        WellsParams read = wells();
        EXPECT_EQ(read.readJournal(readerOn(c.journal), true), c.fails);
        EXPECT_EQ(read.well_names, c.wells);
        // The count must follow the names actually kept, not the number given in the journal.
        EXPECT_EQ(read.n_wells, static_cast<int32_t>(c.wells.size()));
        EXPECT_EQ(read.user_classes.count(), c.classes);
        EXPECT_EQ(read.user_classes.getType(), c.type);
        // One failure raises exactly one box. The test stops here otherwise, since the message
        // further down reads the first box.
        ASSERT_EQ(boxes.boxes().size(), c.fails ? 1U : 0U);
        if (c.fails) {
            std::string box = c.box;
            if (const size_t at = box.find('@'); at != std::string::npos)
                box.replace(at, 1, _dir.file("journal.txt"));
            EXPECT_FALSE(box.empty()) << "a failure always says why";
            EXPECT_TRUE(boxes.shown("Error!", box)) << boxes.boxes()[0].text;
            // The record starts with 0.3 and the option lines hold 0.4, so 0.3 means that the read
            // ended before them.
            EXPECT_EQ(read.closure, 0.3) << "the options are not read";
        }
    }
}

TEST_F(WellsParamsTest, CarriesTheOptionsBetweenTheKernelAndTheRecordAndKeepsTheWells) {
    EXPECT_FALSE(wells().applyToKernel(true));
    EXPECT_EQ(parameters().getDouble(kw::COND_WELL_RELAX), 25.5);
    EXPECT_TRUE(parameters().getBool(kw::COND_WELL_CLOSURE_ON));
    EXPECT_TRUE(parameters().getBool(kw::COND_WELL_STOP_HONORED));
    EXPECT_EQ(parameters().getDouble(kw::COND_WELL_CLOSURE), 0.3);
    // Changing the kernel after the record was applied makes the source plain: `back` starts with
    // 0.3 and can only get 0.7 from `fromKernel`.
    parameters().setDouble(kw::COND_WELL_CLOSURE, 0.7);
    WellsParams back = wells();
    back.fromKernel();
    EXPECT_EQ(back.closure, 0.7);
    // The counts are those `wells` put in, so taking over the options has not reset the rest of
    // the record.
    EXPECT_EQ(back.n_wells, 2);
    EXPECT_EQ(back.user_classes.count(), 2);
}

}  // namespace
}  // namespace ravol
