/*
 * Checks the sediment budget kept per grain class: what comes in, what erosion gives back, what
 * deposits take and what stays available. Input volumes divided by the area become thicknesses;
 * takeDeposit and addEroded then move amounts in the books until startIteration or new input
 * volumes reset them. Some facies split a deposit over the available classes, coarsest first,
 * others are booked under their own class, and a few leave the books alone. Two tests share the
 * split cases, so that bookDeposit can be compared with takeDeposit. The last tests check the
 * printed table.
 */
#include "kernel/deposition/MassBalance.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {
namespace {

// Absolute tolerance for thicknesses of order 1, where sums such as 0.3 + 0.2 + 0.5 may leave
// rounding errors.
constexpr double BALANCE_TOL = 1e-12;

Facies facies(const FaciesInfo& info, uint8_t grainClass) {
    return Facies(info._code, grainClass);
}

/// A byte of grain class 15, which only a normalised grain of 1 gives.
Facies coarsest(const FaciesInfo& info) {
    Facies f(info._code, 0);
    // Class k corresponds to a grain of (k + 1) / 16, so 1.0 is 16 / 16 and gives class 15.
    f.set_grain_size(1.0);
    return f;
}

/// A budget of unit area holding `amounts` (class, thickness) as the iteration's input.
MassBalance budget(bool active, const std::vector<std::pair<size_t, double>>& amounts) {
    // The area keeps its initial value, which makes thicknesses equal to volumes; classes not
    // listed stay 0.
    MassBalance mb(active);
    MassBalance::ClassAmounts volumes{};
    for (const auto& [k, v] : amounts) volumes[k] = v;
    mb.setInputVolumes(volumes);
    return mb;
}

// One deposit with the pieces and books it must give. A piece of class k has the grain (k + 1) /
// 16, so class 14 reads 0.9375 and class 0 reads 0.0625. An empty `available` marks a facies
// outside the budget.
struct SplitCase {
    const char* name;
    // When the budget is inactive, even a point bar deposit keeps the class of its byte.
    bool active;
    std::vector<std::pair<size_t, double>> input;
    Facies facies;
    double thickness;
    std::vector<GrainPiece> pieces;
    /// Classes whose available amount changes, with their new amount; the others keep theirs.
    std::vector<std::pair<size_t, double>> available;
};

// In the first case 1.0 is asked for: 0.3 comes from class 14, 0.2 from class 12, and the missing
// 0.5 is charged to class 0, which goes to -0.5. Available amounts may thus turn negative, so that
// a deposit gets its full thickness. A facies that does not split overdraws its own class instead,
// as the levee case does with class 6.
std::vector<SplitCase> splitCases() {
    return {
        {"coarsestFirstThenOverdrawClass0",
         true,
         {{14, 0.3}, {12, 0.2}},
         facies(FACIES_PB, 10),
         1.0,
         {{0.9375, 0.3}, {0.8125, 0.2}, {0.0625, 0.5}},
         {{14, 0.0}, {12, 0.0}, {0, -0.5}}},
        {"partOfOneClass", true, {{13, 1.0}}, facies(FACIES_CL, 13), 0.25, {{0.875, 0.25}}, {{13, 0.75}}},
        {"emptyBudgetGivesClass0", true, {}, facies(FACIES_SP, 9), 0.4, {{0.0625, 0.4}}, {{0, -0.4}}},
        {"class0UsedThenOverdrawn",
         true,
         {{0, 0.2}},
         facies(FACIES_MP, 2),
         0.5,
         {{0.0625, 0.2}, {0.0625, 0.3}},
         {{0, -0.3}}},
        {"hemipelagicIsBudgeted", true, {{5, 1.0}}, facies(FACIES_HP, 2), 0.1, {{0.375, 0.1}}, {{5, 0.9}}},
        {"leveeKeepsItsOwnClass", true, {{14, 1.0}}, facies(FACIES_LV, 6), 0.4, {{0.4375, 0.4}}, {{6, -0.4}}},
        {"inactiveKeepsTheByteClass",
         false,
         {{14, 1.0}},
         facies(FACIES_PB, 10),
         0.7,
         {{0.6875, 0.7}},
         {{10, -0.7}}},
        {"undefinedFaciesIsBooked",
         true,
         {{3, 1.0}},
         facies(FaciesInfo(), 3),
         0.2,
         {{0.25, 0.2}},
         {{3, 0.8}}},
        {"class15BookedAsClass14", false, {{14, 1.0}}, coarsest(FACIES_PB), 0.3, {{1.0, 0.3}}, {{14, 0.7}}},
        {"wetlandOutsideBudget", true, {{14, 1.0}}, facies(FACIES_WL, 1), 0.3, {{0.125, 0.3}}, {}},
        {"drapingOutsideBudget", false, {{1, 1.0}}, facies(FACIES_DR, 1), 0.3, {{0.125, 0.3}}, {}},
        {"pelagicOutsideBudget", true, {{1, 1.0}}, coarsest(FACIES_PL), 0.3, {{1.0, 0.3}}, {}},
    };
}

class MassBalanceSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(MassBalanceSplit, PiecesAndBooks) {
    const SplitCase& c = GetParam();
    MassBalance mb = budget(c.active, c.input);
    // Starts from the real books, so classes a case does not list are also checked for staying as
    // they were.
    MassBalance::ClassAmounts expectedAvailable = mb.available();
    for (const auto& [k, v] : c.available) expectedAvailable[k] = v;

