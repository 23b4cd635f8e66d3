/*
 * Checks the proportion table, a set of named class columns plus bands for sand, removed and
 * unavailable shares, each holding one value per level. A table is first sized by one of three
 * setup calls, which validate their arguments, zero the columns and then call compute once. Here
 * compute is replaced by a counter, so the values come from add alone and can be worked out by
 * hand. The tests then divide, reorder, merge, remove and print those columns, reading and
 * overwriting the public fields directly to build awkward states.
 */
#include "kernel/wells/Proportion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kernel/foundation/base/InvariantFailure.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/wells/Core.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// Source path that the expected failure messages must name, so moving the implementation file
// means changing this string too.
const std::string SOURCE = "src/kernel/wells/Proportion.cpp";

/// A proportion whose computation only counts its calls.
class Table : public Proportion {
public:
    // Ignoring the cores leaves the columns at the zeros written by the setup, and the counter
    // tells whether the setup got as far as computing.
    void compute(const CoreSource&) override { ++_computed; }
    int _computed = 0;
};

// This core has no samples; it is enough to satisfy the check for a non-empty core list, which
// NO_CORE is there to break.
const std::vector<Core> ONE_CORE{Core("W", nullptr)};
const std::vector<Core> NO_CORE;
const std::vector<std::string> CL_PB_OB{"CL", "PB", "OB"};

/// Classes CL, PB, OB over two levels of [0, 2]; class c at level k holds 10 c + k + 1.
Table smallTable() {
    // The level thickness is (2 - 0) / 2 = 1. Several tests below quote the cell values, so
    // changing the fill formula changes their expectations.
    Table table;
    table.computeByNbLevels(CL_PB_OB, ONE_CORE, 2, 0, 2);
    for (int c = 0; c < 3; ++c) {
        // The second argument marks sand. It is true for CL alone, so the sand band becomes {1,
        // 2}, a copy of the CL column, while the removed and unavailable bands stay at zero.
        for (int k = 0; k < 2; ++k) table.add(CL_PB_OB[c], c == 0, k, 10 * c + k + 1);
    }
    return table;
}

TEST(ProportionTest, LevelChoices) {
    Table table;
    // A thickness of 3 over [0, 10] needs ceil(10 / 3) = 4 levels, and the top is then pushed up
    // to 0 + 4 * 3 = 12 so that the levels keep the thickness asked for.
    table.computeByThickness(CL_PB_OB, ONE_CORE, 3, 0, 10);
    EXPECT_EQ(table._nl, 4);
    EXPECT_EQ(table._max, 12);
    EXPECT_EQ(table._computed, 1);
    EXPECT_EQ(table._att_names, CL_PB_OB);
    ASSERT_EQ(table._patt.size(), 3u);
    EXPECT_EQ(table._patt[2], std::vector<double>(4, 0.0));
    EXPECT_EQ(table._punavailable.size(), 4u);

    // Here the top is derived as 100 + 5 * 2 = 110, so the final argument, 0, does not matter even
    // though it lies below the bottom. The new name list replaces the three earlier classes.
    table.computeByLevelsAndThickness({"A"}, ONE_CORE, 5, 2, 100, 0);
    EXPECT_EQ(table._max, 110);
    EXPECT_EQ(table._att_names, std::vector<std::string>{"A"});
    EXPECT_EQ(table.levelThickness(), 2);

    // The table's own name list is passed back in, so the argument may be the very member being
    // set; clearing that member before reading it would trip the check for an empty list.
    table.computeByNbLevels(table._att_names, ONE_CORE, 8, -4, 4);
    EXPECT_EQ(table._min, -4);
    EXPECT_EQ(table._max, 4);
    EXPECT_EQ(table.levelThickness(), 1);
    // One compute for each of the three setup calls made on this table.
    EXPECT_EQ(table._computed, 3);
}

