/*
 * Checks the ordered list of user classes that maps words or number intervals to facies. The list
 * type, set before classes are added, decides which rules adding applies and how a value is looked
 * up: by exact word, by interval or not at all. Classes are stored under a key made of an index
 * letter and the name, so removing, swapping and merging have to renumber them to keep the order.
 * The later tests use such lists to merge, to write keyword lines, to build a color map and to
 * reclassify the samples of a core in place.
 */
#include "kernel/wells/UserClassList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/foundation/base/InvariantFailure.h"
#include "support/FaciesCodes.h"

namespace ravol {
namespace {

// Facies codes used below.
using namespace ravol::test::codes;

// The type has to be set first because addClass picks its checks from it. A refused class marks
// the test as failed and prints the list's own message.
UserClassList listOf(UserClassType type, const std::vector<UserClass>& classes) {
    UserClassList list;
    list.setType(type);
    for (const UserClass& c : classes) EXPECT_TRUE(list.addClass(c)) << list.getMessage();
    return list;
}

// Joins the keys in index order, so one comparison shows both the order of the classes and whether
// their letters were renumbered.
std::string keys(const UserClassList& list) {
    std::string text;
    for (int32_t i = 0; i < list.count(); ++i) text += list.getClass(i).key() + " ";
    return text;
}

// The two intervals touch at 10, which lets the tests settle which class owns a shared bound.
UserClassList continuousList() {
    return listOf(UserClassList::CONTINUOUS, {UserClass(CL, 0, 10), UserClass(OB, 10, 20)});
}

TEST(UserClassTest, Constructors) {
    const UserClass none;
    EXPECT_EQ(none._name, "");
    EXPECT_EQ(none._facies, 0);
    EXPECT_EQ(none._index, -1);
    // 1e30 stands for a bound that is not set, and an index of -1 for a class that has no place in
    // a list yet.
    EXPECT_EQ(none._min, 1e30);
    EXPECT_EQ(none._max, 1e30);
    EXPECT_EQ(none._color._red + none._color._green + none._color._blue, 0.0);
    EXPECT_FALSE(none._master || none._userDefined);

    // A word fills both the name and the attribute and leaves the bounds unset.
    const UserClass word(OB, "shale");
    EXPECT_EQ(word._name, "shale");
    EXPECT_EQ(word._attribute, "shale");
    EXPECT_EQ(word._min, 1e30);

    // An interval gets its name and attribute from its bounds, so an unset upper bound appears in
    // the text as 1e+30.
    const UserClass interval(PB, 0.5, 1e30);
    EXPECT_EQ(interval._name, "[0.5;1e+30]");
    EXPECT_EQ(interval._attribute, "[0.5;1e+30]");
    EXPECT_EQ(interval._min, 0.5);
}

TEST(UserClassTest, KeyStartsWithTheIndexLetter) {
    UserClass sand(PB, "sand");
    sand._index = 0;
    EXPECT_EQ(sand.key(), "A_sand");
    sand._index = 25;
    EXPECT_EQ(sand.key(), "Z_sand");
    // The letter is 'A' plus the index: 65 + 190 = 255, the last value a byte can hold. This is
    // what limits a list to 191 classes.
    sand._index = 190;
    EXPECT_EQ(sand.key(), std::string(1, '\xFF') + "_sand");
}

TEST(UserClassListTest, IntervalRule) {
    const UserClassList list = continuousList();
    // A bound belongs to the interval below it, so 10 is CL and 10.5 is OB, except that the lowest
    // bound, 0, is taken by the first class. A value just over the top, 20.0000005, still falls in
    // the last class, whereas 25, -0.5 and NaN match nothing and give UDF.
    const struct {
        double x;
        uint8_t facies;
        const char* name;
    } cases[] = {{10, CL, "[0;10]"},          {10.5, OB, "[10;20]"}, {0, CL, "[0;10]"},
                 {20.0000005, OB, "[10;20]"}, {25, UDF, "UDF"},      {-0.5, UDF, "UDF"},
                 {20, OB, "[10;20]"},         {1e-7, CL, "[0;10]"},  {std::nan(""), UDF, "UDF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(list.faciesOfNumber(c.x), c.facies) << c.x;
        EXPECT_EQ(list.nameOfNumber(c.x), c.name) << c.x;
    }
}

TEST(UserClassListTest, IntervalRuleOutsideContinuousLists) {
    // The class carries a word and no bounds, so an ordinary number such as 5 cannot match it.
    const UserClassList list = listOf(UserClassList::DISCRETE, {UserClass(PB, "sand")});
    EXPECT_EQ(list.faciesOfNumber(5), 0);
    EXPECT_EQ(list.nameOfNumber(5), "UDF");
    // The undefined value meets the bounds of a list that has none, and answers the default class.
    EXPECT_EQ(list.faciesOfNumber(1e30), 0);
    // The empty name is that of a default class, unlike the UDF text given when no interval
    // matches.
    EXPECT_EQ(list.nameOfNumber(1e30), "");
}

TEST(UserClassListTest, DiscreteLookUps) {
    const UserClassList list =
        listOf(UserClassList::DISCRETE, {UserClass(PB, "sand"), UserClass(OB, "shale")});
    EXPECT_EQ(list.faciesOfValue("shale"), OB);
    EXPECT_EQ(list.nameOfValue("shale"), "shale");
    // An unknown word gives facies 0 and the name Undefined, where the number look-up says UDF;
    // code that compares names has to know which look-up produced them.
    EXPECT_EQ(list.faciesOfValue("coal"), 0);
    EXPECT_EQ(list.nameOfValue("coal"), "Undefined");
    EXPECT_TRUE(list.hasName("sand"));
    EXPECT_TRUE(list.hasValue("sand"));
    // Words are matched with their case.
    EXPECT_FALSE(list.hasValue("Sand"));
    EXPECT_EQ(list.classLabel("shale"), "shale");
    EXPECT_EQ(list.classLabel("coal"), "");
    // For an interval the label is rewritten from its bounds, while a word is its own label. An
    // unknown value gives an empty label.
    EXPECT_EQ(continuousList().classLabel("[10;20]"), "10 - 20");
}

TEST(UserClassListTest, Bounds) {
    const UserClassList list = continuousList();
    UserClass holder;
    // The optional argument receives the class that owns the bound found.
    EXPECT_EQ(list.minLowerBound(&holder), 0);
    EXPECT_EQ(holder._facies, CL);
    EXPECT_EQ(list.maxUpperBound(&holder), 20);
    EXPECT_EQ(holder._facies, OB);

    UserClassList empty;
    empty.setType(UserClassList::CONTINUOUS);
    // Starts from a filled class to show that an empty continuous list overwrites it with a
    // default one. The results are then the starting values of a minimum and a maximum search,
    // 1e30 and -1e30.
    holder = UserClass(PB, "x");
    EXPECT_EQ(empty.minLowerBound(&holder), 1e30);
    EXPECT_EQ(holder._name, "");
    EXPECT_EQ(empty.maxUpperBound(), -1e30);

    const UserClassList discrete = listOf(UserClassList::DISCRETE, {UserClass(PB, "sand")});
    // A discrete list has no bounds to search: both calls give 1e30 and the caller's class is left
    // untouched. The upper result thus has the opposite sign from that of an empty continuous
    // list.
    holder = UserClass(OB, "kept");
    EXPECT_EQ(discrete.minLowerBound(&holder), 1e30);
    EXPECT_EQ(discrete.maxUpperBound(&holder), 1e30);
    EXPECT_EQ(holder._name, "kept");
}

TEST(UserClassListTest, ContinuousAddRefusals) {
    UserClassList list = continuousList();
    // ]5,15] shares 5 to 10 with the first class and 10 to 15 with the second.
    EXPECT_FALSE(list.addClass(UserClass(PB, 5, 15)));
    EXPECT_EQ(list.getMessage(), "Interval ]5,15] overlaps with another existing user class");
    EXPECT_FALSE(list.addClass(UserClass(PB, "word")));
    EXPECT_EQ(list.getMessage(),
              "Interval limits must be defined as user class is deduced from continuous variable");
    // Containing the others meets neither overlap test: accepted here, refused by the check.
    EXPECT_TRUE(list.addClass(UserClass(WL, -5, 30)));
    EXPECT_FALSE(list.check());
    EXPECT_EQ(list.getMessage(), "Interval [0;10] overlaps with another existing user class");
}

TEST(UserClassListTest, IndexAndNameRefusals) {
    UserClassList list = listOf(UserClassList::DISCRETE, {UserClass(PB, "sand"), UserClass(OB, "shale")});
    UserClass late(WL, "coal");
    // A class may carry its own index, but it must equal the current count, 2 here, so that the
    // list has no gap. The default of -1 lets the list assign it.
    late._index = 3;
    EXPECT_FALSE(list.addClass(late));
    EXPECT_EQ(list.getMessage(), "Index 3 of class coal must be equal to 2");
    // The word is compared even though the facies differs. Name and attribute both collide here,
    // and the message shows that the attribute is tested first.
    EXPECT_FALSE(list.addClass(UserClass(WL, "shale")));
    EXPECT_EQ(list.getMessage(), "Class for attribute value shale already exists");
    UserClass renamed(WL, "coal");
    // Keeps a new attribute but takes an existing name, which isolates the name test.
    renamed._name = "sand";
    EXPECT_FALSE(list.addClass(renamed));
    EXPECT_EQ(list.getMessage(), "Class named sand already exists");
    EXPECT_EQ(list.count(), 2);

    UserClass limits(WL, "coal");
    // One bound is enough to trigger the warning, yet the class is accepted. Refusals replace the
    // message while this warning is appended, so the text of the last refusal still leads the
    // expected string.
    limits._min = 1;
    EXPECT_TRUE(list.addClass(limits));
    EXPECT_EQ(list.getMessage(),
              "Class named sand already existsInterval limits will be ignored as user classes are discrete");
    // The class came in with index -1 and was given the next free one.
    EXPECT_EQ(list.getClass(2)._index, 2);

    // A standard list checks only the index and the name.
    UserClassList standard = listOf(UserClassList::STANDARD, {UserClass(PB, 1, 2), UserClass(OB, 1, 3)});
    EXPECT_FALSE(standard.addClass(UserClass(WL, 1, 2)));
    EXPECT_EQ(standard.getMessage(), "Class named [1;2] already exists");
    EXPECT_EQ(standard.count(), 2);
}

TEST(UserClassListTest, AtMostOneHundredNinetyOneClasses) {
    UserClassList list;
    list.setType(UserClassList::DISCRETE);
    // Each word is distinct so that the limit, and not the duplicate check, is what stops the next
    // class.
    for (int i = 0; i < UserClassList::MAX_CLASSES; ++i)
        ASSERT_TRUE(list.addClass(UserClass(OB, "w" + std::to_string(i))));
    EXPECT_FALSE(list.addClass(UserClass(OB, "one more")));
    EXPECT_EQ(list.getMessage(), "Too many user classes: at most 191 are allowed");
    EXPECT_EQ(list.count(), 191);
    // Index 190 has a key letter of byte value 255. It must still be found at the end of the list,
    // after the plain letters.
    EXPECT_EQ(list.getClass(190)._name, "w190");
    EXPECT_EQ(list.getClass(0)._name, "w0");
}

TEST(UserClassListTest, RemoveSwapReplace) {
    UserClassList list =
        listOf(UserClassList::DISCRETE, {UserClass(CL, "x"), UserClass(PB, "y"), UserClass(OB, "z")});
    EXPECT_FALSE(list.removeClass(-1));
    EXPECT_FALSE(list.removeClass(3));
    // Removing the first class moves the others down, and y changes its key from B_y to A_y.
    // Without this renumbering, look-ups by index would miss.
    ASSERT_TRUE(list.removeClass(0));
    EXPECT_EQ(keys(list), "A_y B_z ");
    // The classes trade places and the letters stay in order, so the keys are rebuilt from the new
    // indexes.
    ASSERT_TRUE(list.swapClasses(0, 1));
    EXPECT_EQ(keys(list), "A_z B_y ");
    EXPECT_EQ(list.getClass(0)._facies, OB);
    EXPECT_FALSE(list.swapClasses(0, 2));
    EXPECT_FALSE(list.swapClasses(-1, 0));

    UserClass replacement(WL, "w");
    // The index says which class to replace, so the default of -1 is refused.
    EXPECT_FALSE(list.replaceClass(replacement));
    replacement._index = 1;
    ASSERT_TRUE(list.replaceClass(replacement));
    EXPECT_EQ(keys(list), "A_z B_w ");
    // Erasing by key returns the number of entries removed and leaves the other classes as they
    // are. Index 1 then has no entry, and getClass answers a default class with an empty name.
    EXPECT_EQ(list.eraseKey("B_w"), 1u);
    EXPECT_EQ(list.eraseKey("B_w"), 0u);
    EXPECT_EQ(list.getClass(1)._name, "");

    ASSERT_TRUE(list.removeClass(0));
    // Removing the last class turns the list into a standard one, whereas clear makes it undefined
    // and also empties the message.
    EXPECT_EQ(list.getType(), UserClassList::STANDARD);
    list.clear();
    EXPECT_EQ(list.getType(), UserClassList::UNDEFINED);
    EXPECT_EQ(list.getMessage(), "");
}

TEST(UserClassListTest, TypeTexts) {
    UserClassList list;
    const struct {
        const char* text;
        UserClassType type;
        const char* back;
    } cases[] = {{"continuous", 3, "continuous"},
                 {"discrete", 2, "discrete"},
                 {"standard", 1, "standard"},
                 {"Discrete", 0, "undefined"},
                 {"", 0, "undefined"}};
    for (const auto& c : cases) {
        // One list serves all the cases, so an unknown text must reset the type: "Discrete" comes
        // after "standard" and has to give 0, not keep the old value. The match depends on case.
        list.setTypeFromText(c.text);
        EXPECT_EQ(list.getType(), c.type) << c.text;
        EXPECT_EQ(list.typeText(), c.back) << c.text;
    }
    // A number outside the known types reads back as undefined.
    list.setType(7);
    EXPECT_EQ(list.typeText(), "undefined");
}

TEST(UserClassListTest, CheckWarnsWithoutChannelizedOrClayFacies) {
    UserClassList sands = listOf(UserClassList::DISCRETE, {UserClass(CL, "gravel"), UserClass(PB, "sand")});
    // These are warnings: check returns true and leaves a message, so callers that want to show it
    // must read the message even on success.
    EXPECT_TRUE(sands.check());
    EXPECT_EQ(sands.getMessage(), "No clay facies (OB or WL) is mapped in user classes!");
    UserClassList muds = listOf(UserClassList::DISCRETE, {UserClass(OB, "shale")});
    EXPECT_TRUE(muds.check());
    EXPECT_EQ(muds.getMessage(), "No channelized facies (CL, SP, PB or MP) is mapped in user classes!");
    UserClassList empty;
    empty.setType(UserClassList::CONTINUOUS);
    // Both kinds of facies are missing here, and the message keeps just the one about clay.
    EXPECT_TRUE(empty.check());
    EXPECT_EQ(empty.getMessage(), "No clay facies (OB or WL) is mapped in user classes!");
    UserClassList standard;
    standard.setType(UserClassList::STANDARD);
    // A standard list without classes needs no mapping and gets no warning.
    EXPECT_TRUE(standard.check());
    EXPECT_EQ(standard.getMessage(), "");
}

TEST(UserClassListTest, CheckWantsDecreasingGrainSize) {
    // PB after OB breaks the order. UDF is passed over without restarting the comparison, so in
    // {OB, UDF, CL} the CL is still measured against OB and refused.
    const struct {
        std::vector<uint8_t> codes;
        bool ok;
    } cases[] = {
        {{CL, OB, PB}, false}, {{CL, PB, OB}, true}, {{CL, UDF, PB, OB}, true}, {{OB, UDF, CL}, false}};
    for (const auto& c : cases) {
        UserClassList list;
        list.setType(UserClassList::DISCRETE);
        // The count makes the words w0, w1 and so on, which keeps repeated words from being
        // refused before check is reached.
        for (uint8_t code : c.codes)
            ASSERT_TRUE(list.addClass(UserClass(code, "w" + std::to_string(list.count()))));
        EXPECT_EQ(list.check(), c.ok);
        EXPECT_EQ(list.getMessage(), c.ok ? "" : "Your classes must be ordered in decreasing grain size");
    }
}

TEST(UserClassListTest, CheckRefusesUnnamedAndMisplacedClasses) {
    UserClassList list = listOf(UserClassList::DISCRETE, {UserClass(CL, "x"), UserClass(OB, "y")});
    UserClass unnamed = list.getClass(1);
    // The name stays filled, so an empty attribute alone is enough to fail. The copy keeps its
    // index 1, which is how replaceClass finds its place, and the message quotes that zero-based
    // index.
    unnamed._attribute = "";
    ASSERT_TRUE(list.replaceClass(unnamed));
    EXPECT_FALSE(list.check());
    EXPECT_EQ(list.getMessage(), "Interval #1 has no name or attribute value");

    UserClassList gap = listOf(UserClassList::DISCRETE, {UserClass(CL, "x"), UserClass(OB, "y")});
    // Unlike removeClass, erasing by key renumbers nothing: y keeps index 1 while it is now the
    // first entry, which check reports.
    ASSERT_EQ(gap.eraseKey("A_x"), 1u);
    EXPECT_FALSE(gap.check());
    EXPECT_EQ(gap.getMessage(), "Interval y has a wrong ordering index");
}

TEST(UserClassListTest, MergeRefusals) {
    UserClassList discrete = listOf(UserClassList::DISCRETE, {UserClass(CL, "x")});
    EXPECT_FALSE(discrete.mergeFrom(continuousList()));
    EXPECT_EQ(
        discrete.getMessage(),
        "Well files are not homogeneous (mixing standard, discrete and continuous attribute description)");
    UserClassList undefined;
    // The types are equal, so the mismatch test does not apply, but two undefined lists still
    // cannot merge.
    EXPECT_FALSE(undefined.mergeFrom(UserClassList()));
    EXPECT_EQ(undefined.getMessage(), "User class list is undefined.");

    UserClassList standard;
    standard.setType(UserClassList::STANDARD);
    UserClassList otherStandard = standard;
    // Two standard lists merge as long as both are empty. A class in the incoming list gives an
    // ordinary refusal.
    EXPECT_TRUE(standard.mergeFrom(otherStandard));
    ASSERT_TRUE(otherStandard.addClass(UserClass(CL, "x")));
    EXPECT_FALSE(standard.mergeFrom(otherStandard));
    EXPECT_EQ(
        standard.getMessage(),
        "Well files are not homogeneous (mixing standard, discrete and continuous attribute description)");
    // With the roles reversed, the receiving standard list is the one holding a class. That counts
    // as a broken invariant and raises instead of returning false.
    const std::string failure = test::failureOf([&] { otherStandard.mergeFrom(standard); });
    EXPECT_EQ(
        failure.rfind(test::invariantPrefix("_list.size() == 0", "src/kernel/wells/UserClassList.cpp"), 0),
        0u)
        << failure;
}

TEST(UserClassListTest, MergeDiscreteAddsNewWordsOnly) {
    UserClassList list = listOf(UserClassList::DISCRETE, {UserClass(CL, "gravel"), UserClass(OB, "shale")});
    const UserClassList other = listOf(
        UserClassList::DISCRETE, {UserClass(PB, "shale"), UserClass(PB, "sand"), UserClass(WL, "coal")});
    ASSERT_TRUE(list.mergeFrom(other));
    // The word already known keeps its facies, OB, although the other list maps it to PB. The new
    // words go to the end under fresh letters: sand was B in its own list and becomes C here.
    EXPECT_EQ(keys(list), "A_gravel B_shale C_sand D_coal ");
    EXPECT_EQ(list.faciesOfValue("shale"), OB);
}

TEST(UserClassListTest, MergeContinuousWidensTheRange) {
    UserClassList list = listOf(UserClassList::CONTINUOUS, {UserClass(CL, 0, 10)});
    // Each merge keeps the outer bounds: [0, 10] with [-5, 8] gives [-5, 10], and with [2, 30]
    // gives [-5, 30]. The class count stays at one.
    ASSERT_TRUE(list.mergeFrom(listOf(UserClassList::CONTINUOUS, {UserClass(CL, -5, 8)})));
    ASSERT_TRUE(list.mergeFrom(listOf(UserClassList::CONTINUOUS, {UserClass(CL, 2, 30)})));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.getClass(0)._min, -5);
    EXPECT_EQ(list.getClass(0)._max, 30);

    UserClassList empty;
    empty.setType(UserClassList::CONTINUOUS);
    // An empty continuous list accepts the merge but takes over no class, so success does not mean
    // that anything was added.
    EXPECT_TRUE(empty.mergeFrom(list));
    EXPECT_EQ(empty.count(), 0);
    // A list of two classes is refused by a list that holds one.
    EXPECT_FALSE(list.mergeFrom(continuousList()));
}

TEST(UserClassListTest, KeywordLines) {
    const UserClassList list = listOf(UserClassList::DISCRETE, {UserClass(OB, "shale")});
    EXPECT_EQ(list.toKeywordLines(),
              (std::vector<std::string>{"USER_CLASS_TYPE=2", "USER_CLASS_ATT=shale", "USER_CLASS_FAC_ID=8",
                                        "USER_CLASS_MIN_ITV=1e+30", "USER_CLASS_MAX_ITV=1e+30"}));
    // One type line comes first, then four lines per class, so two classes give 1 + 2 * 4 = 9. The
    // second class starts at position 5 and its lower bound is at 7.
    const std::vector<std::string> lines = continuousList().toKeywordLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "USER_CLASS_ATT=[10;20]");
    EXPECT_EQ(lines[7], "USER_CLASS_MIN_ITV=10");
    // A list without classes is the standard facies, whatever kind it holds: cleared, never given
    // one, or emptied class by class.
    UserClassList emptied = listOf(UserClassList::DISCRETE, {UserClass(OB, "shale")});
    ASSERT_TRUE(emptied.removeClass(0));
    UserClassList cleared = continuousList();
    cleared.clear();
    for (const UserClassList& none : {UserClassList(), cleared, emptied})
        EXPECT_EQ(none.toKeywordLines(), std::vector<std::string>{"USER_CLASS_TYPE=1"});
}

TEST(UserClassListTest, ColorMapHasOneEntryPerClass) {
    UserClass sand(PB, "sand");
    sand._color = RGBColor(0.1, 0.2, 0.3);
    const UserClassList list = listOf(UserClassList::DISCRETE, {sand, UserClass(OB, "shale")});
    const FaciesColorMap map = list.makeColorMap();
    // The map takes its abbreviations from the class names, in list order, rather than from the
    // facies codes.
    EXPECT_EQ(map.getFaciesAbbreviations(), (std::vector<std::string>{"sand", "shale"}));
    EXPECT_EQ(map._names[0], "sand");
    EXPECT_EQ(map.faciesColorAt(0)._blue, 0.3);
    EXPECT_TRUE(map._grmap.empty());
}

Core sampleCore() {
    Core core("W", nullptr);
    core.setZ(10);
    // Facies, value and word disagree on purpose: this PB sample has the value 15, inside OB's
    // interval, and the word shale, also OB. The resulting facies therefore shows which field was
    // used.
    EXPECT_TRUE(core.addSampleAt(PB, 8, 2, 0, 10, "label", 15, "shale"));
    EXPECT_TRUE(core.addSampleAt(OB, 7, 1, 0, 3, "label", 5, "sand"));
    EXPECT_TRUE(core.addSampleAt(CL, 6, 1, 0, 13, "label", 50, "coal"));
    return core;
}

TEST(UserClassListTest, ClassifyCoreByType) {
    Core core = sampleCore();
    UserClassList discrete = listOf(UserClassList::DISCRETE, {UserClass(PB, "sand"), UserClass(OB, "shale")});
    ASSERT_TRUE(discrete.classifyCore(nullptr, core));
    // Refers into the core's own samples, so it may be read only until the core is assigned again
    // below.
    const CoreSample& first = core.samples()[0];
    EXPECT_EQ(first._facies, OB);
    EXPECT_EQ(first._label, "shale");
    // A discrete list classifies by word and sets the number back to undefined. The word and the
    // grain size are kept.
    EXPECT_EQ(first._value, 1e30);
    EXPECT_EQ(first._attribute, "shale");
    EXPECT_EQ(first._grain, 10);
    EXPECT_EQ(core.samples()[2]._facies, UDF);
    EXPECT_EQ(core.samples()[2]._label, "Undefined");

    // Classifying rewrites the samples, so each type starts from a fresh core.
    core = sampleCore();
    ASSERT_TRUE(continuousList().classifyCore(nullptr, core));
    // 15 falls in the interval from 10 to 20. Here the number is kept and the word is cleared, the
    // reverse of the discrete case.
    EXPECT_EQ(core.samples()[0]._facies, OB);
    EXPECT_EQ(core.samples()[0]._label, "[10;20]");
    EXPECT_EQ(core.samples()[0]._attribute, "");
    EXPECT_EQ(core.samples()[0]._value, 15);
    EXPECT_EQ(core.samples()[1]._facies, CL);
    EXPECT_EQ(core.samples()[2]._label, "UDF");

    core = sampleCore();
    UserClassList standard;
    standard.setType(UserClassList::STANDARD);
    ASSERT_TRUE(standard.classifyCore(nullptr, core));
    // A standard list keeps the facies, takes the label from it and clears both the word and the
    // number.
    EXPECT_EQ(core.samples()[0]._facies, PB);
    EXPECT_EQ(core.samples()[0]._label, "PB");
    EXPECT_EQ(core.samples()[0]._attribute, "");
    EXPECT_EQ(core.samples()[0]._value, 1e30);

    core = sampleCore();
    // An undefined list reports success and leaves the samples as they were.
    ASSERT_TRUE(UserClassList().classifyCore(nullptr, core));
    EXPECT_EQ(core.samples()[0]._label, "label");
    EXPECT_EQ(core.samples()[0]._value, 15);
}

}  // namespace
}  // namespace ravol