    std::vector<GrainPiece> pieces{{0.5, 9.0}};  // pieces are appended to what the list holds
    mb.takeDeposit(c.thickness, c.facies, pieces);

    // The piece put in beforehand stays at index 0, hence the offset of 1 below.
    ASSERT_EQ(pieces.size(), c.pieces.size() + 1);
    double sum = 0.0;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        EXPECT_DOUBLE_EQ(pieces[i + 1].grain, c.pieces[i].grain) << "piece " << i;
        EXPECT_NEAR(pieces[i + 1].thickness, c.pieces[i].thickness, BALANCE_TOL) << "piece " << i;
        sum += pieces[i + 1].thickness;
    }
    EXPECT_NEAR(sum, c.thickness, BALANCE_TOL);
    double deposited = 0.0;
    for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
        EXPECT_NEAR(mb.available()[k], expectedAvailable[k], BALANCE_TOL) << "class " << k;
        // With no erosion, what left the available amount is what was deposited, also when a class
        // is overdrawn: 0 - (-0.5) = 0.5.
        EXPECT_NEAR(mb.input()[k] - mb.available()[k], mb.deposited()[k], BALANCE_TOL) << "class " << k;
        EXPECT_EQ(mb.eroded()[k], 0.0);
        deposited += mb.deposited()[k];
    }
    // Outside the budget pieces are still handed out, but nothing is booked.
    EXPECT_NEAR(deposited, c.available.empty() ? 0.0 : c.thickness, BALANCE_TOL);
}