TEST(ProportionTest, BrokenRequirementsRaiseTheirInvariant) {
    struct Case {
        // Text of the condition exactly as the implementation spells it, since the failure message
        // quotes it. Renaming a variable inside such a condition breaks the matching case.
        std::string expression;
        std::function<void(Table&)> action;
    };
    // The order of checks matters, as several inputs break more than one rule. Equal bounds give
    // ceil(0 / 3) = 0 levels and meet the zero check, while -3 levels passes that one and fails
    // the range check. A NaN thickness fails because comparing with NaN is false. A thickness of
    // 1e-8 over [0, 1] asks for about 1e8 levels, above the maximum, and 1e30 / 1e-300 overflows
    // to infinity, which the integer conversion refuses. Level 2 is one past the last of two
    // levels.
    const Case cases[] = {
        {"_nl != 0", [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, 3, 5, 5); }},
        {"th > 0", [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, 0, 0, 10); }},
        {"th > 0", [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, std::nan(""), 0, 10); }},
        {"_max >= _min", [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, 1, 5, 4); }},
        {"!cl.empty()", [](Table& t) { t.computeByThickness(CL_PB_OB, NO_CORE, 1, 0, 4); }},
        {"!cl.empty()", [](Table& t) { t.computeByLevelsAndThickness(CL_PB_OB, NO_CORE, 2, 1, 0, 4); }},
        {"!cl.empty()", [](Table& t) { t.computeByNbLevels(CL_PB_OB, NO_CORE, 2, 0, 4); }},
        {"th > 0", [](Table& t) { t.computeByLevelsAndThickness(CL_PB_OB, ONE_CORE, 2, -1, 0, 4); }},
        {"_nl != 0", [](Table& t) { t.computeByLevelsAndThickness(CL_PB_OB, ONE_CORE, 0, 1, 0, 4); }},
        {"!_att_names.empty()", [](Table& t) { t.computeByNbLevels({}, ONE_CORE, 2, 0, 4); }},
        {"_nl != 0", [](Table& t) { t.computeByNbLevels(CL_PB_OB, ONE_CORE, 0, 0, 4); }},
        {"_min <= _max", [](Table& t) { t.computeByNbLevels(CL_PB_OB, ONE_CORE, 2, 4, 0); }},
        {"_min <= _max", [](Table& t) { t.computeByNbLevels(CL_PB_OB, ONE_CORE, 2, std::nan(""), 0); }},
        {"_nl > 0 && _nl <= MAX_LEVELS", [](Table& t) { t.computeByNbLevels(CL_PB_OB, ONE_CORE, -3, 0, 4); }},
        {"_nl > 0 && _nl <= MAX_LEVELS",
         [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, 1e-8, 0, 1); }},
        {"NumericCast::toInt32(std::ceil((max - min) / th), _nl)",
         [](Table& t) { t.computeByThickness(CL_PB_OB, ONE_CORE, 1e-300, 0, 1e30); }},
        {"level >= 0 && level < nb_levels()", [](Table& t) { t.add("CL", false, 2, 1.0); }},
        {"level >= 0 && level < nb_levels()", [](Table& t) { t.add("CL", false, -1, 1.0); }},
    };
    for (const Case& c : cases) {
        Table table = smallTable();
        // Building the small table has already counted one compute, so the counter restarts before
        // the action.
        table._computed = 0;
        const std::string failure = test::failureOf([&] { c.action(table); });
        // Comparing the start is enough, because the message may go on after the prefix. An action
        // that raises nothing yields an empty text and fails here as well.
        EXPECT_EQ(failure.substr(0, test::invariantPrefix(c.expression, SOURCE).size()),
                  test::invariantPrefix(c.expression, SOURCE))
            << failure;
        // The requirements must be checked before compute runs, so a rejected setup leaves the
        // counter at zero.
        EXPECT_EQ(table._computed, 0) << c.expression;
    }
}

