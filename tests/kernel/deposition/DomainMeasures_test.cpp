/*
 * Checks the measures a small hand-built domain reports about its deposits: mean thicknesses,
 * facies proportions, box averages, per-unit vectors and maps written into grids. Each test asks
 * the shared world for a domain, fills chosen columns through setUnits, then queries the domain as
 * a whole. Unit thicknesses go in as integer centimetres and come back in metres, so 200 reads as
 * 2.0. UNDEFINED serves both as an open vertical bound in queries and as the no-value marker in
 * maps.
 */
#include "kernel/deposition/DomainMeasures.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/FaciesCodes.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;

struct DomainMeasuresTest : ::testing::Test {
    // GoogleTest builds a new fixture for every test, so logged messages never carry over, and the
    // world outlives the domain each test body holds locally.
    DomainWorld world;
};

TEST_F(DomainMeasuresTest, ProportionOfTwoColumns) {
    // Column 0: 2 m of PB under 1 m of OB; column 1: 1 m of OB.
    auto domain = world.make(2, 1);
    setUnits(*domain->at(0, 0), {{PB, 200}, {OB, 100}});
    setUnits(*domain->at(1, 0), {{OB, 100}});
    // Thickness is a mean over columns, not a sum: (3 + 1) / 2 = 2.0. PB alone gives (2 + 0) / 2 =
    // 1.0, hence the proportion 1.0 / 2.0 = 0.5.
    EXPECT_DOUBLE_EQ(domain->getDepositThickness(UNDEFINED, UNDEFINED), 2.0);
    EXPECT_DOUBLE_EQ(domain->getFaciesThickness(Facies(PB), UNDEFINED, UNDEFINED), 1.0);
    EXPECT_DOUBLE_EQ(domain->getFaciesProportion(PB, UNDEFINED, UNDEFINED), 0.5);
    EXPECT_DOUBLE_EQ(domain->getFaciesProportion(OB, UNDEFINED, UNDEFINED), 0.5);
    // A band of zero height holds no deposit, so the ratio must come out as 0 rather than NaN from
    // 0 / 0.
    EXPECT_EQ(domain->getFaciesProportion(PB, 1.5, 1.5), 0.0);
    EXPECT_EQ(domain->getFaciesProportion(PB, 5.0, 7.0), 0.0);  // no deposit up there
    EXPECT_EQ(domain->getFaciesProportion(99, UNDEFINED, UNDEFINED), 0.0);
}

TEST_F(DomainMeasuresTest, ThicknessesCountOnlyWhatLiesBetweenTheBounds) {
    // Reference elevation 100: PB 100-101, OB 101-102, PB 102-103.
    auto domain = world.make(1, 1, 10, 10, 100.0);
    setUnits(*domain->at(0, 0), {{PB, 100}, {OB, 100}, {PB, 100}});
    EXPECT_DOUBLE_EQ(domain->getFaciesThickness(Facies(PB), 101, 102), 0.0);
    EXPECT_DOUBLE_EQ(domain->getFaciesThickness(Facies(OB), 101, 102), 1.0);
    // Units cut by a bound count only for the part inside: 0.5 m of the lower PB plus 0.5 m of the
    // upper one.
    EXPECT_DOUBLE_EQ(domain->getFaciesThickness(Facies(PB), 100.5, 102.5), 1.0);
    EXPECT_DOUBLE_EQ(domain->getFaciesThickness(Facies(PB), 102.5, 100.5), 1.0);  // bounds swapped
    // With the top left open, this adds 0.5 + 1 + 1.
    EXPECT_DOUBLE_EQ(domain->getDepositThickness(100.5, UNDEFINED), 2.5);
    EXPECT_DOUBLE_EQ(domain->getDepositThickness(90, 200), 3.0);
}

TEST_F(DomainMeasuresTest, BoxMeasures) {
    auto domain = world.make(2, 2);
    setUnits(*domain->at(0, 0), {{PB, 200}, {OB, 100}});
    setUnits(*domain->at(1, 0), {{OB, 100}});
    EXPECT_DOUBLE_EQ(domain->volume1D(Facies(PB), 0, 0, 0, 0, UNDEFINED, UNDEFINED), 2.0);
    // Both ends of an index range are included, and empty columns still count in the divisor: (3 +
    // 1) / 2 = 2.0 here, but 4 / 4 = 1.0 once the two empty columns at j = 1 join the box.
    EXPECT_DOUBLE_EQ(domain->volume1D(0, 1, 0, 0, UNDEFINED, UNDEFINED), 2.0);
    EXPECT_DOUBLE_EQ(domain->volume1D(0, 1, 0, 1, UNDEFINED, UNDEFINED), 1.0);
    EXPECT_DOUBLE_EQ(domain->getFaciesProportionInBox(PB, 0, 1, 0, 0, UNDEFINED, UNDEFINED), 0.5);
    // A reversed index range yields 0 quietly; the sink check below confirms it is not reported as
    // an error.
    EXPECT_EQ(domain->volume1D(1, 0, 0, 0, UNDEFINED, UNDEFINED), 0.0);  // no column visited
    EXPECT_TRUE(world.sink.messages().empty());
}

