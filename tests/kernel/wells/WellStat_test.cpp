/*
 * Exercises the statistics that compare the bricks of a well with the units of a simulated column,
 * giving a Data, a Simu and a Match value per row. One record describes the well at hand, while a
 * second, global one gathers the results of several wells. The active level bounds the compared
 * stretch, so the tests move it before they compute. The text table is checked on records filled
 * by hand, with no well involved.
 */
#include "kernel/wells/WellStat.h"

#include <gtest/gtest.h>

#include "WellTestSupport.h"
#include "kernel/wells/Well.h"

namespace ravol::test {
namespace {

using Row = WellStat::Row;

// The row goes into the failure text because several calls stand in one test and the values alone
// would not tell which row differed.
void expectRow(const WellStat& r, Row row, double data, double simu, double match) {
    EXPECT_NEAR(r.value(row, WellStat::Data), data, 1e-12) << row;
    EXPECT_NEAR(r.value(row, WellStat::Simu), simu, 1e-12) << row;
    EXPECT_NEAR(r.value(row, WellStat::Match), match, 1e-12) << row;
}

// Well PB 0-2 m, OB 2-3 m against a column PB 0-1.5 m, OB 1.5-3 m.
struct StatFixture : ::testing::Test {
    WellWorld world;
    std::unique_ptr<Well> well = world.well({{PB, 2}, {OB, 1}});
    DepositionSet column;
    WellStat record;
    WellStat global;
    StatFixture() {
        fillColumn(column, {{PB, 1.5}, {OB, 1.5}});
        global._name = "Total";
    }
};

// Match is the length over which both sides agree. PB overlaps on 0-1.5 and OB on 2-3, so Sand
// gives 1.5/3, Ob 1/3 and Total 2.5/3. The stretch 1.5-2 is PB in the well but OB in the column.
TEST_F(StatFixture, ComparesTheWellWithItsColumnUpToTheActiveLevel) {
    well->moveActiveLevel(3);
    well->computeStatistics(column, record, global);
    EXPECT_EQ(record._name, "W1");
    expectRow(record, WellStat::Bottom, 0, 0, 0);
    expectRow(record, WellStat::Top, 3, 3, 3);
    expectRow(record, WellStat::Length, 3, 3, 3);
    expectRow(record, WellStat::Sand, 2.0 / 3, 1.5 / 3, 1.5 / 3);
    expectRow(record, WellStat::Ob, 1.0 / 3, 1.5 / 3, 1.0 / 3);
    expectRow(record, WellStat::Channel, 2.0 / 3, 1.5 / 3, 1.5 / 3);
    expectRow(record, WellStat::Total, 1, 1, 2.5 / 3);
    // The global record holds raw lengths until the domain normalises it.
    expectRow(global, WellStat::Sand, 2, 1.5, 1.5);
    expectRow(global, WellStat::Bottom, 0, 0, 0);
    expectRow(global, WellStat::Top, 3, 3, 3);
    EXPECT_TRUE(world.sink.contains("   - Intersection [1.5, 2] => Well(PB) vs Simu(OB)"));
}

TEST_F(StatFixture, OnlyTheLengthBelowTheActiveLevelCounts) {
    well->moveActiveLevel(1);
    well->computeStatistics(column, record, global);
    expectRow(record, WellStat::Length, 1, 1, 1);
    expectRow(record, WellStat::Bottom, 0, 0, 0);
    // Data and Simu keep the full tops of 3; the Match top drops to the active level, 1.
    expectRow(record, WellStat::Top, 3, 3, 1);
}

TEST_F(StatFixture, DifferentPlugsDoNotMatch) {
    auto mudWell = world.well({{MP, 1}});
    mudWell->moveActiveLevel(1);
    fillColumn(column, {{HP, 1}});
    mudWell->computeStatistics(column, record, global);
    expectRow(record, WellStat::MpHp, 1, 1, 0);
    // Both plugs count as channel, so the metre that fails to match as MP against HP matches here.
    expectRow(record, WellStat::Channel, 1, 1, 1);
}

TEST_F(StatFixture, WellBelowTheColumnStopsWithZeroLengths) {
    well->moveActiveLevel(3);
    fillColumn(column, {{PB, 1}}, 10.0);
    well->computeStatistics(column, record, global);
    EXPECT_TRUE(world.sink.contains("   - Deposits above well"));
    expectRow(record, WellStat::Length, 0, 0, 0);
    // The column starts at 10, above the well's top of 3, and the Match bottom then reads 3 rather
    // than 10.
    expectRow(record, WellStat::Bottom, 0, 10, 3);
    expectRow(global, WellStat::Length, 0, 0, 0);
}

TEST_F(StatFixture, GlobalRecordKeepsTheExtremeElevations) {
    well->moveActiveLevel(3);
    well->computeStatistics(column, record, global);
    auto deeper = world.well({{PB, 4}}, -2.0);
    deeper->moveActiveLevel(1);
    DepositionSet other;
    fillColumn(other, {{PB, 2.5}}, -1.0);
    deeper->computeStatistics(other, record, global);
    expectRow(global, WellStat::Bottom, -2, -1, -1);
    expectRow(global, WellStat::Top, 3, 3, 3);
    // The second well is compared from -1, where its column starts, to its active level 1, which
    // adds 2 m to the 3 m of the first.
    expectRow(global, WellStat::Length, 5, 5, 5);
}

TEST(WellStatTest, TextTableLayout) {
    WellStat record;
    record._name = "P1";
    record._worldPosition = Point2D(1500, 20.5);
    record._gridIndex = Point2D(3, 4);
    record.value(WellStat::Sand, WellStat::Match) = 0.5;
    record.value(WellStat::Bottom, WellStat::Data) = -12.345;
    const std::string text = record.toText();
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "P1 [1500 20.5] [3 4]\n"
              "               Data |       Simu |      Match\n");
    EXPECT_NE(text.find("Bottom :     -12.35 |       0.00 |       0.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sand   :       0.00 |       0.00 |       0.50\n"), std::string::npos) << text;
    WellStat total;
    total._name = "Total";
    EXPECT_EQ(total.toText().substr(0, 6), "Total\n");
    // The name line, the column heading and ten lines below them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
}

}  // namespace
}  // namespace ravol::test