TEST(ProportionTest, AFailedPrepareNeverLetsTheTableBeReadOutOfBounds) {
    Table table = smallTable();
    // Four names with zero levels is refused, at a moment when the names may already differ from
    // the three columns stored before.
    EXPECT_NE(test::failureOf([&] { table.computeByNbLevels({"A", "B", "C", "D"}, ONE_CORE, 0, 0, 1); }), "");
    test::TempDir dir;
    OutDataFile file(dir.file("t.txt"));
    // Forces a level count larger than the two values each column was given, so an unchecked loop
    // would read past their end.
    table._nl = 5;
    const std::string failure = test::failureOf([&] { table.writeValues(file, true, true, true, 1, 1); });
    // The message must name the table's own source file, which shows that the guard there caught
    // the problem. If neither text is found, the left side is npos while the right side wraps to
    // 0, so a missing message fails the comparison too.
    EXPECT_EQ(failure.find("failed at [" + SOURCE), failure.find(" failed at [") + 1) << failure;
    // Removing and adding go through the same inconsistent table and have to raise as well, not
    // only the writer.
    EXPECT_NE(test::failureOf([&] { table.removeAttributes({"A"}); }), "");
    EXPECT_NE(test::failureOf([&] { table.add("A", false, 1, 1.0); }), "");
}

TEST(ProportionTest, AddGoesToTheClassOrToTheRemovedBand) {
    Table table = smallTable();
    // PB at level 1 goes from 12 to 12.5, and the sand flag adds the same 0.5 to the sand band.
    table.add("PB", true, 1, 0.5);
    EXPECT_EQ(table._patt[1][1], 12.5);
    EXPECT_EQ(table._psand[1], 2 + 0.5);
    // A name without a column sends its value to the removed band, and the sand band stays at 1
    // even though the flag is true: removed shares do not count as sand.
    table.add("XX", true, 0, 0.25);
    EXPECT_EQ(table._premoved, (std::vector<double>{0.25, 0}));
    EXPECT_EQ(table._psand[0], 1);
}

TEST(ProportionTest, DivisionsApplyToClassesAndBands) {
    Table table = smallTable();
    // Set by hand because add does not feed this band, which would otherwise be zero and prove
    // nothing about the division.
    table._punavailable = {4, 6};
    table.divideBy(2);
    EXPECT_EQ(table._patt[2], (std::vector<double>{10.5, 11}));
    EXPECT_EQ(table._punavailable, (std::vector<double>{2, 3}));
    EXPECT_EQ(table._psand, (std::vector<double>{0.5, 1}));
    // Nothing counted: the table stays as it is rather than turning into non-numbers.
    table.divideBy(0);
    EXPECT_EQ(table._punavailable, (std::vector<double>{2, 3}));
    table._max = 8;  // level thickness 4
    // The previous halving still applies, so the first class goes from {1, 2} to {0.5, 1} and,
    // divided by 4, to {0.125, 0.25}.
    table.divideByLevelThickness();
    EXPECT_EQ(table._patt[0], (std::vector<double>{0.125, 0.25}));
    EXPECT_EQ(table._punavailable, (std::vector<double>{0.5, 0.75}));
}

TEST(ProportionTest, ReorderNeedsEveryClassOnce) {
    Table table = smallTable();
    // A list that is too short or repeats a name returns false and leaves the order alone.
    EXPECT_FALSE(table.reorderAttributes({"OB", "CL"}));
    EXPECT_FALSE(table.reorderAttributes({"OB", "OB", "CL"}));
    EXPECT_EQ(table._att_names, CL_PB_OB);
    // The columns must travel with their names: OB, last before, brings {21, 22} to the front.
    ASSERT_TRUE(table.reorderAttributes({"OB", "CL", "PB"}));
    EXPECT_EQ(table._att_names, (std::vector<std::string>{"OB", "CL", "PB"}));
    EXPECT_EQ(table._patt[0], (std::vector<double>{21, 22}));
    EXPECT_EQ(table._patt[2], (std::vector<double>{11, 12}));
    // The right number of names with an unknown one among them raises an invariant instead of
    // returning false, so callers have to handle both outcomes.
    const std::string failure = test::failureOf([&] { table.reorderAttributes({"OB", "CL", "XX"}); });
    EXPECT_EQ(failure.substr(0, test::invariantPrefix("pos.size() == vs.size()", SOURCE).size()),
              test::invariantPrefix("pos.size() == vs.size()", SOURCE));
}