TEST_F(DomainMeasuresTest, ABoxCornerOutsideTheGridIsRefused) {
    auto domain = world.make(2, 2);
    // Since upper indices are inclusive, 2 is already outside a grid two columns wide.
    EXPECT_EQ(domain->volume1D(0, 2, 0, 1, UNDEFINED, UNDEFINED), 0.0);
    EXPECT_EQ(domain->volume1D(Facies(PB), -1, 1, 0, 1, UNDEFINED, UNDEFINED), 0.0);
    EXPECT_EQ(domain->getFaciesProportionInBox(PB, 0, 1, 0, 2, UNDEFINED, UNDEFINED), 0.0);
    // One message per refused call, so the proportion must not report the same bad box twice
    // through its two thicknesses.
    ASSERT_EQ(world.sink.messages().size(), 3u);
    EXPECT_EQ(world.sink.logged()[0], (Logged{ERROR, "Wrong indices!"}));
}

TEST_F(DomainMeasuresTest, PerUnitVectorsGoIOuterJInnerBottomFirst) {
    auto domain = world.make(2, 2);
    setUnits(*domain->at(0, 0), {{PB, 10, 2, 3}});
    setUnits(*domain->at(0, 1), {{OB, 20, 1, 5}, {CL, 5, 4, 14}});
    setUnits(*domain->at(1, 1), {{LV, 30, 0, 0}});
    // Column (1, 0) has no units and adds no entry, leaving four entries that share one index
    // across all these vectors.
    EXPECT_EQ(domain->getThicknesses(), (std::vector<double>{0.1, 0.2, 0.05, 0.3}));
    EXPECT_EQ(domain->getFaciesCodes(), (std::vector<uint8_t>{PB, OB, CL, LV}));
    EXPECT_EQ(domain->getGrainClasses(), (std::vector<int32_t>{3, 5, 14, 0}));
    // The expected values follow (class + 1) / 16: class 3 gives 4 / 16 = 0.25 and class 0 gives
    // 0.0625.
    EXPECT_EQ(domain->getGrainValues(), (std::vector<double>{0.25, 0.375, 0.9375, 0.0625}));
    // Ages add up from the bottom within a column and restart in the next: 1, then 1 + 4 = 5, then
    // 0.
    EXPECT_EQ(domain->getCumulatedAges(), (std::vector<int32_t>{2, 1, 5, 0}));
}

TEST_F(DomainMeasuresTest, TopographyNowAndAtAnEarlierIteration) {
    auto domain = world.make(2, 1, 10, 10, 100.0);
    setUnits(*domain->at(0, 0), {{PB, 100}}, 0.0, 10);
    setUnits(*domain->at(1, 0), {{OB, 100}, {PB, 100, 6}}, 0.0, 10);
    domain->at(0, 0)->setWaterDepth(0.5);
    GridReal grid;
    // INT_MAX sets the cut-off iteration beyond any deposit. The flag adds water depth: 100 + 1 +
    // 0.5 = 101.5, against 101.0 without it. The empty grid takes its size and spacing from the
    // domain.
    ASSERT_TRUE(domain->fillTopography(grid, true, INT_MAX));
    EXPECT_EQ(grid.get_nx(), 2);
    EXPECT_EQ(grid.get_ny(), 1);
    EXPECT_EQ(grid.get_dx(), 10);
    double value = 0;
    ASSERT_TRUE(grid.get_value_2d(0, 0, value));
    EXPECT_DOUBLE_EQ(value, 101.5);
    ASSERT_TRUE(domain->fillTopography(grid, false, INT_MAX));
    grid.get_value_2d(0, 0, value);
    EXPECT_DOUBLE_EQ(value, 101.0);
    // At iteration 5 column 0 had nothing yet; column 1 had its OB.
    ASSERT_TRUE(domain->fillTopography(grid, true, 5));
    grid.get_value_2d(0, 0, value);
    // A column with no deposit by that iteration reads as UNDEFINED, not as its reference
    // elevation of 100.
    EXPECT_EQ(value, UNDEFINED);
    grid.get_value_2d(1, 0, value);
    EXPECT_DOUBLE_EQ(value, 101.0);
    GridReal horizon;
    ASSERT_TRUE(domain->fillAgeHorizon(horizon, 5));
    horizon.get_value_2d(1, 0, value);
    EXPECT_DOUBLE_EQ(value, 101.0);
}

TEST_F(DomainMeasuresTest, ColumnPropertyMaps) {
    auto domain = world.make(2, 2, 10, 10, 100.0);
    GridReal limits;
    ASSERT_TRUE(domain->fillUpperLimit(limits));
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 2; ++j) {
            double value = 0;
            limits.get_value_2d(i, j, value);
            EXPECT_EQ(value, UNDEFINED);
        }
    }
    domain->at(1, 0)->setUpperLimit(2.0);
    domain->at(1, 0)->setTectonicRate(-0.25);
    ASSERT_TRUE(domain->fillUpperLimit(limits));
    double value = 0;
    limits.get_value_2d(1, 0, value);
    // The limit is set relative to the column's reference elevation but mapped as an absolute one:
    // 100 + 2. Columns without a limit stay UNDEFINED, as the loop above checks.
    EXPECT_DOUBLE_EQ(value, 102.0);
    GridReal rates;
    ASSERT_TRUE(domain->fillTectonicMap(rates));
    rates.get_value_2d(1, 0, value);
    EXPECT_EQ(value, -0.25);
    rates.get_value_2d(0, 1, value);
    // An unset tectonic rate maps to a real 0, unlike an unset upper limit.
    EXPECT_EQ(value, 0.0);
    GridReal erodibility;
    ASSERT_TRUE(domain->fillErodibilityMap(erodibility));
    erodibility.get_value_2d(1, 1, value);
    // A column without any units falls back to the calculator's default coefficient.
    EXPECT_EQ(value, world.calc.defaultErodCoef());
}

}  // namespace
}  // namespace ravol::test
