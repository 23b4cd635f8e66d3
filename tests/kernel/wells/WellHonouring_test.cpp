/*
 * Drives a Well through deposits, erosions and base removals, and checks how its active level
 * moves through its bricks. A table gives the bricks, a starting level and a series of
 * notifications; one parameterised test replays them on a new WellWorld and compares the final
 * level, the brick index and a trace message. The trace is needed because several cases end at the
 * same level for different reasons. The last two tests call the same methods with input that
 * breaks their conditions and check the text of the exception.
 */
#include <gtest/gtest.h>

#include "WellTestSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/wells/Well.h"

namespace ravol::test {
namespace {

// One notification of the column to its well, after the column changed to `column`.
struct Event {
    // Selects the call and with it the fields that count: a deposit uses all of them, an erosion
    // ignores `facies` and `th`, and a base removal ignores `column` as well.
    enum Kind { Deposit, Erosion, BaseRemoval } kind;
    uint8_t facies;  // deposit only
    // Added to `z` it gives the zdom of the traces: in case B1, -3 + 1 = -2, which lies below the
    // well's base at 0.
    double th;       // deposit only
    double z;        // deposit: zdep; erosion: new top; base removal: new bottom
    // Added to the new top it gives the water surface, twat in the traces: in case A1, -5 + 0.5 +
    // 1 = -3.5, and in the erosion A2a, 0.5 + 2 = 2.5. The dry cases pass 0.
    double wd;
    // Lists the whole column from the bottom up, not the change: the second event of G3 holds 1.95
    // m of PB, the 1 m from before plus the 0.95 m just laid.
    std::vector<Layer> column;
};

struct HonourCase {
    const char* name;
    // Runs from the bottom up, starting at level 0, with thicknesses in metres: {PB, 1}, {OB, 2}
    // makes brick 0 cover 0 to 1 and brick 1 cover 1 to 3.
    std::vector<Layer> bricks;
    // Case D is the one row with 1 in place of 4; its 2 m deposit is thicker than that.
    double maxDepth;
    // May lie above the top brick: the case that expects "Reactivated!" starts at 3 over bricks
    // that end at 2, and an erosion down to 1.5 brings the well back.
    double startLevel;
    // Decides whether the water surface counts. A wet well needs a `wd` above 0 in its events, as
    // the failure test below shows for an erosion.
    bool wet;
    std::vector<Event> events;
    // This is the level after the last event, which can differ from the one in the trace: case D
    // traces al=zmin=1.02 and ends at 2.
    double expectedLevel;
    // Counts from 0 at the bottom. In G3 the PB brick ends at 2 and the column at 1.95, and index
    // 1 shows that the well moves on to OB although 0.05 m is left.
    int32_t expectedBrick;
    // Some rows leave out the "Well W1: " prefix, so the text need not be a complete message.
    const char* expectedTrace;
};

class HonouringTest : public ::testing::TestWithParam<HonourCase> {};

TEST_P(HonouringTest, MovesTheActiveLevelAsTheCaseSays) {
    const HonourCase& c = GetParam();
    // Built anew for each case, so a trace left by another case cannot satisfy the check at the
    // end.
    WellWorld world;
    // The 0.0 is the base of the lowest brick, which the traces print as zb=0.
    auto well = world.well(c.bricks, 0.0, c.maxDepth);
    // Has to come before the events, because each of them moves the level from where it stands.
    well->moveActiveLevel(c.startLevel);
    well->setWet(c.wet);
    DepositionSet column;
    for (const Event& e : c.events) {
        // The column must show its new state before the well is told: onDeposit compares the
        // facies it is given with the column and fails if they differ.
        fillColumn(column, e.column);
        switch (e.kind) {
            case Event::Deposit:
                well->onDeposit(Facies(e.facies), e.th, e.z, e.wd, column);
                break;
            case Event::Erosion:
                well->onErosion(e.z, e.wd, column);
                break;
            case Event::BaseRemoval:
                // Unlike the two calls above, this one takes no column.
                well->onBaseRemoval(e.z, e.wd);
                break;
        }
    }
    // Levels come from sums such as 1.2 + 2, which are not exact in binary, hence the tolerance.
    EXPECT_NEAR(well->activeLevel(), c.expectedLevel, 1e-9) << c.name;
    EXPECT_EQ(well->activeBrickIndex(), c.expectedBrick) << c.name;
    // Tells apart cases whose numbers agree: G0, B1, B2 and A1 all end at level 0 in brick 0. On
    // failure all recorded texts are printed.
    EXPECT_TRUE(world.sink.contains(c.expectedTrace)) << c.name << "\n"
                                                      << ::testing::PrintToString(world.sink.texts());
}

// PB covers 0 to 2 and OB covers 2 to 3.
const std::vector<Layer> PB2_OB1 = {{PB, 2}, {OB, 1}};

// Rows often come in pairs around one decision. H3 and H2 share start, deposit and column, but
// their bricks give pob 0.571429 and 0.222222, and only H3 moves, to 2.5. A2a and A2b differ in
// the start level, 1 and 0, on either side of zdom=0.5. GoogleTest allows no spaces in parameter
// names, which some case names have, so the tests are called Case0, Case1 and so on; a row
// inserted in the middle renumbers those after it, and the failure output gives the real name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HonouringTest,
    ::testing::Values(
        // Dry well PB 2 m, OB 1 m, D 4: a PB metre on an empty column.
        HonourCase{"G2",
                   PB2_OB1,
                   4,
                   0,
                   false,
                   {{Event::Deposit, PB, 1, 0, 0, {{PB, 1}}}},
                   1,
                   0,
                   "Well W1: Dep. Case G2 al=zdom=1\n"},
        // A second PB deposit of 0.95 m leaves 0.05 m of the brick: G3 moves on to the OB brick.
        HonourCase{"G3",
                   PB2_OB1,
                   4,
                   0,
                   false,
                   {{Event::Deposit, PB, 1, 0, 0, {{PB, 1}}}, {Event::Deposit, PB, 0.95, 1, 0, {{PB, 1.95}}}},
                   2,
                   1,
                   "Well W1: Dep. Case G3 al=2\n"},
        // A deposit far above the active level jumps to the channel base, skipping the OB brick.
        HonourCase{"D",
                   {{PB, 0.2}, {OB, 0.2}, {PB, 2.6}},
                   1,
                   0,
                   false,
                   {{Event::Deposit, PB, 2, 0, 0, {{PB, 2}}}},
                   2,
                   2,
                   "Well W1: Dep. Case D al=zmin=1.02\n"},
        // PB laid on 1 m of OB just above the active level: half the column is non-channelized.
        HonourCase{"G0",
                   {{PB, 3}},
                   4,
                   0,
                   false,
                   {{Event::Deposit, PB, 1, 1, 0, {{OB, 1}, {PB, 1}}}},
                   0,
                   0,
                   "Well W1: Dep. Case G0 pob=0.5\n"},
        // Only the part of the OB unit above the active level counts (0.2 of 2.2).
        HonourCase{"G0 straddling unit",
                   {{PB, 4}},
                   4,
                   1,
                   false,
                   {{Event::Deposit, PB, 2, 1.2, 0, {{OB, 1.2}, {PB, 2}}}},
                   3.2,
                   0,
                   "Dep. Case G2 al=zdom=3.2\n"},
        HonourCase{"H3",
                   {{PB, 1}, {OB, 2}},
                   4,
                   0.5,
                   false,
                   {{Event::Deposit, OB, 2, 0.5, 0, {{PB, 0.5}, {OB, 2}}}},
                   2.5,
                   1,
                   "Well W1: Dep. Case H3 al=zob=2.5 as pob=0.571429\n"},
        HonourCase{"H2",
                   {{PB, 2}, {OB, 1}},
                   4,
                   0.5,
                   false,
                   {{Event::Deposit, OB, 2, 0.5, 0, {{PB, 0.5}, {OB, 2}}}},
                   0.5,
                   0,
                   "Well W1: Dep. Case H2 al=0.5 as zob=2.5 and pob=0.222222\n"},
        HonourCase{"H1",
                   {{PB, 3}},
                   4,
                   0.5,
                   false,
                   {{Event::Deposit, OB, 1, 0.5, 0, {{PB, 0.5}, {OB, 1}}}},
                   0.5,
                   0,
                   "Well W1: Dep. Case H1 al=0.5\n"},
        HonourCase{"neutral deposit",
                   {{PB, 3}},
                   4,
                   0.5,
                   false,
                   {{Event::Deposit, UDF, 1, 0.5, 0, {{PB, 0.5}, {UDF, 1}}}},
                   0.5,
                   0,
                   "Dep. Case H1 or H2 for neutral deposit al=0.5\n"},
        HonourCase{"F1 then F2",
                   {{OB, 1}, {LV, 2}},
                   4,
                   0,
                   false,
                   {{Event::Deposit, OB, 1.5, 0, 0, {{OB, 1.5}}}},
                   1.5,
                   1,
                   "Well W1: Dep. Case F2 al=zdom=1.5\n"},
        HonourCase{"B1",
                   {{PB, 2}},
                   4,
                   0,
                   false,
                   {{Event::Deposit, PB, 1, -3, 0, {{PB, 1}}}},
                   0,
                   0,
                   "Well W1: Dep. Case B1 zdom=-2 < zb=0\n"},
        HonourCase{"B2",
                   {{PB, 2}},
                   4,
                   0,
                   false,
                   {{Event::Deposit, PB, 1, 3, 0, {{PB, 1}}}},
                   0,
                   0,
                   "Well W1: Dep. Case B2 zdep=3 > zt=2\n"},
        HonourCase{"C",
                   {{PB, 2}},
                   4,
                   1.5,
                   false,
                   {{Event::Deposit, PB, 0.5, 0, 0, {{PB, 0.5}}}},
                   1.5,
                   0,
                   "Well W1: Dep. Case C zdom=0.5 < al=1.5\n"},
        // Wet well: the water surface decides.
        HonourCase{"A1",
                   {{PB, 2}},
                   4,
                   0,
                   true,
                   {{Event::Deposit, PB, 0.5, -5, 1, {{PB, 0.5}}}},
                   0,
                   0,
                   "Well W1: Dep. Case A1 twat=-3.5 < zb=0\n"},
        HonourCase{"A2a",
                   {{PB, 2}, {OB, 2}},
                   4,
                   1,
                   true,
                   {{Event::Deposit, OB, 0.5, 0, 2, {{OB, 0.5}}}},
                   2.5,
                   1,
                   "Well W1: Dep. Case A2a al=twat=2.5\n"},
        HonourCase{"A2b",
                   {{PB, 2}, {OB, 2}},
                   4,
                   0,
                   true,
                   {{Event::Deposit, OB, 0.5, 0, 2, {{OB, 0.5}}}},
                   0,
                   0,
                   "Well W1: Dep. Case A2b al=0 < zdom=0.5\n"},
        HonourCase{"A3",
                   {{PB, 2}, {OB, 2}},
                   4,
                   1,
                   true,
                   {{Event::Deposit, OB, 0.5, 0, 5, {{OB, 0.5}}}},
                   4,
                   1,
                   "Well W1: Dep. Case A3 al=zt=4\n"},
        HonourCase{"A4",
                   {{PB, 2}},
                   4,
                   0,
                   true,
                   {{Event::Deposit, OB, 0.5, 3, 5, {{OB, 0.5}}}},
                   0,
                   0,
                   "Well W1: Dep. Case A4 zdep=3 > zt=2\n"},
        HonourCase{"erosion A2a",
                   {{PB, 2}, {OB, 2}},
                   4,
                   1,
                   true,
                   {{Event::Erosion, 0, 0, 0.5, 2, {{OB, 0.5}}}},
                   2.5,
                   1,
                   "Well W1: ErD. Case A2a al=twat=2.5\n"},
        HonourCase{"erosion A4",
                   {{PB, 2}},
                   4,
                   0,
                   true,
                   {{Event::Erosion, 0, 0, 3, 5, {{OB, 0.5}}}},
                   0,
                   0,
                   "Well W1: ErD. Case A4 z=3 > zt=2\n"},
        // Erosion below the active level moves it down into lower bricks.
        HonourCase{"erosion None",
                   {{PB, 1}, {OB, 1}, {PB, 1}},
                   4,
                   2.5,
                   false,
                   {{Event::Erosion, 0, 0, 1.5, 0, {{PB, 1.5}}}},
                   1.5,
                   1,
                   "Well W1: ErD. Case None al=z=1.5\n"},
        HonourCase{"erosion into the first brick",
                   {{PB, 1}, {OB, 1}, {PB, 1}},
                   4,
                   2.5,
                   false,
                   {{Event::Erosion, 0, 0, 0.5, 0, {{PB, 0.5}}}},
                   1,
                   0,
                   "ErD. Case None al=z=0.5\n"},
        HonourCase{"erosion G0",
                   {{PB, 3}},
                   4,
                   0.5,
                   false,
                   {{Event::Erosion, 0, 0, 2, 0, {{PB, 0.5}, {OB, 1.5}}}},
                   0.5,
                   0,
                   "Well W1: ErD. Case G0 pob=1\n"},
        HonourCase{"erosion B1",
                   {{PB, 3}},
                   4,
                   0.5,
                   false,
                   {{Event::Erosion, 0, 0, -1, 0, {{PB, 0.5}}}},
                   0.5,
                   0,
                   "Well W1: ErD. Case B1 zdom=-1 < zb=0\n"},
        HonourCase{"erosion reactivates",
                   {{PB, 1}, {OB, 1}},
                   4,
                   3,
                   false,
                   {{Event::Erosion, 0, 0, 1.5, 0, {{PB, 1.5}}}},
                   1.5,
                   1,
                   "Well W1: Reactivated!\n"},
        HonourCase{"base removal C",
                   {{PB, 3}},
                   4,
                   1,
                   false,
                   {{Event::BaseRemoval, 0, 0, 0.5, 0, {}}},
                   1,
                   0,
                   "Well W1: ErU. Case C zdom=0.5 < al=1\n"},
        HonourCase{"base removal moves up",
                   {{PB, 1}, {OB, 2}},
                   4,
                   0,
                   false,
                   {{Event::Erosion, 0, 0, 3, 0, {}}, {Event::BaseRemoval, 0, 0, 1.5, 0, {}}},
                   1.5,
                   1,
                   ": New ab #1 [1,3] al = 1 : OB\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ------------------------------------------------------------------ failures

std::string failureText(const std::function<void()>& action) {
    // Both exception types end up as plain text, so a test can check the wording without knowing
    // which one was thrown. Any other type passes through to GoogleTest and fails the test there.
    try {
        action();
    } catch (const KernelException& e) {
        return e.what();
    } catch (const FatalMessage& e) {
        return e.what();
    }
    // Without an exception the text is empty and matches none of the expected messages, so a call
    // that goes through by mistake fails its test.
    return "";
}

TEST(HonouringFailureTest, InvariantsNameTheExpressionAndTheSource) {
    WellWorld world;
    // All three cases share this well and the column below, so their order counts: the second
    // makes the well wet and the third has to make it dry again.
    auto well = world.well({{PB, 2}});
    DepositionSet column;
    // The OB unit is what the third case needs: it announces a PB deposit that the column does not
    // show.
    fillColumn(column, {{OB, 1}});
    struct Case {
        std::function<void()> action;
        const char* expression;
    };
    // The conditions broken are a thickness of 0, a water depth of 0 on a wet well, and a facies
    // that differs from the column. The first call also announces PB over OB, so its expected text
    // shows that the thickness is checked before the facies.
    const Case cases[] = {
        {[&] { well->onDeposit(Facies(PB), 0.0, 0, 0, column); }, "th > 0. failed at ["},
        {[&] {
             well->setWet(true);
             well->onErosion(1, 0.0, column);
         },
         "(wd > 0. && is_wet()) || !is_wet() failed at ["},
        {[&] {
             well->setWet(false);
             well->onDeposit(Facies(PB), 1, 0.5, 0, column);
         },
         "tmpb->nature() == facies failed at ["},
    };
    for (const Case& c : cases) {
        const std::string text = failureText(c.action);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(text.rfind(c.expression, 0), 0u) << text;
        // The line number is left open, so edits to Well.cpp do not break the test as long as the
        // file keeps its path.
        EXPECT_NE(text.find("src/kernel/wells/Well.cpp, line: "), std::string::npos) << text;
    }
}

TEST(HonouringFailureTest, UnknownFaciesCodeIsFatal) {
    WellWorld world;
    // With this on, the fatal message itself is thrown and failureText can return its words.
    world.sink.setRaiseOnFatal(true);
    auto well = world.well({{PB, 2}});
    Facies odd;
    // The raw code 14 fits none of the three groups named in the expected message, which also
    // prints it.
    odd.set_raw(14);
    DepositionSet column;
    // The unit carries the same odd facies as the deposit, so the comparison of the two holds and
    // the call gets as far as the fatal message.
    column._units.emplace_back(odd, 100, 0);
    EXPECT_NE(failureText([&] {
                  well->onDeposit(odd, 1, 0, 0, column);
              }).find("Deposited brick is not Erodable, Non-Erodable or Neutral!! (14)"),
              std::string::npos);
    // With raising off, the same call must still not go on: it ends in a failed check whose
    // expression is plain "false".
    world.sink.setRaiseOnFatal(false);
    EXPECT_EQ(failureText([&] { well->onDeposit(odd, 1, 0, 0, column); }).rfind("false failed at [", 0), 0u);
}

}  // namespace
}  // namespace ravol::test
