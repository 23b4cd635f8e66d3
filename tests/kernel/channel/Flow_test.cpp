/*
 * Tests the hydraulic state of a flow: initialisation and update, scaling and summing, the
 * vertical concentration profile, the transport capacity by grain class and the grain sizes found
 * from it. Initialising fills the geometry, velocities and 15 grain classes; updating changes the
 * geometry and keeps the load; computing the capacity then fills the values that the median grain
 * size uses. Shortcuts, such as reusing a neighbour's coefficients or estimating a median, are
 * held to the exact result of the long way. Switching the parameters to turbidite is not undone
 * within a test, so those cases come last.
 */
#include "kernel/channel/Flow.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "ChannelTestSupport.h"

namespace ravol {
namespace {

using test::DEBUG;
using test::Logged;

class FlowTest : public test::ChannelTest {
protected:
    Flow initialised(double width, double depth, double u0, double u1) {
        Flow flow(&_calc);
        flow.init(width, depth, u0, u1, 0.01, _parameters.getSedLoadFractions());
        return flow;
    }
};

TEST_F(FlowTest, NewStateIsEmpty) {
    Flow flow(&_calc);
    EXPECT_EQ(flow.width(), 0.0);
    EXPECT_EQ(flow.meanConcentration(), 0.0);
    EXPECT_TRUE(flow.grains().empty());
    EXPECT_TRUE(flow.capacities().empty());
    EXPECT_EQ(flow.calculator(), &_calc);
}

TEST_F(FlowTest, InitFillsTheStateFromTheSystemType) {
    struct Case {
        bool turbidite;
        double maxThickness;
    };
    // The turbidite setting stays on once made, so the plain case must run first. The maximum
    // thickness is 1.5 times the mean depth, or 4.5 times for a turbidity current: 3 and 9 for a
    // depth of 2.
    for (const Case& c : {Case{false, 3.0}, Case{true, 9.0}}) {
        if (c.turbidite) _parameters.setTurbidite();
        std::vector<double> fractions(15, 0.0);
        fractions[3] = 0.25;
        Flow flow(&_calc);
        EXPECT_TRUE(flow.init(100.0, 2.0, 1.5, -0.2, 0.004, fractions));
        const double cmean = _calc.defaultSedLoadMean();
        EXPECT_EQ(flow.meanConcentration(), cmean);
        EXPECT_DOUBLE_EQ(flow.maxThickness(), c.maxThickness);
        EXPECT_DOUBLE_EQ(flow.superElevationCoefficient(), 100.0 / (32.373 * cmean));
        EXPECT_EQ(flow.superElevation(), 0.0);
        EXPECT_EQ(flow.u0(), 1.5);
        EXPECT_EQ(flow.u1(), -0.2);
        EXPECT_EQ(flow.friction(), 0.004);
        std::array<double, 4> bend{};
        _calc.bendFlowCoefficients(100.0, 2.0, 1.5, 0.004, cmean, bend[0], bend[1], bend[2], bend[3]);
        EXPECT_EQ(flow.bendCoefficients(), bend);
        ASSERT_EQ(flow.grains().size(), 15u);
        EXPECT_EQ(flow.grains()[0].classIndex(), 0);
        EXPECT_EQ(flow.grains()[14].classIndex(), 14);
        EXPECT_EQ(flow.grains()[3].fraction(), 0.25);
        EXPECT_EQ(flow.grains()[3].relativeDensity(), 2.65);
    }
}

TEST_F(FlowTest, UpdateKeepsTheLoadAndSetsTheSuperElevationOfTurbidityCurrents) {
    for (bool turbidite : {false, true}) {
        if (turbidite) _parameters.setTurbidite();
        Flow flow = initialised(100.0, 2.0, 1.0, 0.3);
        const double coefficient = flow.superElevationCoefficient();
        EXPECT_TRUE(flow.update(50.0, 4.0, 2.0, -0.01));
        EXPECT_EQ(flow.width(), 50.0);
        EXPECT_EQ(flow.meanDepth(), 4.0);
        EXPECT_DOUBLE_EQ(flow.maxThickness(), turbidite ? 18.0 : 6.0);
        // Init derived the coefficient from a width of 100; the update leaves it alone although
        // the width is now 50.
        EXPECT_EQ(flow.superElevationCoefficient(), coefficient);
        // The fourth argument enters with its sign reversed: -0.01 at depth 4 gives 0.01 * 4 times
        // the coefficient. Without a turbidity current the value stays 0.
        EXPECT_DOUBLE_EQ(flow.superElevation(), turbidite ? 0.01 * 4.0 * coefficient : 0.0);
        EXPECT_EQ(flow.u1(), 0.3);
        EXPECT_EQ(flow.grains().size(), 15u);
    }
}

// Taking the coefficients of the point before must give what computing them gives, and log as much.
TEST_F(FlowTest, UpdateAfterANeighbourEqualsAFullUpdate) {
    struct Case {
        const char* name;
        double width, depth, u0, friction;  // of this flow
        double beforeWidth, beforeDepth;    // of the flow before, whose velocity is 1.5, friction 0.01
        bool turbidite;
    };
    // The inputs of the two flows match or differ in one value. -0.0 and 0.0 compare equal but can
    // lead to results of different sign, so taking over coefficients on plain equality would not
    // be enough there. A depth of 1e-7 makes the formulas log a line, which must appear even when
    // the coefficients are taken over.
    const Case cases[] = {
        {"same inputs", 100.0, 2.0, 1.5, 0.01, 100.0, 2.0, false},
        {"another width", 120.0, 2.0, 1.5, 0.01, 100.0, 2.0, false},
        {"a width of the other zero sign", -0.0, 2.0, 1.5, 0.01, 0.0, 2.0, false},
        {"another depth", 100.0, 2.5, 1.5, 0.01, 100.0, 2.0, false},
        {"the same depth the formulas log", 100.0, 1e-7, 1.5, 0.01, 100.0, 1e-7, false},
        {"another velocity", 100.0, 2.0, std::nextafter(1.5, 2.0), 0.01, 100.0, 2.0, false},
        {"another friction", 100.0, 2.0, 1.5, 0.02, 100.0, 2.0, false},
        {"same inputs, turbidity current", 100.0, 2.0, 1.5, 0.01, 100.0, 2.0, true},
    };
    const auto values = [](const Flow& f) {
        const std::array<double, 4>& bend = f.bendCoefficients();
        return std::vector<double>{f.width(), f.meanDepth(), f.maxThickness(), f.superElevation(),
                                   f.u0(),    f.u1(),        bend[0],          bend[1],
                                   bend[2],   bend[3]};
    };
    for (const Case& c : cases) {
        if (c.turbidite) _parameters.setTurbidite();
        const std::vector<double> fractions = _parameters.getSedLoadFractions();
        Flow before(&_calc);
        before.init(100.0, 2.0, 1.5, 0.0, 0.01, fractions);
        before.update(c.beforeWidth, c.beforeDepth, 1.5, 0.02);
        Flow after(&_calc);
        after.init(100.0, 2.0, 1.5, 0.3, c.friction, fractions);
        Flow full(after);
        const size_t logs = _sink.logged().size();
        full.update(c.width, c.depth, c.u0, -0.01);
        const size_t fullLogs = _sink.logged().size() - logs;
        EXPECT_EQ(fullLogs, c.depth < 1e-6 ? 1u : 0u) << c.name;
        after.updateAfter(&before, c.width, c.depth, c.u0, -0.01);
        // The full update ran first, so the count since logs must be twice its own when the short
        // way logs the same.
        EXPECT_EQ(_sink.logged().size() - logs, 2 * fullLogs) << c.name;
        const std::vector<double> got = values(after);
        const std::vector<double> expected = values(full);
        for (size_t k = 0; k < got.size(); ++k) {
            // Comparing the bits tells -0.0 from 0.0, which EXPECT_EQ on doubles would not, and
            // allows no rounding difference.
            EXPECT_EQ(std::bit_cast<uint64_t>(got[k]), std::bit_cast<uint64_t>(expected[k]))
                << c.name << " " << k;
        }
    }
}

TEST_F(FlowTest, ScalingAndSumTouchOnlyDepthsVelocitiesAndConcentration) {
    Flow a = initialised(100.0, 2.0, 1.0, 0.4);
    Flow b = initialised(40.0, 4.0, 3.0, -0.2);
    const Flow half = a * 0.5;
    EXPECT_EQ(half.meanDepth(), 1.0);
    EXPECT_EQ(half.maxThickness(), 1.5);
    EXPECT_EQ(half.u0(), 0.5);
    EXPECT_EQ(half.u1(), 0.2);
    EXPECT_EQ(half.meanConcentration(), a.meanConcentration() * 0.5);
    EXPECT_EQ(half.width(), 100.0);
    EXPECT_EQ(half.friction(), a.friction());
    EXPECT_EQ(half.bendCoefficients(), a.bendCoefficients());
    // Scaling and adding together give a weighted mean: depth 0.75 * 2 + 0.25 * 4 = 2.5 and u1
    // 0.75 * 0.4 - 0.25 * 0.2 = 0.25. The width comes from the left operand, so the order of the
    // sum matters.
    const Flow mixed = a * 0.75 + b * 0.25;
    EXPECT_EQ(mixed.width(), 100.0);  // the first state's width
    EXPECT_DOUBLE_EQ(mixed.meanDepth(), 2.5);
    EXPECT_DOUBLE_EQ(mixed.u0(), 1.5);
    EXPECT_DOUBLE_EQ(mixed.u1(), 0.25);
}

TEST_F(FlowTest, ShearVelocityBySide) {
    const Flow flow = initialised(100.0, 2.0, 1.0, -0.4);
    struct Case {
        int32_t side;
        double speed;
    };
    // With u0 = 1 and u1 = -0.4, side 1 gives 1.4 and side -1 gives 0.6; the other sides tried, 2
    // included, use u0 alone.
    for (const Case& c : {Case{1, 1.4}, Case{-1, 0.6}, Case{0, 1.0}, Case{2, 1.0}}) {
        EXPECT_DOUBLE_EQ(flow.shearVelocity(c.side), std::sqrt(0.005) * c.speed) << c.side;
    }
}

TEST_F(FlowTest, RouseProfileIsOneAtTheReferenceHeight) {
    const Flow flow = initialised(100.0, 2.0, 1.0, 0.0);  // H = 3 m, a = 0.03 m
    const double shear = flow.shearVelocity(0);
    // Height 0 is raised to the reference height, a hundredth of H, where the profile is 1 and the
    // given concentration of 2 comes back.
    EXPECT_DOUBLE_EQ(flow.rouseFactor(10, 0.0, 2.0, shear), 2.0);
    const double ws = flow.grains()[10].settlingVelocity();
    const double expected = std::pow((3.0 - 1.0) / 1.0 * 0.03 / (3.0 - 0.03), ws / (0.4 * shear));
    EXPECT_DOUBLE_EQ(flow.rouseFactor(10, 1.0, 1.0, shear), expected);
    // No shear would mean dividing by 0 in the exponent; the result is 0 instead.
    EXPECT_EQ(flow.rouseFactor(10, 1.0, 1.0, 0.0), 0.0);
    // At the surface H - z is 0 and the profile would vanish, so the height is held at 0.99 H.
    EXPECT_DOUBLE_EQ(flow.rouseFactor(10, 3.0, 1.0, shear), flow.rouseFactor(10, 0.99 * 3.0, 1.0, shear));
}

TEST_F(FlowTest, ThinFlowCarriesItsMeanLoad) {
    std::vector<double> fractions(15, 0.0);
    fractions[5] = 0.4;
    fractions[9] = 0.6;
    Flow flow(&_calc);
    flow.init(10.0, 0.005, 1.0, 0.0, 0.01, fractions);  // H = 0.0075 m
    flow.computeTransportCapacity(0, false);
    ASSERT_EQ(flow.capacities().size(), 15u);
    // This flow is too thin for a profile: the capacity of a class is just the mean concentration
    // times its fraction.
    EXPECT_EQ(flow.capacities()[5], flow.meanConcentration() * 0.4);
    EXPECT_EQ(flow.capacities()[9], flow.meanConcentration() * 0.6);
    EXPECT_EQ(flow.capacities()[0], 0.0);
}

TEST_F(FlowTest, QuickCapacityFollowsTheClosedFormula) {
    std::vector<double> fractions(15, 0.0);
    fractions[10] = 1.0;
    Flow flow(&_calc);
    flow.init(100.0, 2.0, 1.0, 0.0, 0.01, fractions);
    // The quick form stops at the closed formula; the full one goes on to the vertical profile.
    flow.computeTransportCapacity(0, true);
    const double wN = flow.grains()[10].turbulentSettlingVelocity();
    const double F = _calc.froudeSquared(2.0, 1.0, 1e30);
    EXPECT_DOUBLE_EQ(
        flow.capacities()[10],
        flow.meanConcentration() * 0.00704 * std::pow(flow.shearVelocity(0) / wN, 1.71) * std::pow(F, 1.81));
    flow.computeTransportCapacity(0, false);
    EXPECT_GT(flow.capacities()[10], flow.meanConcentration());  // divided by a mean profile below 1
}

TEST_F(FlowTest, NoLoadGivesTheFinestGrainSize) {
    Flow flow(&_calc);
    flow.init(100.0, 2.0, 1.0, 0.0, 0.01, std::vector<double>(15, 0.0));
    flow.computeTransportCapacity(1, false);
    EXPECT_EQ(flow.capacities(), std::vector<double>(15, 0.0));
    EXPECT_EQ(flow.d50At(1.0, 0.5, 1), 0.0625);
    std::vector<double> sizes;
    std::vector<double> heights;
    // An absent load still yields one layer of the finest size, reaching to the top height of 2,
    // so sizes and heights stay matched.
    flow.computeD50(0.5, 2.0, sizes, heights, 0.5, 0, &_tracer);
    EXPECT_EQ(sizes, std::vector<double>{0.0625});
    EXPECT_EQ(heights, std::vector<double>{2.0});
}

TEST_F(FlowTest, MedianGrainSizeOfOneClassIsThatClass) {
    std::vector<double> fractions(15, 0.0);
    fractions[7] = 1.0;
    Flow flow(&_calc);
    flow.init(100.0, 2.0, 1.0, 0.0, 0.01, fractions);
    EXPECT_EQ(flow.d50At(1.0, 0.5, 0), (7 + 1 + 1) * 0.0625);  // before the capacities: first present class
    flow.computeTransportCapacity(0, false);
    EXPECT_EQ(flow.d50At(1.0, 0.5, 0), (8 + 1) * 0.0625);
    std::vector<double> sizes{0.1};
    std::vector<double> heights{0.0};
    // The results are appended to what the vectors hold. A single class has the same size at every
    // height, so the span from 0.2 to 2 becomes one entry, placed at its upper height. The empty
    // span from 2 to 2 further down adds nothing.
    flow.computeD50(0.2, 2.0, sizes, heights, 0.5, 0, &_tracer);
    EXPECT_EQ(sizes, (std::vector<double>{0.1, 9 * 0.0625}));
    EXPECT_EQ(heights, (std::vector<double>{0.0, 2.0}));
    flow.computeD50(2.0, 2.0, sizes, heights, 0.5, 0, &_tracer);
    EXPECT_EQ(sizes.size(), 2u);
}

/// A flow drawn at random over the range of widths, depths, velocities and loads, a tenth of its
/// classes empty, for comparing ways of computing the same thing.
Flow randomFlow(MeanderCalculator& calc, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> fractions(15, 0.0);
    for (double& f : fractions) f = unit(random) < 0.1 ? 0.0 : unit(random);
    Flow flow(&calc);
    const double u0 = unit(random) < 0.02 ? 0.0 : 3.0 * unit(random);
    flow.init(20.0 + 300.0 * unit(random), 0.005 + 15.0 * unit(random), u0, 4.0 * unit(random) - 2.0, 0.01,
              fractions);
    return flow;
}

TEST_F(FlowTest, DepthIntegratedMedianIsTheOneOfTheExactCapacities) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int32_t estimated = 0;
    int32_t compared = 0;
    for (const bool turbidite : {false, true}) {
        if (turbidite) _parameters.setTurbidite();
        for (int32_t n = 0; n < 2000; ++n) {
            Flow flow = randomFlow(_calc, random);
            // Sides cycle through -1, 0 and 1 and fractions through a list of 7, so 21 flows in a
            // row cover the pairings. The height runs from -0.1 to 1.4 of the thickness, and
            // fractions of 0, 1 and 1.5 lie at or past the ends of the usual range.
            const int32_t side = static_cast<int32_t>(n % 3) - 1;
            const double height = (1.5 * unit(random) - 0.1) * flow.maxThickness();
            const double fraction = std::array{0.0, 0.1, 0.5, 0.5, 0.9, 1.0, 1.5}[n % 7];
            // Copied first, so that the exact capacities do not reach flow, whose own stay empty
            // until it needs them.
            Flow exact = flow;
            exact.computeTransportCapacity(side, false);
            ASSERT_EQ(flow.depthIntegratedD50(height, fraction, side), exact.d50At(height, fraction, side))
                << "flow " << n << " turbidite " << turbidite;
            // Capacities still empty mean that the estimate was enough; the exact way would have
            // filled them.
            estimated += flow.capacities().empty() ? 1 : 0;
            ++compared;
        }
    }
    // The estimate decides most cases; the exact capacities are computed for the others.
    EXPECT_GT(estimated, compared / 2);
    EXPECT_LT(estimated, compared);
}

TEST_F(FlowTest, DepthIntegratedMedianAtAClassBoundaryIsTheExactOne) {
    // A fraction equal to the share of the first classes puts the target on a cumulated load.
    std::mt19937 random(7);
    for (int32_t n = 0; n < 300; ++n) {
        Flow flow = randomFlow(_calc, random);
        const double height = 0.3 * flow.maxThickness();
        Flow exact = flow;
        exact.computeTransportCapacity(1, false);
        const double shear = exact.shearVelocity(1);
        std::vector<double> cumulated{0.0};
        for (int32_t k = 0; k < 15; ++k) {
            // The load of a class at this height is its capacity times the profile for a
            // concentration of 1. The running sums mark where the search for the median passes
            // from one class to the next.
            const double c = exact.rouseFactor(k, height, 1.0, shear) * exact.capacities()[k];
            cumulated.push_back(cumulated.back() + c);
        }
        const double total = cumulated.back();
        if (!(total > 0.0)) continue;
        // Sums 1 to 14 are used; the last, index 15, is the total itself and no boundary between
        // classes. With n = 0 the fraction is the share of class 0 alone.
        const double fraction = cumulated[1 + n % 14] / total;
        EXPECT_EQ(flow.depthIntegratedD50(height, fraction, 1), exact.d50At(height, fraction, 1)) << n;
    }
}

TEST_F(FlowTest, GradedProfileFinesUpward) {
    Flow flow = initialised(100.0, 2.0, 1.0, 0.0);
    flow.computeTransportCapacity(0, false);
    std::vector<double> sizes;
    std::vector<double> heights;
    flow.computeD50(0.01, 3.0, sizes, heights, 0.5, 0, &_tracer);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(heights.size(), sizes.size());
    EXPECT_EQ(heights.back(), 3.0);
    // Coarser grains stay lower, so sizes may not grow upward. Heights must rise strictly, as a
    // repeated one would be a layer without thickness.
    for (size_t k = 1; k < sizes.size(); ++k) {
        EXPECT_LE(sizes[k], sizes[k - 1]);
        EXPECT_GT(heights[k], heights[k - 1]);
    }
}

TEST_F(FlowTest, OptimisedProfileRunsFromMaxToMinClass) {
    _parameters.setValue("CHNL_MAX_DEPTH", 10.0);  // Hmax = 11 m
    Flow flow = initialised(100.0, 2.0, 1.0, 0.0);
    std::vector<double> sizes;
    std::vector<double> heights;
    flow.optimiseGrainProfile(0.0, 0.2, sizes, heights, 5.0, &_tracer);
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_DOUBLE_EQ(heights[0], 0.05);
    EXPECT_DOUBLE_EQ(heights[3], 0.2);
    const double alpha = _parameters.getDouble("GR_PB_OPTIM_ALPHA");
    // At the first height E = 6.05 / 11 = 0.55. F is 1 at E = 0.01 and shrinks as E grows, which
    // slides the class from 13 toward 6.
    const double E = (0.05 + 11.0 - 5.0) / 11.0;
    const double F = std::pow((1.0 - E) / (99.0 * E), alpha);
    EXPECT_DOUBLE_EQ(sizes[0], (F * (13 - 6) + 6) / 15.0);
    sizes.clear();
    heights.clear();
    // Here 0.05 + 11 - 20 is negative, so E is held at 0.01, F becomes 0.99 / 0.99 = 1 and the
    // class is 13.
    flow.optimiseGrainProfile(0.0, 0.05, sizes, heights, 20.0, &_tracer);  // D < 0: E = 0.01
    EXPECT_DOUBLE_EQ(sizes.at(0), 13.0 / 15.0);
}

TEST_F(FlowTest, NullGrainSizesAndBoundsAreDebugLinesOnly) {
    _tracer.setVerbosity(5);
    _tracer.setTraceMigration(true);
    _parameters.setValue("CHNL_MAX_DEPTH", 1.0);
    Flow flow = initialised(100.0, 2.0, 1.0, 0.0);
    std::vector<double> sizes;
    std::vector<double> heights;
    // The flow height of 5 is above the maximum set here. The call still returns and reports this
    // in debug lines, so the tracer is turned up beforehand.
    flow.optimiseGrainProfile(0.0, 0.1, sizes, heights, 5.0, &_tracer);
    EXPECT_EQ(_sink.logged().at(0), (Logged{DEBUG, "hmax is smaller than hflow"}));
    EXPECT_EQ(_sink.logged().at(1), (Logged{DEBUG, "h is out of bounds"}));
}

TEST_F(FlowTest, CopyKeepsOrReplacesTheCalculator) {
    MeanderCalculator other(&_parameters, &_tracer);
    Flow flow = initialised(100.0, 2.0, 1.0, 0.0);
    Flow copy(flow);
    EXPECT_EQ(copy.calculator(), &_calc);
    // The second argument binds the copy to another calculator, and a later init keeps that
    // binding while it replaces the 15 classes instead of adding to them.
    Flow moved(flow, &other);
    EXPECT_EQ(moved.calculator(), &other);
    EXPECT_EQ(moved.u0(), 1.0);
    moved.init(50.0, 1.0, 2.0, 0.0, 0.01, std::vector<double>(15, 0.1));
    EXPECT_EQ(moved.calculator(), &other);
    EXPECT_EQ(moved.grains().size(), 15u);
    EXPECT_EQ(moved.grains()[4].fraction(), 0.1);
}

TEST_F(FlowTest, PrintText) {
    const Flow flow = initialised(100.0, 2.0, 1.25, -0.4567);
    // Fields are 7 wide with 3 decimals, so -0.4567 is rounded to -0.457, and a space ends the
    // text.
    EXPECT_EQ(flow.print(), "u0=  1.250 hmean=  2.000 u1= -0.457 ");
}

}  // namespace
}  // namespace ravol