TEST(ProportionTest, MergeSumsTheListedColumnsAtTheLeftmost) {
    struct Case {
        std::vector<std::string> merged;
        std::vector<std::string> names;
        std::vector<std::vector<double>> columns;
    };
    // Merging PB and OB gives 11 + 21 = 32 and 12 + 22 = 34 in PB's place. With CL and OB the sum
    // lands in the first column and PB moves to the second. A repeated name is summed once and an
    // unknown one is ignored; when none is known the table is unchanged and no column N appears.
    const Case cases[] = {
        {{"PB", "OB"}, {"CL", "N"}, {{1, 2}, {32, 34}}},
        {{"CL", "OB"}, {"N", "PB"}, {{22, 24}, {11, 12}}},
        // Listed out of column order: the same columns go.
        {{"OB", "CL"}, {"N", "PB"}, {{22, 24}, {11, 12}}},
        {{"OB", "ZZ", "CL", "OB"}, {"N", "PB"}, {{22, 24}, {11, 12}}},
        {{"ZZ"}, CL_PB_OB, {{1, 2}, {11, 12}, {21, 22}}},
    };
    for (const Case& c : cases) {
        Table table = smallTable();
        EXPECT_TRUE(table.mergeAttributes(c.merged, "N"));
        EXPECT_EQ(table._att_names, c.names);
        EXPECT_EQ(table._patt, c.columns);
        // Merged shares stay among the classes, so nothing may reach the removed band.
        EXPECT_EQ(table._premoved, (std::vector<double>{0, 0}));
    }
}

TEST(ProportionTest, RemoveMovesClassesToTheRemovedBand) {
    Table table = smallTable();
    // PB's {11, 12} moves to the removed band, which keeps the total of each level. The unknown ZZ
    // is ignored and does not turn the result into false.
    EXPECT_TRUE(table.removeAttributes({"PB", "ZZ"}));
    EXPECT_EQ(table._att_names, (std::vector<std::string>{"CL", "OB"}));
    EXPECT_EQ(table._patt, (std::vector<std::vector<double>>{{1, 2}, {21, 22}}));
    EXPECT_EQ(table._premoved, (std::vector<double>{11, 12}));
}

TEST(ProportionTest, ColumnsAndTitles) {
    const Table table = smallTable();
    // Six columns are fixed here: two level bounds, three classes and sand. The four flags
    // together add X, Y, Remov., Unavail. and Total, which makes 11.
    EXPECT_EQ(table.nbColumns(true, true, true, true), 11);
    EXPECT_EQ(table.nbColumns(false, false, false, false), 6);
    EXPECT_EQ(table.nbColumns(true, false, false, false), 7);
    const std::vector<std::string> all{"X",  "Y",      "MIN",      "MAX",  "CL",   "PB",
                                       "OB", "Remov.", "Unavail.", "Sand", "Total"};
    for (MP_int i = 0; i < 11; ++i) EXPECT_EQ(table.columnTitle(i, true, true, true, true), all[i]);
    EXPECT_EQ(table.columnTitle(11, true, true, true, true), "???");
    EXPECT_EQ(table.columnTitle(-1, true, true, true, true), "???");
    // Column positions depend on the flags: sand is at 9 with all of them set and at 5 with none,
    // so the count, the titles and the rows must be asked for with the same flags.
    EXPECT_EQ(table.columnTitle(5, false, false, false, false), "Sand");
    EXPECT_EQ(table.columnTitle(6, false, false, false, false), "???");

    test::TempDir dir;
    {
        // The inner block ends the file object's life before the text is read back, so buffered
        // output has reached the disk.
        OutDataFile file(dir.file("titles.txt"));
        table.rowTitle(file, true, true, true, true);
        table.rowTitle(file, false, false, false, false);
    }
    EXPECT_EQ(test::TempDir::read(dir.file("titles.txt")),
              "# X\n# Y\n# Minimum of level\n# Maximum of level\n# CL\n# PB\n# OB\n# Removed facies\n"
              "# Unavailable data\n# Sand proportion (CL+SP+PB+CS1)\n# Total\n"
              "# Minimum of level\n# Maximum of level\n# CL\n# PB\n# OB\n# Sand proportion (CL+SP+PB+CS1)\n");
}