INSTANTIATE_TEST_SUITE_P(Deposits, MassBalanceSplit, ::testing::ValuesIn(splitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MassBalance, OnlyTheBudgetedChannelFaciesSplitWhileActive) {
    struct Case {
        Facies facies;
        bool active;
        bool splits;
    };
    // Five facies split, provided the budget is active. The amounts play no part: the budgets
    // asked here are empty.
    const Case cases[] = {
        {facies(FACIES_PB, 10), true, true}, {facies(FACIES_CL, 3), true, true},
        {facies(FACIES_SP, 3), true, true},  {facies(FACIES_MP, 3), true, true},
        {facies(FACIES_HP, 3), true, true},  {facies(FACIES_PB, 10), false, false},
        {facies(FACIES_OB, 3), true, false}, {facies(FACIES_LV, 6), true, false},
        {facies(FACIES_WL, 1), true, false}, {facies(FaciesInfo(), 3), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(budget(c.active, {}).splitsDeposit(c.facies), c.splits)
            << int(c.facies.code()) << (c.active ? " active" : " inactive");
    }
}

TEST(MassBalance, BookingADepositBooksWhatTakingItBooks) {
    for (const SplitCase& c : splitCases()) {
        MassBalance taken = budget(c.active, c.input);
        MassBalance booked = budget(c.active, c.input);
        // bookDeposit has no list to hand pieces back through, so a deposit that would split
        // raises; the others must leave the same books as takeDeposit.
        if (booked.splitsDeposit(c.facies)) {
            EXPECT_THROW(booked.bookDeposit(c.thickness, c.facies), KernelException) << c.name;
            continue;
        }
        std::vector<GrainPiece> pieces;
        taken.takeDeposit(c.thickness, c.facies, pieces);
        booked.bookDeposit(c.thickness, c.facies);
        EXPECT_EQ(booked.available(), taken.available()) << c.name;
        EXPECT_EQ(booked.deposited(), taken.deposited()) << c.name;
    }
}

// The eroded thickness goes to the class in the byte, also for facies whose deposits split; class
// 15 goes to 14, the last one in the books.
struct ErosionCase {
    const char* name;
    Facies facies;
    size_t bookedClass;  // MD_NB_CLASS_GR when nothing is booked
};

TEST(MassBalance, ErosionIsAvailableAgainInTheSameIteration) {
    const ErosionCase cases[] = {
        {"point bar", facies(FACIES_PB, 10), 10},
        {"overbank", facies(FACIES_OB, 3), 3},
        {"class 15", coarsest(FACIES_CL), 14},
        {"wetland", facies(FACIES_WL, 1), MD_NB_CLASS_GR},
        {"draping", facies(FACIES_DR, 4), MD_NB_CLASS_GR},
        {"pelagic", facies(FACIES_PL, 1), MD_NB_CLASS_GR},
    };
    for (const ErosionCase& c : cases) {
        // Overbank of class 3 shows the sum: 0.5 of input and 0.25 eroded make 0.75 available. The
        // other classes start from 0.
        MassBalance mb = budget(true, {{3, 0.5}});
        mb.addEroded(0.25, c.facies);
        for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
            const double booked = k == c.bookedClass ? 0.25 : 0.0;
            EXPECT_DOUBLE_EQ(mb.eroded()[k], booked) << c.name << " class " << k;
            EXPECT_DOUBLE_EQ(mb.available()[k], mb.input()[k] + booked) << c.name << " class " << k;
        }
    }
}

TEST(MassBalance, NegativeErosionIsAnInvariantFailure) {
    MassBalance mb(true);
    try {
        mb.addEroded(-0.01, facies(FACIES_PB, 10));
        FAIL() << "no exception";
    } catch (const KernelException& e) {
        // Compared as a prefix, with rfind anchored at 0, because the text goes on with a source
        // line number that may change.
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("thickness >= 0. failed at [src/kernel/deposition/MassBalance.cpp, line: ", 0),
                  0u)
            << text;
    }
    // The failed call must not have booked anything, so class 10 is still 0.
    EXPECT_DOUBLE_EQ(mb.available()[10], 0.0);
    // Outside the budget nothing is checked nor booked.
    EXPECT_NO_THROW(mb.addEroded(-0.01, facies(FACIES_WL, 1)));
}

TEST(MassBalance, IterationRestartsFromTheInput) {
    MassBalance mb(true);
    mb.setArea(100.0);
    MassBalance::ClassAmounts volumes{};
    volumes[3] = 50.0;
    mb.setInputVolumes(volumes);
    // A volume of 50 over an area of 100 gives a thickness of 0.5.
    EXPECT_DOUBLE_EQ(mb.input()[3], 0.5);
    EXPECT_DOUBLE_EQ(mb.available()[3], 0.5);

    std::vector<GrainPiece> pieces;
    // Takes the 0.5 of class 3 and overdraws class 0 by 0.3, so the restart has to undo two
    // classes as well as the erosion.
    mb.takeDeposit(0.8, facies(FACIES_PB, 10), pieces);
    mb.addEroded(0.1, facies(FACIES_OB, 3));
    mb.startIteration();
    for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
        EXPECT_EQ(mb.available()[k], mb.input()[k]);
        EXPECT_EQ(mb.eroded()[k], 0.0);
        EXPECT_EQ(mb.deposited()[k], 0.0);
    }
}

