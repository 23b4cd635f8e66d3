#include "kernel/channel/RouseLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ravol {
namespace {

TEST(RouseLevelsTest, ExponentialMatchesTheLibraryOverItsRange) {
    // A dense sweep of the range, its ends and the points where the power of 2 that scales changes.
    std::vector<double> xs{-700.0, -0.5 * std::log(2.0), 0.5 * std::log(2.0), 0.0, -0.0, 1.0, 1e-300};
    for (int k = 0; k <= 200000; ++k) xs.push_back(-700.0 + 701.0 * k / 200000.0);
    for (int k = -1009; k <= 1; ++k) xs.push_back(k * std::log(2.0));
    for (const double x : xs) {
        const double exact = std::exp(x);
        EXPECT_LE(std::fabs(RouseLevels::exponential(x) - exact), 1e-15 * exact) << x;
    }
}

TEST(RouseLevelsTest, LevelsRunFromTheBedEveryHundredthOfTheThickness) {
    struct Case {
        double H;
        size_t count;
    };
    for (const Case& c : {Case{3.0, 100}, Case{0.5, 98}, Case{0.01, 1}, Case{0.009, 0},
                          Case{std::numeric_limits<double>::infinity(), 0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        std::vector<double> bases{42.0};
        RouseLevels::bases(c.H, bases);
        ASSERT_EQ(bases.size(), c.count) << c.H;
        if (!bases.empty()) {
            EXPECT_EQ(bases[0], RouseLevels::base(c.H, 0.01)) << c.H;
        }
        for (size_t k = 1; k < bases.size(); ++k) EXPECT_LT(bases[k], bases[k - 1]) << c.H << " " << k;
    }
    // At the reference height the base is one; above the flow it stays at its value just under H.
    EXPECT_DOUBLE_EQ(RouseLevels::base(3.0, 0.03), 1.0);
    EXPECT_EQ(RouseLevels::base(3.0, 5.0), RouseLevels::base(3.0, 0.99 * 3.0));
}

TEST(RouseLevelsTest, PowerSumEstimatesTheSumOfExactPowers) {
    RouseLevels levels;
    for (const double H : {0.02, 0.5, 3.0, 9.0, 40.0}) {
        levels.setThickness(H);
        std::vector<double> bases;
        RouseLevels::bases(H, bases);
        ASSERT_EQ(levels.count(), bases.size());
        for (const double exponent : {0.0, 1e-6, 0.01, 0.3, 1.0, 2.5, 10.0, 60.0}) {
            double exact = 0.0;
            for (const double b : bases) exact += std::pow(b, exponent);
            EXPECT_LE(std::fabs(levels.powerSum(exponent) - exact), 1e-13 * exact) << H << " " << exponent;
        }
    }
}

TEST(RouseLevelsTest, PowerSumRefusesWhatItCannotEstimate) {
    RouseLevels levels;
    levels.setThickness(3.0);
    EXPECT_TRUE(std::isnan(levels.powerSum(1000.0)));  // the top levels' powers underflow
    EXPECT_TRUE(std::isnan(levels.powerSum(-1000.0)));
    EXPECT_TRUE(std::isnan(levels.powerSum(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isfinite(levels.powerSum(1.0)));
    levels.setThickness(0.001);  // thinner than the lowest level: no levels
    EXPECT_EQ(levels.count(), 0u);
    EXPECT_TRUE(std::isnan(levels.powerSum(1.0)));
    levels.setThickness(3.0);  // the levels come back with the thickness
    EXPECT_EQ(levels.count(), 100u);
}

}  // namespace
}  // namespace ravol
