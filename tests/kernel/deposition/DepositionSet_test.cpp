/*
 * Checks a column of deposited units against hand-computed results: units of whole thickness steps
 * and byte-sized age deltas, a bottom, a top, an age and a residual thinner than a step. Tests
 * build a column either through deposits or by writing its fields with setUnits, act on it, then
 * compare units, elevations, age and booked amounts. The tables drive parameterised tests; the
 * remaining tests cover stacking, queries, the attached well and the binary record. The lookup
 * tests compare faciesAt with a plain walk down the units, and the record tests alter or cut the
 * bytes that write() gives.
 */
#include "kernel/deposition/DepositionSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellTestSupport.h"
#include "support/FaciesCodes.h"

namespace ravol {
namespace {

// Absolute tolerance for elevations and amounts. It is far below one thickness step of 0.01, so a
// result that is off by a whole step still fails, while the rounding of decimal fractions such as
// 0.19 passes.
constexpr double TOL = 1e-9;
using namespace ravol::test::codes;
// This path is part of the failure text that expectInvariantFailure compares, so it must stay
// equal to the path the kernel's invariant check prints.
const char* const DEPOSITION_SET_SOURCE = "src/kernel/deposition/DepositionSet.cpp";

/// A unit as the tests write it: facies code, thickness steps, age delta.
struct U {
    // The grain class is not held here, so a comparison of U values says nothing about grain.
    // Tests that care about it read the units' facies themselves.
    uint8_t code = 0;
    // Steps and delta are ints for easy writing in tables, but a unit stores each in a byte. A
    // value above 255 would wrap in setUnits while the summed top still counted it in full.
    int steps = 0;
    int delta = 0;
    bool operator==(const U& other) const {
        return code == other.code && steps == other.steps && delta == other.delta;
    }
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages.
// The code is cast to int because a uint8_t would be streamed as a character.
void PrintTo(const U& u, std::ostream* out) {
    *out << "{" << int(u.code) << "," << u.steps << "," << u.delta << "}";
}

Facies fac(uint8_t code, uint8_t grain = 0) {
    return Facies(code, grain);
}

/// Fills the column with `units` (bottom first) from `zb`; the top is the bottom plus the units.
void setUnits(DepositionSet& column, const std::vector<U>& units, double zb, uint32_t age) {
    // The fields are written directly, so no budget is booked and no age gap is checked. Tests use
    // this to set up states a deposit would not give, such as an age smaller than the sum of the
    // deltas.
    column._units.clear();
    int steps = 0;
    for (const U& u : units) {
        column._units.emplace_back(fac(u.code), static_cast<uint8_t>(u.steps), static_cast<uint8_t>(u.delta));
        steps += u.steps;
    }
    column._zb = zb;
    // The steps are summed as integers and multiplied once, which rounds once instead of once per
    // unit. THREE_UNITS gives 10 + 5 + 4 = 19 steps, so a top of 0.19 above the bottom.
    column._zt = zb + steps * DU_STEP;
    column.setAge(age);
    // The top facies is stored apart from the units, so it has to be set to match the last one;
    // expectInvariants compares the two. An empty column gets the default Facies, whose code is
    // UDF.
    column.setTopFacies(units.empty() ? Facies() : fac(units.back().code));
}

// Turns the column's units into comparable U values, bottom first. The grain class is dropped on
// the way.
std::vector<U> unitsOf(const DepositionSet& column) {
    std::vector<U> out;
    for (const DepositionUnit& unit : column.units())
        out.push_back({unit._facies.code(), unit._steps, unit.age_delta()});
    return out;
}

// Gives the thickness from the units alone, as a second source to hold against top minus bottom.
// The integer sum keeps rounding from growing with the number of units.
double unitThickness(const DepositionSet& column) {
    int steps = 0;
    for (const DepositionUnit& unit : column.units()) steps += unit._steps;
    return steps * DU_STEP;
}

double sum(const MassBalance::ClassAmounts& amounts) {
    double total = 0.0;
    for (double v : amounts) total += v;
    return total;
}

/// The column's invariants after a deposit, an erosion or a base removal.
void expectInvariants(const DepositionSet& column) {
    EXPECT_GE(column.getTop(false), column.getBottom());
    // The level is an index into the erodibility profile, so it has to lie in 0 to size - 1 even
    // when the top is far above or below the levels.
    EXPECT_GE(column.level(), 0);
    EXPECT_LT(column.level(), static_cast<int32_t>(column.erodibilityProfile().size()));
    const uint8_t topCode = column.units().empty() ? UDF : column.units().back()._facies.code();
    EXPECT_EQ(column.getTopFacies().code(), topCode);
    // A residual of a full step or more would mean a unit that was not laid. The range is
    // therefore half open: 0 is allowed, DU_STEP is not.
    EXPECT_GE(column.getResidual(), 0.0);
    EXPECT_LT(column.getResidual(), DU_STEP);
}

// Passes when the action throws a KernelException whose text starts with the failed expression and
// the source path. The line number that follows is left open, so edits to that source do not break
// the tests. Another exception type is not caught here and fails the test through GoogleTest.
void expectInvariantFailure(const std::function<void()>& action, const std::string& expression) {
    try {
        action();
        // FAIL returns from this helper, not from the calling test, so the checks after the call
        // still run.
        FAIL() << "no failure for " << expression;
    } catch (const KernelException& e) {
        // Searching backwards from position 0 can match at index 0 alone, so a result of 0 means
        // that the text starts with the expected prefix. The whole message is printed on a
        // mismatch.
        EXPECT_EQ(
            std::string(e.what()).rfind(expression + " failed at [" + DEPOSITION_SET_SOURCE + ", line: ", 0),
            0u)
            << e.what();
    }
}

/// Test name of a table case: its description with every other character than a letter or a digit as '_'.
const auto caseName = [](const auto& info) {
    std::string name;
    // GoogleTest accepts letters, digits and underscores in these names and needs them to be
    // unique, so two descriptions that differ in punctuation alone would clash. The cast is needed
    // because isalnum is undefined for negative char values.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
};

// ---------------------------------------------------------------------------------------------
// Deposits: residual thickness and step counts

struct Deposit {
    double x;
    uint8_t code;
    uint32_t iteration;
};

struct ResidualCase {
    const char* name;
    // The start code matters because a residual is kept for the next deposit when that has the
    // facies of the top. With UDF as the top, a first thin deposit would be dropped by the second
    // instead of joining it.
    uint8_t startTopCode;
    std::vector<Deposit> deposits;
    std::vector<U> expected;
    // The residual expected after the last deposit, that is, the part thinner than a step.
    double thr;
    // The code the column reports as its top. It can differ from the last deposit's code, because
    // a deposit that lays no unit leaves the top facies alone.
    uint8_t topCode;
};

// Example for the second case: 0.006 + 0.006 = 0.012 gives one step and leaves 0.002. Its age
// delta is 2, not 1, because the first deposit laid no unit and so left the column's age at 0. In
// the fourth case the units stay two, although their code is the same.
const ResidualCase RESIDUAL_CASES[] = {
    {"first thin deposit waits in the residual", OB, {{0.006, OB, 1}}, {}, 0.006, OB},
    {"second thin deposit of the same code completes a step",
     OB,
     {{0.006, OB, 1}, {0.006, OB, 2}},
     {{OB, 1, 2}},
     0.002,
     OB},
    {"another code discards the residual", OB, {{0.006, OB, 1}, {0.006, PB, 2}}, {}, 0.006, OB},
    {"residual joins the next deposit",
     UDF,
     {{0.015, OB, 1}, {0.007, OB, 2}},
     {{OB, 1, 1}, {OB, 1, 1}},
     0.002,
     OB},
    {"residual dropped at a change of facies",
     UDF,
     {{0.015, OB, 1}, {0.015, PB, 2}},
     {{OB, 1, 1}, {PB, 1, 1}},
     0.005,
     PB},
    {"3 m splits into 255 and 45 steps", UDF, {{3.0, PB, 5}}, {{PB, 255, 5}, {PB, 45, 0}}, 0.0, PB},
    {"whole steps are not lost to rounding",
     UDF,
     {{0.03, OB, 1}, {0.07, OB, 1}},
     {{OB, 3, 1}, {OB, 7, 0}},
     0.0,
     OB},
    {"zero and negative thicknesses are ignored", UDF, {{0.0, OB, 1}, {-0.5, OB, 1}}, {}, 0.0, UDF},
};

class ResidualTest : public ::testing::TestWithParam<ResidualCase> {};

// Runs the case's deposits on one column and checks the thickness balance after each, then the
// final units, residual and top. The balance is taken per deposit because a change of facies drops
// the old residual, so the total put in need not be in the column at the end.
TEST_P(ResidualTest, UnitsResidualAndConservation) {
    const ResidualCase& c = GetParam();
    DepositionSet column;
    column.setTopFacies(fac(c.startTopCode));
    MassBalance mb(false);
    for (const Deposit& d : c.deposits) {
        // Read before the deposit, which replaces both the top facies and the residual. The
        // waiting amount counts as input when the facies matches the top; otherwise the column
        // discards it.
        const double carried = fac(d.code) == column.getTopFacies() ? column.getResidual() : 0.0;
        const double before = column.getTop(false);
        column.deposit(d.x, fac(d.code), d.iteration, mb);
        // What came in is now in the units or in the residual.
        if (d.x > 0) {
            // Example: with 0.005 waiting, a deposit of 0.007 of the same facies raises the top by
            // 0.01 and leaves 0.002, and 0.01 + 0.002 equals 0.007 + 0.005.
            EXPECT_NEAR(column.getTop(false) - before + column.getResidual(), d.x + carried, TOL);
        }
    }
    EXPECT_EQ(unitsOf(column), c.expected);
    EXPECT_NEAR(column.getResidual(), c.thr, TOL);
    EXPECT_EQ(column.getTopFacies().code(), c.topCode);
    // The residual is not part of the top, so top minus bottom has to equal the thickness of the
    // units alone.
    EXPECT_NEAR(column.getTop(false) - column.getBottom(), unitThickness(column), TOL);
}

// Runs the same deposits through two columns: one books in its own deposit call, the other hands
// back the amount and leaves the booking to the caller. Units, residual, ages and both budgets
// must agree.
TEST_P(ResidualTest, UnbookedDepositsLayTheUnitsAndLeaveTheBooksOfDeposits) {
    const ResidualCase& c = GetParam();
    DepositionSet booked;
    DepositionSet unbooked;
    booked.setTopFacies(fac(c.startTopCode));
    unbooked.setTopFacies(fac(c.startTopCode));
    MassBalance byColumn(false);
    MassBalance byCaller(false);
    for (const Deposit& d : c.deposits) {
        booked.deposit(d.x, fac(d.code, 3), d.iteration, byColumn);
        // The returned amount is what the caller has to book, which may be nothing, as for a
        // deposit that lays no unit. Dropping the return value would leave the budget short of
        // what the units hold.
        const double left = unbooked.depositUnbooked(d.x, fac(d.code, 3), d.iteration);
        if (left > 0.0) byCaller.bookDeposit(left, fac(d.code, 3));
        unbooked.tellBlock();
    }
    // The sizes are asserted first because the loop indexes both columns with the same k.
    ASSERT_EQ(unbooked.units().size(), booked.units().size());
    for (size_t k = 0; k < booked.units().size(); ++k) {
        EXPECT_EQ(unbooked.units()[k]._facies.code(), booked.units()[k]._facies.code()) << k;
        EXPECT_EQ(unbooked.units()[k]._facies.grain_class(), booked.units()[k]._facies.grain_class()) << k;
        EXPECT_EQ(unbooked.units()[k]._steps, booked.units()[k]._steps) << k;
        EXPECT_EQ(unbooked.units()[k].age_delta(), booked.units()[k].age_delta()) << k;
    }
    // Compared exactly, without TOL: both ways of depositing have to run through the same
    // arithmetic, so even the last bit must agree.
    EXPECT_EQ(unbooked.getTop(false), booked.getTop(false));
    EXPECT_EQ(unbooked.getResidual(), booked.getResidual());
    EXPECT_EQ(unbooked.getTopFacies().code(), booked.getTopFacies().code());
    EXPECT_EQ(unbooked.getTopFacies().grain_class(), booked.getTopFacies().grain_class());
    EXPECT_EQ(unbooked.age(), booked.age());
    EXPECT_EQ(byCaller.deposited(), byColumn.deposited());
    EXPECT_EQ(byCaller.available(), byColumn.available());
}

INSTANTIATE_TEST_SUITE_P(DepositionSet, ResidualTest, ::testing::ValuesIn(RESIDUAL_CASES), caseName);

// The 300 steps exceed the 255 a unit can hold, so the thickness is laid in two units, yet the top
// must come out as exactly 3.0 and the budget must receive the full amount in class 10.
TEST(DepositionSetTest, ThreeMetresRiseTheTopExactlyAndBookTheBudget) {
    DepositionSet column;
    MassBalance mb(false);
    column.deposit(3.0, fac(PB, 10), 5, mb);
    EXPECT_EQ(column.getTop(false), 3.0);
    EXPECT_EQ(column.age(), 5u);
    EXPECT_NEAR(mb.deposited()[10], 3.0, TOL);
    EXPECT_EQ(column.getTopFacies().grain_class(), 10);
}

TEST(DepositionSetTest, BudgetPiecesGiveTheUnitsTheirGrainClasses) {
    // Active budget: 0.3 m of class 14, then 0.2 m of class 12, the rest from class 0.
    MassBalance mb(true);
    // The braces zero every class, so classes 14 and 12 are the ones with an amount to give.
    MassBalance::ClassAmounts input{};
    input[14] = 0.3;
    input[12] = 0.2;
    mb.setInputVolumes(input);
    DepositionSet column;
    column.deposit(1.0, fac(PB, 10), 2, mb);
    // The metre is cut where the supply of a class ends: 30 steps, 20 steps and the remaining 50.
    // The first piece carries the age delta of 2 and the others 0, since they belong to the same
    // iteration. The assertion also guards the indexing below.
    ASSERT_EQ(unitsOf(column), (std::vector<U>{{PB, 30, 2}, {PB, 20, 0}, {PB, 50, 0}}));
    EXPECT_EQ(column.units()[0]._facies.grain_class(), 14);
    EXPECT_EQ(column.units()[1]._facies.grain_class(), 12);
    EXPECT_EQ(column.units()[2]._facies.grain_class(), 0);
    // The top facies takes the grain of the last piece laid, not the class 10 that was asked for.
    EXPECT_EQ(column.getTopFacies().grain_class(), 0);
    EXPECT_NEAR(column.getTop(false), 1.0, TOL);
}

TEST(DepositionSetTest, DepositWithGrainGivesEveryUnitTheGrain) {
    DepositionSet column;
    MassBalance mb(false);
    column.depositWithGrain(3.0, fac(PB, 10), 0.5, 1, mb);
    ASSERT_EQ(column.units().size(), 2u);
    // A grain of 0.5 is class 7, as class k stands for (k + 1) / 16. Both the 255-step unit and
    // the 45-step unit must carry it.
    for (const DepositionUnit& unit : column.units()) EXPECT_EQ(unit._facies.grain_class(), 7);
    // The budget still books the byte's own class.
    EXPECT_NEAR(mb.deposited()[10], 3.0, TOL);
}

TEST(DepositionSetTest, DepositUpToFillsToTheElevationOnly) {
    DepositionSet column;
    MassBalance mb(false);
    column.depositUpTo(0.5, fac(OB), 1, mb);
    EXPECT_NEAR(column.getTop(false), 0.5, TOL);
    // The target lies below the top of 0.5, so nothing is laid and nothing is cut away. The age
    // must stay 1 too, although the call names iteration 2.
    column.depositUpTo(0.2, fac(OB), 2, mb);
    EXPECT_NEAR(column.getTop(false), 0.5, TOL);
    EXPECT_EQ(column.age(), 1u);
    column.depositUpToWithGrain(0.8, fac(OB), 1.0, 3, mb);
    EXPECT_NEAR(column.getTop(false), 0.8, TOL);
    // A grain of 1.0 gives class 15, the highest, since (15 + 1) / 16 = 1.
    EXPECT_EQ(column.getTopFacies().grain_class(), 15);
}

// ---------------------------------------------------------------------------------------------
// Deposits: age gaps and the order of ages

struct AgeCase {
    uint32_t previous;
    uint32_t iteration;
    std::vector<U> expected;
};

// A gap of up to 255 fits in the deposit's own age delta. A larger one is divided by 255: the
// quotient is the number of fillers without thickness, the remainder goes to the deposit. 700 -
// 100 = 600 gives two fillers and 90, and 510 gives two fillers and 0.
const AgeCase AGE_CASES[] = {
    {100, 700, {{OB, 0, 255}, {OB, 0, 255}, {OB, 5, 90}}},
    {100, 355, {{OB, 5, 255}}},
    {100, 356, {{OB, 0, 255}, {OB, 5, 1}}},
    {0, 510, {{OB, 0, 255}, {OB, 0, 255}, {OB, 5, 0}}},
    {7, 7, {{OB, 5, 0}}},
};

class AgeGapTest : public ::testing::TestWithParam<AgeCase> {};

// Each case starts from an empty column of a given age, lays 5 steps and checks that the deltas
// add up to the gap. Eroding those steps must also take the fillers below them, or the age would
// not return to where it started.
TEST_P(AgeGapTest, FillersCarryTheGapAndTheAgeAddsUp) {
    const AgeCase& c = GetParam();
    DepositionSet column;
    column.setAge(c.previous);
    MassBalance mb(false);
    column.deposit(0.05, fac(OB), c.iteration, mb);
    EXPECT_EQ(unitsOf(column), c.expected);
    EXPECT_EQ(column.age(), c.iteration);
    uint32_t deltas = 0;
    for (const U& u : c.expected) deltas += u.delta;
    EXPECT_EQ(deltas, c.iteration - c.previous);
    // Eroding the deposit gives the previous age back.
    column.erode(0.05, nullptr);
    EXPECT_EQ(column.age(), c.previous);
    EXPECT_TRUE(column.units().empty());
}

INSTANTIATE_TEST_SUITE_P(DepositionSet, AgeGapTest, ::testing::ValuesIn(AGE_CASES));

TEST(DepositionSetTest, DepositEarlierThanTheLastOneFailsAfterKeepingItsResidual) {
    DepositionSet column;
    column.setAge(10);
    MassBalance mb(false);
    column.deposit(0.004, fac(OB), 9, mb);  // thinner than a step: no check
    EXPECT_NEAR(column.getResidual(), 0.004, TOL);
    // The residual is replaced before the age check fails. 0.051 leaves 0.001 beyond its 5 steps;
    // had the earlier 0.004 joined, it would be 0.005.
    expectInvariantFailure([&] { column.deposit(0.051, fac(OB), 9, mb); }, "a >= _age");
    // The earlier residual went with the undefined top facies; the failing deposit's stays.
    EXPECT_NEAR(column.getResidual(), 0.001, TOL);
    EXPECT_TRUE(column.units().empty());
    EXPECT_EQ(column.age(), 10u);
}

TEST(DepositionSetTest, AnAgeGapBeyondTheBoundIsRefusedNamingItAndLeavesTheColumnAsItWas) {
    // A saved age far above the block's ages: each column would take a filler per 255 iterations.
    constexpr uint32_t MAX = DepositionSet::MAX_AGE_GAP;
    struct Case {
        uint32_t previous;
        uint32_t iteration;
        bool laid;
    };
    // The bound is inclusive: a gap of exactly MAX is laid and one more iteration is refused. The
    // last case puts an allowed gap at the upper end of int32, so it is the gap that counts and
    // not the age itself.
    const Case cases[] = {
        {3, 3 + MAX, true},
        {3, 4 + MAX, false},
        {3, 2147483647u, false},
        {2147483647u - MAX, 2147483647u, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.previous) + " -> " + std::to_string(c.iteration);
        DepositionSet column;
        column.setAge(c.previous);
        MassBalance mb(false);
        if (c.laid) {
            column.deposit(0.05, fac(OB), c.iteration, mb);
            // 1000000 / 255 gives 3921 fillers and a remainder of 145, which the deposited unit
            // carries, so 3922 units in all.
            EXPECT_EQ(column.units().size(), MAX / 255 + 1) << name;
            EXPECT_EQ(column.age(), c.iteration) << name;
            continue;
        }
        const uint32_t gap = c.iteration - c.previous;
        try {
            column.deposit(0.05, fac(OB), c.iteration, mb);
            // ADD_FAILURE does not return, so the remaining checks and cases still run.
            ADD_FAILURE() << name << ": laid";
        } catch (const KernelException& e) {
            // The whole message is compared and it spells out 1000000, so a change of MAX_AGE_GAP
            // needs this text changed as well.
            EXPECT_EQ(std::string(e.what()), "A deposit at iteration " + std::to_string(c.iteration) +
                                                 " on a column last deposited at iteration " +
                                                 std::to_string(c.previous) + " would fill an age gap of " +
                                                 std::to_string(gap) +
                                                 " iterations, more than the 1000000 a deposit may fill")
                << name;
        }
        // The refusal has to come before any filler is laid; otherwise the column would keep part
        // of the gap.
        EXPECT_TRUE(column.units().empty()) << name;
        EXPECT_EQ(column.age(), c.previous) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Erosion

const std::vector<U> THREE_UNITS = {{OB, 10, 0}, {PB, 5, 3}, {CL, 4, 2}};  // top 0.19, age 5

struct ErodeCase {
    const char* name;
    std::vector<U> start;
    uint32_t age;
    // The thickness asked for, which can differ from what is removed and from what is booked.
    double x;
    std::vector<U> expected;
    double top;
    double bottom;
    uint32_t ageAfter;
    // Total expected in the budget's eroded amounts. It counts deposits alone: a cut of 0.25
    // through 0.19 of units books 0.19.
    double booked;
};

// Copies THREE_UNITS while the table is initialised, so it has to stay below that definition in
// this file. Whole units take their age delta with them and a shortened unit keeps its own: a cut
// of 0.06 removes CL (age 5 - 2 = 3) and two steps of PB, leaving age 3. Once the units are gone,
// the remaining 0.06 of a 0.25 cut lowers bottom and top together.
const ErodeCase ERODE_CASES[] = {
    {"part of a step is not eroded",
     THREE_UNITS,
     5,
     0.019,
     {{OB, 10, 0}, {PB, 5, 3}, {CL, 3, 2}},
     0.18,
     0,
     5,
     0.01},
    {"exactly the top unit", THREE_UNITS, 5, 0.04, {{OB, 10, 0}, {PB, 5, 3}}, 0.15, 0, 3, 0.04},
    {"across two units", THREE_UNITS, 5, 0.06, {{OB, 10, 0}, {PB, 3, 3}}, 0.13, 0, 3, 0.06},
    {"below the deposits", THREE_UNITS, 5, 0.25, {}, -0.06, -0.06, 0, 0.19},
    {"zero drops the fillers on top",
     {{OB, 10, 0}, {OB, 0, 255}, {OB, 0, 100}},
     400,
     0.0,
     {{OB, 10, 0}},
     0.1,
     0,
     45,
     0},
    {"a filler under the eroded unit goes too",
     {{OB, 10, 0}, {PB, 0, 50}, {CL, 2, 7}},
     57,
     0.02,
     {{OB, 10, 0}},
     0.1,
     0,
     0,
     0.02},
    {"negative does nothing", THREE_UNITS, 5, -0.5, THREE_UNITS, 0.19, 0, 5, 0},
};

class ErodeTest : public ::testing::TestWithParam<ErodeCase> {};

// Each case is checked three ways: against the expected units and elevations, against the budget,
// and by comparing the units' thickness with top minus bottom.
TEST_P(ErodeTest, RemovesWholeStepsFromTheTop) {
    const ErodeCase& c = GetParam();
    DepositionSet column;
    setUnits(column, c.start, 0.0, c.age);
    MassBalance mb(false);
    column.erode(c.x, &mb);
    EXPECT_EQ(unitsOf(column), c.expected);
    EXPECT_NEAR(column.getTop(false), c.top, TOL);
    EXPECT_NEAR(column.getBottom(), c.bottom, TOL);
    EXPECT_EQ(column.age(), c.ageAfter);
    // The budget gets back exactly what the units lost.
    EXPECT_NEAR(sum(mb.eroded()), c.booked, TOL);
    EXPECT_NEAR(unitThickness(column), column.getTop(false) - column.getBottom(), TOL);
    expectInvariants(column);
}

INSTANTIATE_TEST_SUITE_P(DepositionSet, ErodeTest, ::testing::ValuesIn(ERODE_CASES), caseName);

TEST(DepositionSetTest, ErosionBooksEachUnitInItsOwnClass) {
    DepositionSet column;
    setUnits(column, THREE_UNITS, 0.0, 5);
    // setUnits gives class 0 to each unit, so the classes are written in afterwards. The cut of
    // 0.06 takes the 4 steps of class 13 and then 2 steps of class 10.
    column._units[2]._facies = fac(CL, 13);
    column._units[1]._facies = fac(PB, 10);
    MassBalance mb(false);
    column.erode(0.06, &mb);
    EXPECT_NEAR(mb.eroded()[13], 0.04, TOL);
    EXPECT_NEAR(mb.eroded()[10], 0.02, TOL);
}

TEST(DepositionSetTest, ErodingTheCoarsestGrainClassBooksItAsClass14) {
    DepositionSet column;
    MassBalance mb(false);
    column.depositWithGrain(0.2, fac(LV), 1.0, 1, mb);
    // The unit itself holds class 15, while its erosion is booked one class lower. Unit classes
    // and budget classes must therefore not be compared directly for the coarsest grain.
    ASSERT_EQ(column.units().back()._facies.grain_class(), 15);
    column.erode(0.2, &mb);
    EXPECT_NEAR(mb.eroded()[14], 0.2, TOL);
    EXPECT_TRUE(column.units().empty());
}

TEST(DepositionSetTest, ErosionClearsTheResidualAndRefreshesTheTopFacies) {
    DepositionSet column;
    MassBalance mb(false);
    // Leaves 10 steps of OB and 0.005 waiting. The PB deposit drops that amount and leaves 0.002
    // of its own beyond 5 steps.
    column.deposit(0.105, fac(OB), 1, mb);
    column.deposit(0.052, fac(PB), 2, mb);
    EXPECT_NEAR(column.getResidual(), 0.002, TOL);
    // An erosion of zero removes no unit here but still clears the residual.
    column.erode(0.0, nullptr);
    EXPECT_EQ(column.getResidual(), 0.0);
    column.erode(0.05, nullptr);
    EXPECT_EQ(column.getTopFacies().code(), OB);
    EXPECT_EQ(column.age(), 1u);
}

TEST(DepositionSetTest, ErodingAUnitOlderThanTheColumnFailsAfterTheUnitsAbove) {
    DepositionSet column;
    // The column's age is 4 while its deltas sum to 11, so the OB unit claims more iterations than
    // the column has.
    setUnits(column, {{OB, 5, 10}, {PB, 2, 1}}, 0.0, 4);
    // PB goes first and takes the age from 4 to 3; then OB's delta of 10 exceeds 3. The age is
    // unsigned, so subtracting without this check would wrap to a huge value.
    expectInvariantFailure([&] { column.erode(0.07, nullptr); }, "du.age_delta() <= _age");
    // The failure is not rolled back: the unit above stays removed, and units, top and age agree
    // on the state reached so far.
    EXPECT_EQ(unitsOf(column), (std::vector<U>{{OB, 5, 10}}));
    EXPECT_NEAR(column.getTop(false), 0.05, TOL);
    EXPECT_EQ(column.age(), 3u);
}

TEST(DepositionSetTest, ErodeDownToAndToWaterBed) {
    DepositionSet column;
    setUnits(column, THREE_UNITS, 0.0, 5);
    column.erodeDownTo(0.25, nullptr);  // above the top: nothing
    EXPECT_NEAR(column.getTop(false), 0.19, TOL);
    column.erodeDownTo(0.15, nullptr);
    EXPECT_NEAR(column.getTop(false), 0.15, TOL);
    column.erodeToWaterBed(0.0);  // dry: nothing
    EXPECT_NEAR(column.getTop(false), 0.15, TOL);
    column.setWaterDepth(0.1);
    // The argument is the water surface and the bed lies one water depth below it: 0.22 - 0.1 =
    // 0.12, so 3 steps are cut from the top of 0.15.
    column.erodeToWaterBed(0.22);  // bed at 0.12
    EXPECT_NEAR(column.getTop(false), 0.12, TOL);
    column.erodeToWaterBed(0.3);  // bed above the top: nothing
    EXPECT_NEAR(column.getTop(false), 0.12, TOL);
}

// ---------------------------------------------------------------------------------------------
// Removal from the base

struct BaseCase {
    const char* name;
    double x;
    std::vector<U> expected;
    double bottom;
    double top;
    uint8_t topCode;
};

// Steps are taken from the bottom up: 0.12 removes the 10 steps of OB and 2 of PB, leaving 3. When
// more is removed than the column holds, bottom and top meet at the new bottom, here 0.25, and the
// top facies becomes undefined.
const BaseCase BASE_CASES[] = {
    {"inside the bottom unit", 0.05, {{OB, 5, 0}, {PB, 5, 3}, {CL, 4, 2}}, 0.05, 0.19, CL},
    {"into the second unit", 0.12, {{PB, 3, 3}, {CL, 4, 2}}, 0.12, 0.19, CL},
    {"two whole units", 0.15, {{CL, 4, 2}}, 0.15, 0.19, CL},
    {"more than the column", 0.25, {}, 0.25, 0.25, UDF},
    {"negative does nothing", -1.0, THREE_UNITS, 0.0, 0.19, CL},
};

class RemoveFromBaseTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(RemoveFromBaseTest, RaisesTheBottomByWholeSteps) {
    const BaseCase& c = GetParam();
    DepositionSet column;
    setUnits(column, THREE_UNITS, 0.0, 5);
    column.removeFromBase(c.x);
    EXPECT_EQ(unitsOf(column), c.expected);
    EXPECT_NEAR(column.getBottom(), c.bottom, TOL);
    EXPECT_NEAR(column.getTop(false), c.top, TOL);
    EXPECT_EQ(column.getTopFacies().code(), c.topCode);
    // Removal from the base leaves the age alone, unlike erosion, which takes back the deltas of
    // the units it removes.
    EXPECT_EQ(column.age(), 5u);
    EXPECT_NEAR(unitThickness(column), column.getTop(false) - column.getBottom(), TOL);
    expectInvariants(column);
}

INSTANTIATE_TEST_SUITE_P(DepositionSet, RemoveFromBaseTest, ::testing::ValuesIn(BASE_CASES), caseName);

TEST(DepositionSetTest, BaseRemovalPastTheTopEatsTheResidual) {
    MassBalance mb(false);
    struct Case {
        double x;
        double thr;
    };
    // 0.05 of units and 0.008 waiting: an overshoot of 0.01 takes all of it.
    for (const Case& c : {Case{0.06, 0.0}, Case{0.05, 0.008}}) {
        DepositionSet column;
        column.deposit(0.058, fac(OB), 1, mb);
        // The 0.058 was laid as 5 steps with 0.008 left waiting. Removing 0.06 passes the units by
        // 0.01, which is more than the residual, so the result is 0 and not a negative amount.
        column.removeFromBase(c.x);
        EXPECT_NEAR(column.getResidual(), c.thr, TOL) << c.x;
        EXPECT_NEAR(column.getTop(false), column.getBottom(), TOL);
    }
    // A top left below the unit steps: the overshoot is smaller than the residual.
    DepositionSet column;
    column.deposit(0.058, fac(OB), 1, mb);
    // Written directly so that the top lies 0.005 below the summed units. Raising the bottom to
    // 0.05 then passes the top by 0.005, which leaves 0.008 - 0.005 = 0.003, and the top is lifted
    // to the bottom.
    column._zt = 0.045;
    column.removeFromBase(0.05);
    EXPECT_NEAR(column.getResidual(), 0.003, TOL);
    EXPECT_NEAR(column.getTop(false), 0.05, TOL);
}

// ---------------------------------------------------------------------------------------------
// Stacking on a basement

TEST(DepositionSetTest, StackingOverAGapFillsItWithUndefinedUnits) {
    DepositionSet basement;
    setUnits(basement, {{PB, 10, 0}}, -5.0, 20);
    DepositionSet column;
    // The basement's top is at -4.9 and this column's bottom at -1.9, a gap of 300 steps. The
    // remainder of 45 is laid first and the whole unit of 255 above it.
    setUnits(column, {{OB, 5, 4}}, -1.9, 30);
    column.stackOnBasement(basement);
    EXPECT_EQ(unitsOf(column), (std::vector<U>{{PB, 10, 0}, {UDF, 45, 0}, {UDF, 255, 0}, {OB, 5, 4}}));
    EXPECT_NEAR(column.getBottom(), -5.0, TOL);
    EXPECT_NEAR(column.getTop(false), -1.85, TOL);
    EXPECT_EQ(column.age(), 30u);
    EXPECT_EQ(column.getTopFacies().code(), OB);
    EXPECT_NEAR(unitThickness(column), column.getTop(false) - column.getBottom(), TOL);
}

TEST(DepositionSetTest, TheDeepestGapWithinTheElevationLimitsFillsBottomUp) {
    // The basement's top at the lowest elevation a record may hold, the column's bottom at the
    // highest: 2e7 steps of gap, 78432 undefined units. Filling it by insertion at a fixed place
    // moves about 3e9 units; appending moves none.
    DepositionSet basement;
    setUnits(basement, {{PB, 10, 0}}, -InputLimits::ELEVATION - 0.1, 20);
    DepositionSet column;
    setUnits(column, {{OB, 5, 4}}, InputLimits::ELEVATION, 30);
    column.stackOnBasement(basement);
    const std::vector<U> units = unitsOf(column);
    // 2e7 steps make 78431 whole units and a remainder, so 78432 undefined units, plus one unit of
    // the basement and one of the column.
    ASSERT_EQ(units.size(), 78434u);
    EXPECT_EQ(units.front(), (U{PB, 10, 0}));
    EXPECT_EQ(units.back(), (U{OB, 5, 4}));
    // The remainder lies at the bottom of the gap, every unit above it is whole.
    EXPECT_EQ(units[1].code, UDF);
    EXPECT_LT(units[1].steps, DU_MAX_STEPS);
    // 64 bits wide to keep the sum clear of any int limit, whatever the gap.
    int64_t gapSteps = units[1].steps;
    // Starts above the basement unit and the remainder, and stops before the last unit, which is
    // the column's own OB.
    for (size_t k = 2; k + 1 < units.size(); ++k) {
        // ASSERT ends the test at the first wrong unit instead of reporting tens of thousands of
        // them.
        ASSERT_EQ(units[k], (U{UDF, DU_MAX_STEPS, 0})) << k;
        gapSteps += units[k].steps;
    }
    // At elevations this far from zero the gap is not an exact multiple of a step, so the count
    // may be off by one.
    EXPECT_NEAR(static_cast<double>(gapSteps), 2e7, 1.0);
    EXPECT_NEAR(column.getBottom(), -InputLimits::ELEVATION - 0.1, TOL);
}

TEST(DepositionSetTest, StackingOverAnOverlapCutsTheUnitAndFillsTheAgeGap) {
    // Ages: OB 510, PB 600, CL 605; the basement's top 0.15 cuts the PB unit (0.10 to 0.20).
    DepositionSet column;
    setUnits(column, {{OB, 10, 0}, {PB, 10, 90}, {CL, 5, 5}}, 0.0, 605);
    DepositionSet basement;
    setUnits(basement, {{LV, 25, 0}}, -0.1, 90);
    column.stackOnBasement(basement);
    // OB lies wholly below 0.15 and is dropped, and PB keeps the 5 steps above the cut. PB is of
    // age 600 and the basement of age 90, so 510 iterations must be bridged: two fillers of 255
    // and a delta of 0 on PB itself.
    EXPECT_EQ(unitsOf(column),
              (std::vector<U>{{LV, 25, 0}, {UDF, 0, 255}, {UDF, 0, 255}, {PB, 5, 0}, {CL, 5, 5}}));
    EXPECT_NEAR(column.getBottom(), -0.1, TOL);
    EXPECT_NEAR(column.getTop(false), 0.25, TOL);
    EXPECT_EQ(column.age(), 605u);
    EXPECT_NEAR(unitThickness(column), column.getTop(false) - column.getBottom(), TOL);
    // The unit ages still add up from the basement's age.
    uint32_t deltas = 0;
    // Starts at 1 because the basement unit's delta is already contained in the basement's age of
    // 90.
    for (size_t k = 1; k < column.units().size(); ++k) deltas += column.units()[k].age_delta();
    EXPECT_EQ(90u + deltas, column.age());
}

TEST(DepositionSetTest, StackingOnAYoungerBasementFails) {
    DepositionSet column;
    setUnits(column, {{OB, 10, 0}, {PB, 10, 3}}, 0.0, 3);
    DepositionSet basement;
    setUnits(basement, {{LV, 15, 0}}, 0.0, 4);
    // The cut at 0.15 falls in the PB unit of age 3, while the basement is of age 4. The age gap
    // would be negative, which no filler can express.
    expectInvariantFailure([&] { column.stackOnBasement(basement); }, "ds.age() <= a");
}

TEST(DepositionSetTest, StackingAnEmptyOrLowerColumnTakesTheBasement) {
    DepositionSet basement;
    MassBalance mb(false);
    // 0.305 is laid as 30 steps with 0.005 waiting, so the test can see whether the residual is
    // taken over as well.
    basement.deposit(0.305, fac(LV), 12, mb);
    // The columns start at 0.1: one is empty, the other ends at 0.2. Both lie below the basement's
    // top at 0.3, so nothing of them may remain.
    for (const std::vector<U>& units : {std::vector<U>{}, std::vector<U>{{OB, 10, 0}}}) {
        DepositionSet column;
        setUnits(column, units, 0.1, 3);
        column.stackOnBasement(basement);
        EXPECT_EQ(unitsOf(column), unitsOf(basement));
        EXPECT_EQ(column.age(), 12u);
        EXPECT_NEAR(column.getResidual(), 0.005, TOL);
        EXPECT_NEAR(column.getTop(false), 0.3, TOL);
        EXPECT_NEAR(column.getBottom(), 0.0, TOL);
        EXPECT_EQ(column.getTopFacies().code(), LV);
    }
}

// ---------------------------------------------------------------------------------------------
// Refilling

TEST(DepositionSetTest, RefillingRebuildsTheThicknessInOneFacies) {
    struct Case {
        uint32_t age;
        std::vector<U> expected;
    };
    // The 3.5 between bottom and top become 255 + 95 steps. The column's whole age is spread again
    // from zero: 600 gives two fillers and 90 on the first thick unit, while 100 fits in that
    // unit's own delta. The fillers carry the new facies too.
    const Case cases[] = {
        {600, {{CL, 0, 255}, {CL, 0, 255}, {CL, 255, 90}, {CL, 95, 0}}},
        {100, {{CL, 255, 100}, {CL, 95, 0}}},
    };
    for (const Case& c : cases) {
        DepositionSet column;
        setUnits(column, {{OB, 100, 0}, {PB, 250, 10}}, 1.0, c.age);
        column._zt = 4.5;
        column.refillWithFacies(fac(CL));
        EXPECT_EQ(unitsOf(column), c.expected) << c.age;
        EXPECT_NEAR(column.getTop(false), 4.5, TOL);
        EXPECT_NEAR(column.getBottom(), 1.0, TOL);
        // Refilling replaces the units and leaves the bottom, the top and the stored top facies as
        // they were.
        EXPECT_EQ(column.getTopFacies().code(), PB);
    }
    DepositionSet empty;
    // The elevations span 2 m but there is no unit, so there is nothing to refill.
    empty._zt = 2.0;
    empty.refillWithFacies(fac(CL));
    EXPECT_TRUE(empty.units().empty());
}

// ---------------------------------------------------------------------------------------------
// Levels, tectonics, copy

TEST(DepositionSetTest, AProfileOfOneLevelHoldsEveryTop) {
    // Each column starts at the top level of three, so that a level left over would show.
    const double spacings[] = {0.5, UNDEFINED_REAL, std::nan("")};
    const double tops[] = {-1.0, 0.2, 5.0, 1e6};
    for (double edz : spacings) {
        for (double top : tops) {
            DepositionSet column;
            column._zt = 5.0;
            column.setErodibility({1.0, 2.0, 3.0}, 0.5, 0.0);
            ASSERT_EQ(column.level(), 2);
            // The top is written directly, which does not update the level; the following
            // setErodibility call computes it again.
            column._zt = top;
            column.setErodibility({4.0}, edz, 0.0);
            // With one level, 0 is the only valid index, whatever the spacing. An undefined or NaN
            // spacing must not decide the index.
            EXPECT_EQ(column.level(), 0) << edz << " " << top;
            EXPECT_EQ(column.erodibility(), 4.0);
        }
    }
}

TEST(DepositionSetTest, LevelIndexFollowsTheTopWithinTheProfile) {
    struct Case {
        double edz;
        double top;
        int32_t level;
    };
    // The level is the number of whole spacings between origin and top, held within the profile:
    // 0.7 / 0.5 gives 1, while 5.0 / 0.5 = 10 is cut to the last level, 2. A top below the origin
    // and an undefined spacing both give level 0.
    const Case cases[] = {{0.5, 0.2, 0},
                          {0.5, 0.7, 1},
                          {0.5, 1.2, 2},
                          {0.5, 5.0, 2},
                          {0.5, -1.0, 0},
                          {UNDEFINED_REAL, 1e6, 0},
                          {UNDEFINED_REAL, -3.0, 0}};
    for (const Case& c : cases) {
        DepositionSet column;
        column._zt = c.top;
        column.setErodibility({1.0, 2.0, 3.0}, c.edz, 0.0);
        EXPECT_EQ(column.level(), c.level) << c.top;
        // The profile holds 1, 2, 3, so the value at a level is 1 plus its index.
        EXPECT_EQ(column.erodibility(), 1.0 + c.level);
    }
    DepositionSet column;
    expectInvariantFailure([&] { column.setErodibility({}, 1.0, 0.0); },
                           "!profile.empty() && profile.size() <= static_cast<size_t>(MAX_LEVELS)");
    // The refused call leaves the one-level profile of a new column in place, so the level still
    // has something to index.
    EXPECT_EQ(column.erodibilityProfile().size(), 1u);
}

TEST(DepositionSetTest, TectonicsMovesTheWholeColumn) {
    DepositionSet column;
    setUnits(column, THREE_UNITS, 0.0, 5);
    column.setTectonicRate(-0.01);
    // A rate of -0.01 over 10 iterations moves bottom and top by -0.1 alike, so the thickness does
    // not change.
    column.applyTectonics(10);
    EXPECT_NEAR(column.getBottom(), -0.1, TOL);
    EXPECT_NEAR(column.getTop(false), 0.09, TOL);
}

TEST(DepositionSetTest, WaterDepthMustNotBeNegative) {
    DepositionSet column;
    column.setWaterDepth(1.5);
    // With true, the top includes the water: 0 + 1.5.
    EXPECT_EQ(column.getTop(true), 1.5);
    expectInvariantFailure([&] { column.setWaterDepth(-0.1); }, "wd >= 0.");
    EXPECT_EQ(column.getWaterDepth(), 1.5);
}

// ---------------------------------------------------------------------------------------------
// Queries

/// OB class 0 from 0 to 0.10 (age 0), PB class 10 to 0.15 (age 3), CL class 13 to 0.19 (age 5),
/// at a reference elevation of 100.
void queryColumn(DepositionSet& column) {
    setUnits(column, THREE_UNITS, 0.0, 5);
    column._units[1]._facies = fac(PB, 10);
    column._units[2]._facies = fac(CL, 13);
    column.setReferenceElevation(100.0);
}

TEST(DepositionSetTest, SurfaceAtAgeWalksDownTheAgeDeltas) {
    DepositionSet column;
    queryColumn(column);
    // Removing CL, whose delta is 2, takes the age from 5 to 3, so ages 4 and 3 both give PB's top
    // at 100.15. An age later than the column's, such as 7, gives the present top.
    const std::pair<uint32_t, double> cases[] = {{5, 100.19}, {7, 100.19}, {4, 100.15},
                                                 {3, 100.15}, {1, 100.10}, {0, UNDEFINED_REAL}};
    for (const auto& [t, z] : cases) EXPECT_NEAR(column.surfaceAtAge(t), z, TOL) << t;
    // The basement surface is never given.
    DepositionSet single;
    // Age 2 lies before this unit's deposit, so what remains is the bottom of the column, and the
    // result is undefined.
    setUnits(single, {{OB, 10, 4}}, 0.0, 4);
    EXPECT_EQ(single.surfaceAtAge(2), UNDEFINED_REAL);
    DepositionSet empty;
    empty.setAge(4);
    EXPECT_EQ(empty.surfaceAtAge(2), UNDEFINED_REAL);
}

TEST(DepositionSetTest, FaciesAtGivesTheUnitAndItsAge) {
    DepositionSet column;
    queryColumn(column);
    struct Case {
        double z;
        uint8_t code;
        int32_t age;
    };
    // An elevation belongs to the column from its bottom up to but not including its top, so
    // 100.19 is already outside. Outside, the facies is undefined and the age is that of the
    // column.
    const Case cases[] = {{100.17, CL, 5},  {100.151, CL, 5}, {100.12, PB, 3}, {100.05, OB, 0},
                          {100.001, OB, 0}, {100.19, UDF, 5}, {99.9, UDF, 5}};
    for (const Case& c : cases) {
        // Starts at a value that is not expected in any case, so a call that leaves the age
        // unwritten is noticed.
        int32_t age = -1;
        EXPECT_EQ(column.faciesAt(c.z, age).code(), c.code) << c.z;
        EXPECT_EQ(age, c.age) << c.z;
    }
}

/// The lookup as one walk made it: the unit thicknesses summed down from the geographic top, the
/// first unit whose bottom is at or below z holding it.
Facies walkedFaciesAt(const DepositionSet& column, double z, int32_t& age) {
    // The column's age is an unsigned 32-bit number and the result is signed, so 3000000000 comes
    // out as INT32_MAX instead of wrapping to a negative age.
    const auto clamped = [](int64_t a) {
        return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
    };
    int64_t a = column.age();
    age = clamped(a);
    const double top = column.getTopGeo(false);
    // Bottom, reference elevation and flattening shift add up to the geographic bottom. A NaN
    // passes this test, since comparisons with it are false, and then matches no unit in the loop,
    // so it ends in the undefined facies as well.
    if (z >= top || z < column.getBottom() + column._zref + column._zflat) return Facies();
    double e = top;
    for (size_t k = column.units().size(); k > 0; --k) {
        const DepositionUnit& unit = column.units()[k - 1];
        // The delta is taken off before the comparison, so the age of the unit itself is a plus
        // its own delta again. With age 5 and CL's delta 2, a is 3 and CL is reported with 5.
        a -= unit.age_delta();
        e -= unit.thickness();
        if (z >= e) {
            age = clamped(a + unit.age_delta());
            return unit._facies;
        }
    }
    // Reached for an elevation between the column's bottom and its lowest unit, as in the cases
    // with a basement gap. The age stays that of the column.
    return Facies();
}

/// A column of the lookup cases: units bottom first, its bottom, reference and flattening shift,
/// its age, and `gap` [m] of basement between its bottom and its lowest unit.
struct LookupColumn {
    const char* name;
    std::vector<DepositionUnit> units;
    double zb = 0;
    double zref = 0;
    double zflat = 0;
    uint32_t age = 0;
    double gap = 0;
};

/// `n` units of thicknesses from 0 to 255 steps, with graded grains and age deltas.
std::vector<DepositionUnit> variedUnits(int n) {
    std::vector<DepositionUnit> units;
    for (int k = 0; k < n; ++k) {
        // The factors 37 and 13 share no divisor with 256, so 256 units in a row take each
        // thickness and each delta once. Units of no thickness are thus among them.
        units.emplace_back(fac(static_cast<uint8_t>(1 + k % 9), static_cast<uint8_t>(k % 7)),
                           static_cast<uint8_t>((k * 37 + 11) % 256), static_cast<uint8_t>((k * 13) % 256));
    }
    return units;
}

std::vector<LookupColumn> lookupColumns() {
    std::vector<DepositionUnit> three;
    // Grain class 2 is set so that a comparison of raw facies bytes covers the grain too.
    for (const U& u : THREE_UNITS)
        three.emplace_back(fac(u.code, 2), static_cast<uint8_t>(u.steps), static_cast<uint8_t>(u.delta));
    std::vector<DepositionUnit> fillers = three;
    // Age fillers of no thickness between and on top of the deposits.
    fillers.insert(fillers.begin() + 1, DepositionUnit(fac(PB), 0, 255));
    fillers.emplace_back(fac(CL), 0, 255);
    return {
        {"three units over a reference", three, 0.0, 100.0, 0.0, 5},
        {"age fillers", fillers, 0.25, 12.3, -0.05, 515},
        {"an age beyond int32", three, 0.0, 0.0, 0.0, 3'000'000'000U},
        {"many units, high and shifted", variedUnits(600), -1234.56, 5432.1, -0.37, 400'000},
        {"many units across sea level", variedUnits(250), -7.0, 0.0, 0.03, 100'000},
        {"units over a basement gap", three, 10.0, 0.0, 0.0, 5, 0.5},
        {"no units", {}, 0.0, 0.0, 0.0, 7},
        {"no units over a basement", {}, 0.0, 50.0, 0.0, 7, 1.0},
    };
}

void fillLookupColumn(DepositionSet& column, const LookupColumn& c) {
    column._units = c.units;
    column._zb = c.zb;
    column._zt = c.zb + c.gap;
    // The top is built by adding one thickness after another, so its rounding differs from a
    // product of total steps and step size. The lookups have to cope with that difference.
    for (const DepositionUnit& unit : c.units) column._zt += unit.thickness();
    column.setReferenceElevation(c.zref);
    // Setting the shift moves the bottom the opposite way; a shift of 0.5 takes a bottom of 0 to
    // -0.5. It therefore comes after the direct writes, which would otherwise overwrite the move.
    column.setFlatteningShift(c.zflat);
    column.setAge(c.age);
}

/// Elevations around every unit boundary as the walk rounds it, inside the units, on the slider's
/// tenths of a metre, and outside the column.
std::vector<double> lookupElevations(const DepositionSet& column) {
    const double top = column.getTopGeo(false);
    const double bottom = column.getBottom() + column._zref + column._zflat;
    const double inf = std::numeric_limits<double>::infinity();
    // The ends are the delicate spots: the top itself is outside while the next double below it is
    // inside, and at the bottom it is the other way round.
    std::vector<double> zs = {
        top,         std::nextafter(top, -inf), bottom, std::nextafter(bottom, -inf), 1e30, -1e30, inf, -inf,
        std::nan("")};
    double e = top;
    for (size_t k = column.units().size(); k > 0; --k) {
        const double upper = e;
        // The boundary is reached by repeated subtraction from the top, as walkedFaciesAt does, so
        // e is the very double at which the walk changes units. The neighbouring doubles then fall
        // on either side of it.
        e -= column.units()[k - 1].thickness();
        zs.insert(zs.end(), {e, std::nextafter(e, -inf), std::nextafter(e, inf), e - 1e-10, e + 1e-10,
                             (e + upper) / 2});
    }
    const double lo = std::trunc(bottom * 10) * 0.1;
    // Each elevation is computed from k rather than by adding 0.1 again and again, so rounding
    // does not build up over a tall column.
    for (int k = 0; lo + k * 0.1 <= top + 0.1; ++k) zs.push_back(lo + k * 0.1);
    return zs;
}

TEST(DepositionSetTest, FaciesAtFindsTheUnitAndAgeOfTheWalkDownFromTheTop) {
    for (const LookupColumn& c : lookupColumns()) {
        SCOPED_TRACE(c.name);
        DepositionSet column;
        fillLookupColumn(column, c);
        for (const double z : lookupElevations(column)) {
            int32_t expectedAge = -1;
            const Facies expected = walkedFaciesAt(column, z, expectedAge);
            int32_t age = -1;
            // raw() holds code and grain together, so both are compared. With 17 digits the
            // printed elevation identifies the exact double that failed.
            EXPECT_EQ(column.faciesAt(z, age).raw(), expected.raw()) << std::setprecision(17) << z;
            EXPECT_EQ(age, expectedAge) << std::setprecision(17) << z;
        }
    }
}

TEST(DepositionSetTest, StepCountFindsTheWalksUnitOrLeavesItToTheWalk) {
    for (const LookupColumn& c : lookupColumns()) {
        SCOPED_TRACE(c.name);
        DepositionSet column;
        fillLookupColumn(column, c);
        const double top = column.getTopGeo(false);
        for (const double z : lookupElevations(column)) {
            // Written as a negated inside test so that NaN is skipped along with elevations
            // outside the column.
            if (!(z < top && z >= column.getBottom() + column._zref + column._zflat)) continue;
            int64_t walkedAbove = -1;
            const DepositionUnit* walked = column.unitByWalk(top, z, walkedAbove);
            int64_t countedAbove = -1;
            const DepositionUnit* counted = column.unitByStepCount(top, z, countedAbove);
            // A null result means that the count leaves this elevation to the walk, so there is
            // nothing to compare.
            if (counted == nullptr) continue;
            // Pointers are compared, not unit contents: two units may hold the same values, and
            // the lookup must find the same one.
            EXPECT_EQ(counted, walked) << std::setprecision(17) << z;
            EXPECT_EQ(countedAbove, walkedAbove) << std::setprecision(17) << z;
        }
        // Away from the boundaries the count answers: the middle of every unit of two steps or more.
        double e = top;
        for (size_t k = column.units().size(); k > 0; --k) {
            const DepositionUnit& unit = column.units()[k - 1];
            // The middle is taken before e moves down to the unit's bottom, while e is still its
            // top.
            const double middle = e - unit.thickness() / 2;
            e -= unit.thickness();
            if (unit._steps < 2) continue;
            int64_t above = -1;
            EXPECT_EQ(column.unitByStepCount(top, middle, above), &unit) << k;
        }
    }
}

TEST(DepositionSetTest, FaciesThicknessCountsTheOverlapOfOneCode) {
    DepositionSet column;
    queryColumn(column);
    struct Case {
        uint8_t code;
        double z1;
        double z2;
        double thickness;
    };
    // The elevations are relative to the column, without its reference of 100. The bounds may come
    // in either order: 0.08 and 0.02 give 0.06 of OB. An empty interval and one outside the column
    // give 0.
    const Case cases[] = {{PB, 0.0, 0.19, 0.05}, {PB, 0.12, 0.3, 0.03}, {OB, 0.08, 0.02, 0.06},
                          {OB, 0.05, 0.05, 0.0}, {CL, 0.19, 0.5, 0.0},  {OB, -1.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        // The facies asked for has grain class 5, which none of the units has, so the match goes
        // by code alone.
        EXPECT_NEAR(column.faciesThickness(fac(c.code, 5), c.z1, c.z2), c.thickness, TOL)
            << c.z1 << " " << c.z2;
    }
}

TEST(DepositionSetTest, MeanGrainBetweenWeighsByThickness) {
    DepositionSet column;
    queryColumn(column);
    // Class k counts as (k + 1) / 16, so class 0 is 0.0625, class 10 is 0.6875 and class 13 is
    // 0.875.
    const double ob = 0.0625, pb = 11 * 0.0625, cl = 14 * 0.0625;
    struct Case {
        double z1;
        double z2;
        double mean;
    };
    // From 0.05 to 0.15 there are equal thicknesses of OB and PB, so the mean is (0.0625 + 0.6875)
    // / 2 = 0.375. The weights are the thicknesses found inside the interval, not its full length;
    // an interval that meets no unit has no mean.
    const Case cases[] = {
        {0.10, 0.15, pb},
        {0.05, 0.15, (0.05 * ob + 0.05 * pb) / 0.1},
        {0.10, 0.25, (0.04 * cl + 0.05 * pb) / 0.09},  // above the top counts for nothing
        {-0.1, 0.05, ob},                              // nor below the bottom
        {-1.0, -0.5, UNDEFINED_REAL},
    };
    for (const Case& c : cases) EXPECT_NEAR(column.meanGrainBetween(c.z1, c.z2), c.mean, TOL) << c.z1;
    DepositionSet empty;
    EXPECT_EQ(empty.meanGrainBetween(0.0, 1.0), UNDEFINED_REAL);
    expectInvariantFailure([&] { column.meanGrainBetween(0.1, 0.1); }, "dist > 0.");
}

TEST(DepositionSetTest, PrintGivesTheFieldsThenTheUnits) {
    DepositionSet column;
    setUnits(column, {{OB, 1, 0}}, 0.0, 3);
    column.setWaterDepth(0.5);
    // The text shows the defaults of a new column as well: 1e+30 is the undefined level spacing.
    // The units follow on the next line through toString().
    EXPECT_EQ(column.print(), "Top:OB a=3 wd=0.5 thr=0 edz=1e+30 eoz=0 zmod=0 uptd=0\n" + column.toString());
}

TEST(DepositionSetTest, ToCoreGivesOneSamplePerRunOfACode) {
    DepositionSet column;
    setUnits(column, {{OB, 10, 0}, {PB, 3, 3}, {PB, 2, 2}, {CL, 0, 1}}, 0.0, 10);
    column._units[1]._facies = fac(PB, 9);
    column.setReferenceElevation(100.0);
    column._location_geo = Point2D(5.0, 7.0);
    Core core("C", nullptr);
    ASSERT_TRUE(column.toCore(core));
    // The core starts at the geographic top: 15 steps above a reference of 100. The samples then
    // run from the top down.
    EXPECT_NEAR(core.getZ(), 100.15, TOL);
    EXPECT_EQ(core.getLocation().get_abscissa(), 5.0);
    ASSERT_EQ(core.samples().size(), 2u);  // the 0-step CL run gives no sample
    // The two PB units form one sample. Its age is what remains after the deltas of CL and both PB
    // units: 10 - 1 - 2 - 3 = 4. Its grain of 9 is that of the lower PB unit; the upper one has
    // class 0.
    const CoreSample& pb = core.samples()[0];
    EXPECT_EQ(pb._facies, PB);
    EXPECT_NEAR(pb._bottom, 100.10, TOL);
    EXPECT_EQ(pb._age, 4);
    EXPECT_EQ(pb._grain, 9);
    EXPECT_EQ(pb._label, "PB");
    EXPECT_EQ(core.samples()[1]._facies, OB);
    EXPECT_NEAR(core.samples()[1]._bottom, 100.0, TOL);
}

// ---------------------------------------------------------------------------------------------
// The attached conditioning well

TEST(DepositionSetWellTest, AttachingHandsTheWellTheColumnsLimitShiftAndWetState) {
    test::WellWorld world;
    // The column is given a plain pointer to the well. Declared after it, the column is destroyed
    // first, so the pointer does not outlive the well.
    auto well = world.well({{PB, 2.0}});
    DepositionSet column;
    column.setUpperLimit(7.0);
    column.setFlatteningShift(1.5);
    column.setWaterDepth(2.0);
    // The limit, shift and water depth were set before any well was attached, so attaching itself
    // must pass on the current state.
    column.attachWell(well.get());
    EXPECT_EQ(column.getWell(), well.get());
    EXPECT_EQ(well->_zlimit, 7.0);
    EXPECT_EQ(well->_zflat, 1.5);
    EXPECT_TRUE(well->is_wet());
}

TEST(DepositionSetWellTest, SettersPassTheSameValueOn) {
    test::WellWorld world;
    auto well = world.well({{PB, 2.0}});
    DepositionSet column;
    column.attachWell(well.get());
    column.setUpperLimit(4.0);
    EXPECT_EQ(well->_zlimit, 4.0);
    column.setReferenceElevation(100.0);
    EXPECT_EQ(well->_zref, 100.0);
    EXPECT_EQ(column._zref, 100.0);
    column.setUpperLimitGeo(106.0);
    // A geographic limit is stored relative to the reference elevation: 106 - 100 = 6.
    EXPECT_EQ(column._zlimit, 6.0);
    EXPECT_EQ(well->_zlimit, 6.0);
    column.setFlatteningShift(0.5);
    EXPECT_EQ(well->_zflat, 0.5);
    // The shift goes to the well unchanged, but the column's own bottom moves the opposite way, so
    // bottom plus shift stays where it was.
    EXPECT_EQ(column.getBottom(), -0.5);
    column.setWaterDepth(1.0);
    EXPECT_TRUE(well->is_wet());
    column.setWaterDepth(0.0);
    EXPECT_FALSE(well->is_wet());
}

TEST(DepositionSetWellTest, DepositsErosionsAndBaseRemovalsReachTheWell) {
    test::WellWorld world;
    auto well = world.well({{PB, 2.0}});
    DepositionSet column;
    column.attachWell(well.get());
    MassBalance mb(false);
    column.deposit(0.004, fac(PB), 1, mb);  // no step: the well hears nothing
    EXPECT_EQ(well->surface(), 0.0);
    column.deposit(0.5, fac(PB), 1, mb);
    EXPECT_NEAR(well->surface(), 0.5, TOL);
    column.erode(0.2, &mb);
    EXPECT_NEAR(well->surface(), 0.3, TOL);
    // The removal of 0.4 passes the top at 0.3, so bottom and top both end at 0.4 and the well's
    // surface rises with them.
    column.removeFromBase(0.4);
    EXPECT_NEAR(well->surface(), 0.4, TOL);
    column.detachWell();
    EXPECT_EQ(column.getWell(), nullptr);
    column.deposit(1.0, fac(PB), 2, mb);
    // After detaching, the well keeps its last surface and no longer follows the column.
    EXPECT_NEAR(well->surface(), 0.4, TOL);
}

TEST(DepositionSetWellTest, CopyTakesEverythingButTheWell) {
    test::WellWorld world;
    auto well = world.well({{PB, 2.0}});
    DepositionSet source;
    setUnits(source, THREE_UNITS, -1.0, 5);
    source.setErodibility({1.0, 2.0}, 0.1, -1.0);
    source.setWaterDepth(0.3);
    source.setAlteredElevation(2.0);
    source.setTectonicRate(0.01);
    source.setUpperLimit(9.0);
    source._location = Point2D(1.0, 2.0);
    source.attachWell(well.get());
    DepositionSet copy;
    copy.copyFrom(source);
    // The link to the well stays with the source. If it were copied, deposits on either column
    // would move the same well.
    EXPECT_EQ(copy.getWell(), nullptr);
    EXPECT_EQ(unitsOf(copy), THREE_UNITS);
    EXPECT_EQ(copy.age(), 5u);
    EXPECT_EQ(copy.level(), source.level());
    EXPECT_EQ(copy.erodibilityProfile(), source.erodibilityProfile());
    EXPECT_EQ(copy.getWaterDepth(), 0.3);
    EXPECT_EQ(copy.getAlteredElevation(), 2.0);
    EXPECT_EQ(copy.getTectonicRate(), 0.01);
    EXPECT_EQ(copy._zlimit, 9.0);
    EXPECT_EQ(copy._location.get_ordinate(), 2.0);
    EXPECT_EQ(source.getWell(), well.get());
}

// ---------------------------------------------------------------------------------------------
// A long mixed sequence keeps the books

TEST(DepositionSetTest, MixedSequenceConservesThicknessAndKeepsItsInvariants) {
    DepositionSet column;
    column.setErodibility({1.0, 2.0, 3.0, 4.0}, 0.5, 0.0);
    MassBalance mb(false);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // A linear congruential generator with a fixed seed, so each run makes the same sequence.
        // Unsigned overflow wraps by definition. The lowest bits of such a generator repeat after
        // short periods, so bits 8 to 23 are used.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    const uint8_t codes[] = {OB, PB, CL};
    double booked = 0.0;
    // Iterations advance by 1 to 200, so ages never run backwards. Erosion can set the column's
    // age back, and the next gap may then exceed 255 and need fillers.
    for (uint32_t it = 1; it <= 3000; it += 1 + next() % 200) {
        // Multiples of 0.0007 up to about 0.7. Few of them are whole steps, so residuals keep
        // arising, and zero occurs too.
        const double x = (next() % 1000) * 0.0007;
        if (next() % 3 == 0) {
            const double before = column.getTop(false);
            column.erode(x, &mb);
            EXPECT_LE(column.getTop(false), before);
        } else {
            const Facies f = fac(codes[next() % 3]);
            // Read before the deposit for the same reason as in ResidualTest: the deposit replaces
            // both values.
            const double carried = f == column.getTopFacies() ? column.getResidual() : 0.0;
            const double before = column.getTop(false);
            // A deposit of at least a step adds one unit or more, so the count tells whether
            // anything was laid and booked.
            const size_t unitsBefore = column.units().size();
            column.deposit(x, f, it, mb);
            if (x > 0) {
                EXPECT_NEAR(column.getTop(false) - before + column.getResidual(), x + carried, TOL);
            }
            // Only a deposit of at least one step reaches the budget, its residual included.
            if (column.units().size() != unitsBefore) booked += x + carried;
        }
        expectInvariants(column);
        EXPECT_NEAR(unitThickness(column), column.getTop(false) - column.getBottom(), TOL);
        uint64_t deltas = 0;
        for (const DepositionUnit& unit : column.units()) deltas += unit.age_delta();
        // Erosion subtracts the deltas from the age and fails when one is larger than what is
        // left, so their sum may not exceed the age.
        EXPECT_LE(deltas, column.age());
    }
    // A wider tolerance than TOL, because the rounding of many added amounts builds up.
    EXPECT_NEAR(sum(mb.deposited()), booked, 1e-6);
}

TEST(DepositionSetTest, SteadyDepositAndErosionKeepTheUnitBuffer) {
    DepositionSet column;
    MassBalance mb(false);
    for (uint32_t it = 1; it <= 100; ++it) column.deposit(0.5, fac(OB), it, mb);
    column.deposit(3.0, fac(PB), 101, mb);
    column.erode(3.0, &mb);
    // Taken after a first round of deposit and erosion has grown the vector, and before the loop.
    // A reallocation during the loop would show as a different address.
    const DepositionUnit* buffer = column.units().data();
    for (uint32_t it = 102; it < 1000; ++it) {
        // Erosion sets the age back to 100 each time, so the gap grows with it. At 999 it is 899
        // iterations, which take 3 fillers; with the two thick units the column then holds 105
        // units.
        column.deposit(3.0, fac(PB), it, mb);
        column.erode(3.0, &mb);
    }
    EXPECT_EQ(column.units().data(), buffer);
    EXPECT_EQ(column.units().size(), 100u);
}

// ---------------------------------------------------------------------------------------------
// Record of the simulation block

std::string record(const DepositionSet& column) {
    std::ostringstream out(std::ios::binary);
    column.write(out);
    return out.str();
}

void patchI32(std::string& bytes, size_t offset, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    // Writes the four bytes lowest first, the byte order of the record. The value is shifted as
    // unsigned, which is well defined for negative numbers as well.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

/// A column with three levels and three units; its record is 78 + 24 + 9 = 111 bytes.
void fullColumn(DepositionSet& column) {
    MassBalance mb(false);
    column.setReferenceElevation(50.0);
    column.deposit(0.11, fac(OB, 2), 3, mb);
    // The gap of 397 iterations gives a filler of 255 and a unit with delta 142, so two deposits
    // make three units. 0.304 leaves a residual of 0.004, which puts a nonzero residual in the
    // record.
    column.deposit(0.304, fac(PB, 10), 400, mb);
    // Set after the deposits. The top is then at 0.41, and with a spacing of 0.25 the level is 1.
    column.setErodibility({0.5, 1.0, 2.0}, 0.25, 0.0);
    column.setAlteredElevation(3.5);
    column.setUpdated(true);
    column.setWaterDepth(1.5);
}

TEST(DepositionSetRecordTest, EmptyColumnWithOneLevelTakes86Bytes) {
    DepositionSet column;
    const std::string bytes = record(column);
    ASSERT_EQ(bytes.size(), 86u);
    EXPECT_EQ(DepositionSet::MIN_RECORD_BYTES, bytes.size());
    DepositionSet back;
    // Two levels are set beforehand, so that a read which left the old profile or spacing in place
    // would be noticed.
    back.setErodibility({4.0, 5.0}, 1.0, 0.0);
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.erodibilityProfile(), std::vector<double>{UNDEFINED_REAL});
    EXPECT_EQ(back.levelSpacing(), UNDEFINED_REAL);
    EXPECT_TRUE(back.units().empty());
    EXPECT_EQ(back.getTopFacies().raw(), 0);
    // Writing the column that was read must give the same bytes again, which also covers fields
    // that have no check of their own here.
    EXPECT_EQ(record(back), bytes);
}

TEST(DepositionSetRecordTest, FullColumnRoundTripsFieldByField) {
    DepositionSet column;
    fullColumn(column);
    const std::string bytes = record(column);
    ASSERT_EQ(bytes.size(), 111u);
    // The top facies byte holds the grain class in its high four bits and the code in its low
    // four. The strings below are given with their length because they contain zero bytes, where a
    // plain literal would end.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xA2);                  // PB of class 10
    EXPECT_EQ(bytes.substr(1, 4), std::string("\x90\x01\0\0", 4));    // age 400
    EXPECT_EQ(bytes.substr(37, 4), std::string("\x03\0\0\0", 4));     // levels
    EXPECT_EQ(bytes.substr(98, 4), std::string("\x03\0\0\0", 4));     // units
    EXPECT_EQ(bytes.substr(102, 3), std::string("\x28\x0b\x03", 3));  // OB of class 2, 11 steps, 3 it
    DepositionSet back;
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(unitsOf(back), unitsOf(column));
    EXPECT_EQ(back.age(), 400u);
    EXPECT_EQ(back.getWaterDepth(), 1.5);
    EXPECT_EQ(back.getResidual(), column.getResidual());
    EXPECT_EQ(back.erodibilityProfile(), column.erodibilityProfile());
    EXPECT_EQ(back.levelOrigin(), 0.0);
    EXPECT_EQ(back.getAlteredElevation(), 3.5);
    EXPECT_TRUE(back.isUpdated());
    EXPECT_EQ(back._zref, 50.0);
    EXPECT_EQ(back.getBottom(), column.getBottom());
    EXPECT_EQ(back.getTop(false), column.getTop(false));
    EXPECT_EQ(back.getTopFacies().raw(), column.getTopFacies().raw());
    // Top 0.41 with levels of 0.25 from 0.
    EXPECT_EQ(back.level(), 1);
    EXPECT_EQ(record(back), bytes);
}

TEST(DepositionSetRecordTest, LevelIsRecomputedFromTheRecord) {
    struct Case {
        double edz;
        double top;
        int32_t level;
    };
    // Tops of 7.0 and 0.6 at a spacing of 0.5 give 14, cut to the last level 2, and 1. An
    // undefined spacing gives 0 for any top.
    for (const Case& c : {Case{UNDEFINED_REAL, 7.0, 0}, Case{0.5, 7.0, 2}, Case{0.5, 0.6, 1}}) {
        DepositionSet column;
        column._zt = c.top;
        column.setErodibility({1.0, 2.0, 3.0}, c.edz, 0.0);
        std::istringstream in(record(column), std::ios::binary);
        DepositionSet back;
        ASSERT_TRUE(back.read(in));
        EXPECT_EQ(back.level(), c.level);
    }
}

TEST(DepositionSetRecordTest, RecordsReadBackToBackFromOneStream) {
    DepositionSet a;
    fullColumn(a);
    DepositionSet b;
    // Three records of 111, 86 and 111 bytes without a separator. Each read has to consume exactly
    // its own bytes, or the next one would start in the wrong place.
    std::istringstream in(record(a) + record(b) + record(a), std::ios::binary);
    BinaryReader reader(in);
    DepositionSet back[3];
    for (DepositionSet& column : back) ASSERT_TRUE(column.read(reader));
    EXPECT_EQ(back[0].units().size(), 3u);
    EXPECT_TRUE(back[1].units().empty());
    EXPECT_EQ(record(back[2]), record(a));
    DepositionSet past;
    // Nothing is left in the stream, so the read must report failure.
    EXPECT_FALSE(past.read(reader));
}

TEST(DepositionSetRecordTest, CraftedCountsFailWithoutEmptyingTheProfile) {
    DepositionSet column;
    fullColumn(column);
    const std::string good = record(column);
    // The level count sits at byte 37. The unit count follows the levels, so its offset depends on
    // their number: 74 + 8 * 3 = 98.
    const size_t levelCount = 37, unitCount = 74 + 8 * 3;
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
    };
    // After the level count 70 bytes are left, so 12 levels of 8 bytes do not fit; after the unit
    // count there are 9 bytes, so 4 units of 3 bytes do not fit either. The huge counts would ask
    // for gigabytes if memory were allocated from them.
    const Case cases[] = {
        {"no level", levelCount, 0},
        {"negative level count", levelCount, -1},
        {"more levels than the file holds", levelCount, 12},
        {"huge level count", levelCount, 0x7FFFFFFF},
        {"negative unit count", unitCount, -3},
        {"more units than the file holds", unitCount, 4},
        {"huge unit count", unitCount, 0x40000000},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        patchI32(bytes, c.offset, c.value);
        DepositionSet back;
        std::istringstream in(bytes, std::ios::binary);
        EXPECT_FALSE(back.read(in)) << c.name;
        EXPECT_FALSE(back.erodibilityProfile().empty()) << c.name;
        EXPECT_LT(back.level(), static_cast<int32_t>(back.erodibilityProfile().size())) << c.name;
        // The failed read has to leave a profile and a level that still fit together, as this call
        // uses the level to look up the profile.
        back.erodibility();
    }
}

TEST(DepositionSetRecordTest, AgeBeyondTheIterationLimitOrBelowItsDeltasIsRefused) {
    // The full column's units carry 3 + 255 + 142 = 400 iterations.
    DepositionSet column;
    fullColumn(column);
    const std::string good = record(column);
    struct Case {
        uint32_t age;
        const char* refusedField;
    };
    const Case cases[] = {
        {400, nullptr},          {2147483647u, nullptr}, {2147483648u, "age = "},
        {0xFFFFFFFFu, "age = "}, {399, "age deltas = "}, {0, "age deltas = "},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        patchI32(bytes, 1, static_cast<int32_t>(c.age));
        DepositionSet back;
        std::istringstream in(bytes, std::ios::binary);
        // Reading succeeds even with an impossible age; it is checkRecord that refuses it. A
        // caller therefore needs both calls.
        ASSERT_TRUE(back.read(in)) << c.age;
        const std::string error = back.checkRecord();
        if (c.refusedField == nullptr)
            EXPECT_EQ(error, "") << c.age;
        else
            EXPECT_TRUE(error.starts_with(c.refusedField)) << c.age << ": " << error;
    }
}

// The age deltas are summed several units at a time: every unit counts, whatever their number.
TEST(DepositionSetRecordTest, EveryUnitsAgeDeltaCountsAgainstTheAge) {
    // Counts from 1 to 9 cover the units left over when a sum works in groups, for any group size
    // up to 8.
    for (size_t count = 1; count <= 9; ++count) {
        std::vector<U> units;
        uint32_t total = 0;
        for (size_t k = 0; k < count; ++k) {
            // The deltas 1, 30, 59 up to 233 differ from one another and fit in a byte, so leaving
            // out any one unit changes the total.
            const int delta = static_cast<int>(1 + 29 * k);
            units.push_back({OB, 2, delta});
            total += static_cast<uint32_t>(delta);
        }
        DepositionSet column;
        setUnits(column, units, 0.0, total);
        EXPECT_EQ(column.checkRecord(), "") << count;
        // One iteration less than the deltas need is already too little, while the exact total was
        // accepted just before.
        column.setAge(total - 1);
        EXPECT_TRUE(column.checkRecord().starts_with("age deltas = " + std::to_string(total) + " "))
            << count << ": " << column.checkRecord();
    }
}

// The levels are checked in order: the first one out of its limits is named, an undefined one is
// skipped, and a field of the record before the levels comes first.
TEST(DepositionSetRecordTest, TheFirstErodibilityOutOfItsLimitsIsNamed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> profile;
        double waterDepth;
        std::string refusal;
    };
    // The second case has three bad levels and must name -1, the first of them. In the third the
    // undefined level is passed over and 2000 is named. The last case has a bad level too, but the
    // water depth is checked earlier and wins.
    const Case cases[] = {
        {{0.5, UNDEFINED_REAL, InputLimits::ERODIBILITY}, 0.0, ""},
        {{0.5, -1.0, 2000.0, nan}, 0.0, "erodibility = -1 "},
        {{0.5, UNDEFINED_REAL, 2000.0, -1.0}, 0.0, "erodibility = 2000 "},
        {{nan, -1.0}, 0.0, "erodibility = nan "},
        {{-1.0}, 2e5, "water depth = 200000 "},
    };
    for (const Case& c : cases) {
        DepositionSet column;
        column.setErodibility(c.profile, 0.5, 0.0);
        column.setWaterDepth(c.waterDepth);
        const std::string error = column.checkRecord();
        if (c.refusal.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_TRUE(error.starts_with(c.refusal)) << c.refusal << " / " << error;
    }
}

TEST(DepositionSetRecordTest, EveryTruncationFails) {
    DepositionSet column;
    fullColumn(column);
    const std::string good = record(column);
    for (size_t length = 0; length < good.size(); ++length) {
        DepositionSet back;
        // Five levels with a narrow spacing let the level reach 4. If a cut record replaced the
        // profile by its three levels and then failed, that level would point past the end.
        back.setErodibility({1.0, 2.0, 3.0, 4.0, 5.0}, 0.01, 0.0);
        back._zt = 1.0;
        // The top was written directly, so the level has to be brought up to date by hand: 1.0 /
        // 0.01 is far beyond the profile and is cut to 4.
        back.updateLevelIndex();
        std::istringstream in(good.substr(0, length), std::ios::binary);
        EXPECT_FALSE(back.read(in)) << length;
        EXPECT_FALSE(back.erodibilityProfile().empty()) << length;
        EXPECT_LT(back.level(), static_cast<int32_t>(back.erodibilityProfile().size())) << length;
    }
}

}  // namespace
}  // namespace ravol