TEST(MassBalance, NewSequenceClearsTheIterationBooks) {
    MassBalance mb = budget(true, {{14, 1.0}});
    std::vector<GrainPiece> pieces;
    mb.takeDeposit(0.5, facies(FACIES_CL, 13), pieces);
    mb.addEroded(0.2, facies(FACIES_LV, 6));
    // The active flag is changed before the new volumes come in and must survive them.
    mb.setActive(false);
    MassBalance::ClassAmounts volumes{};
    volumes[2] = 3.0;
    mb.setInputVolumes(volumes);
    EXPECT_FALSE(mb.isActive());
    for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
        // The former input of class 14 is gone too: new volumes replace the old ones and are not
        // added to them.
        EXPECT_EQ(mb.available()[k], k == 2 ? 3.0 : 0.0);
        EXPECT_EQ(mb.eroded()[k], 0.0);
        EXPECT_EQ(mb.deposited()[k], 0.0);
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline takes the closing newline as the end of a row, so it adds no empty entry; the
    // leading newline gives the empty rows[0].
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

TEST(MassBalance, PrintShowsVolumesPerClassAndTotal) {
    MassBalance mb(true);
    mb.setArea(100.0);
    MassBalance::ClassAmounts volumes{};
    volumes[3] = 50.0;
    volumes[14] = 20.0;
    mb.setInputVolumes(volumes);
    std::vector<GrainPiece> pieces;
    mb.takeDeposit(0.1, facies(FACIES_PB, 10), pieces);  // from class 14
    mb.addEroded(0.05, facies(FACIES_OB, 3));

    std::ostringstream out;
    // print returns the stream it was given, so output can be chained.
    EXPECT_EQ(&mb.print(out), &out);
    const std::string text = out.str();
    EXPECT_EQ(text.front(), '\n');
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> rows = lines(text);
    // One empty row, the header, classes 0 to 14 and the total make 18; class k is at row k + 2.
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "  Gr. Class | Input Vol. |     Eroded |  Deposited | Eroded-Dep.|  Avail. Vol.");
    EXPECT_EQ(rows[2], "          0 |          0 |          0 |          0 |          0 |          0");
    EXPECT_EQ(rows[5], "          3 |         50 |          5 |          0 |          5 |         55");
    // Thicknesses are printed as volumes: 0.1 x 100 = 10 deposited leaves 20 - 10 = 10.
    EXPECT_EQ(rows[16], "         14 |         20 |          0 |         10 |        -10 |         10");
    // The total follows the same sum: 70 + 5 - 10 = 65.
    EXPECT_EQ(rows[17], "        All |         70 |          5 |         10 |         -5 |         65");
}

TEST(MassBalance, PrintKeepsThreeSignificantDigits) {
    MassBalance mb(false);
    mb.setArea(1000.0);
    MassBalance::ClassAmounts volumes{};
    volumes[0] = 123456.0;
    volumes[1] = 0.0001234;
    mb.setInputVolumes(volumes);
    std::ostringstream out;
    mb.print(out);
    const std::vector<std::string> rows = lines(out.str());
    ASSERT_EQ(rows.size(), 18u);
    // Three digits follow the rule of the default float format: 123456 has an exponent of 5 and
    // goes scientific, while 0.0001234 with an exponent of -4 is still written out.
    EXPECT_EQ(rows[2], "          0 |   1.23e+05 |          0 |          0 |          0 |   1.23e+05");
    EXPECT_EQ(rows[3], "          1 |   0.000123 |          0 |          0 |          0 |   0.000123");
}

}  // namespace
}  // namespace ravol