TEST(ProportionTest, HeaderFieldsAreTwelveWide) {
    Table table;
    // The second name has 18 characters and is cut to its first 12, which keeps the header fields
    // at one width whatever the classes are called.
    table.computeByNbLevels({"CL", "An18CharacterClass"}, ONE_CORE, 1, 0, 1);
    test::TempDir dir;
    {
        OutDataFile file(dir.file("h.txt"));
        table.writeHeader(file, true, true, true, true);
        table.writeHeader(file, false, false, false, false);
    }
    EXPECT_EQ(test::TempDir::read(dir.file("h.txt")),
              "           X ,            Y ,          MIN ,          MAX ,           CL , An18Characte ,"
              "       Remov. ,     Unavail. ,         Sand ,        Total \n"
              "         MIN ,          MAX ,           CL , An18Characte ,         Sand \n");
}

TEST(ProportionTest, ValueRowsHaveFixedWidths) {
    Table table = smallTable();
    // Gives the two bands distinct values so that a swap of their columns would show up in the
    // text.
    table._premoved = {0.125, 0};
    table._punavailable = {0.5, 0.25};
    test::TempDir dir;
    {
        OutDataFile file(dir.file("v.txt"));
        // Coordinates and level bounds are rounded to three decimals, so 1234.5678 prints as
        // 1234.568, while shares get eight. The first total is 1 + 11 + 21 + 0.125 + 0.5 = 33.625;
        // sand is left out because it is already part of the classes.
        table.writeValues(file, true, true, true, 1234.5678, -5);
        // An undefined X drops both coordinate columns, even though Y is given.
        table.writeValues(file, false, false, false, UNDEFINED_REAL, 5);
        // The writer leaves the stream in fixed notation, which also affects numbers written to
        // the same file afterwards.
        EXPECT_TRUE(file.flags() & std::ios::fixed);
    }
    EXPECT_EQ(test::TempDir::read(dir.file("v.txt")),
              "    1234.568 ,       -5.000 ,        0.000 ,        1.000 ,   1.00000000 ,  11.00000000 ,  "
              "21.00000000 ,"
              "   0.12500000 ,   0.50000000 ,   1.00000000 ,  33.62500000 \n"
              "    1234.568 ,       -5.000 ,        1.000 ,        2.000 ,   2.00000000 ,  12.00000000 ,  "
              "22.00000000 ,"
              "   0.00000000 ,   0.25000000 ,   2.00000000 ,  36.25000000 \n"
              "       0.000 ,        1.000 ,   1.00000000 ,  11.00000000 ,  21.00000000 ,   1.00000000 \n"
              "       1.000 ,        2.000 ,   2.00000000 ,  12.00000000 ,  22.00000000 ,   2.00000000 \n");
}

TEST(ProportionTest, ATableWithoutLevelsWritesNoRow) {
    Table table;
    test::TempDir dir;
    {
        OutDataFile file(dir.file("v.txt"));
        // Zero and negative level counts must both end quietly with no row, not even a line break.
        table._nl = 0;
        table.writeValues(file, true, true, true, 0, 0);
        table._nl = -2;
        table.writeValues(file, true, true, true, 0, 0);
    }
    EXPECT_EQ(test::TempDir::read(dir.file("v.txt")), "");
}

}  // namespace
}  // namespace ravol
