/*
 * Checks lognormal draws, which are exponentials of normal draws. The constructor takes mu and
 * sigma of the logarithm, while a record holds the mean and deviation of the values themselves,
 * which have to be converted first. The tests cover the conversion, both ways of building a
 * generator, and the case of a mean without a logarithm.
 */
#include "kernel/foundation/random/LognormalDistributionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/foundation/random/DistributionGenerator.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

DistributionParams lognormal(double mean, double deviation) {
    DistributionParams params;
    params.kind = 3;
    params.logMean = mean;
    params.logStdev = deviation;
    return params;
}

TEST(LognormalDistributionGeneratorTest, LogParametersFromTheValuesMeanAndDeviation) {
    // m = 2, s = 1: sigma^2 = ln(1.25), mu = ln 2 - sigma^2 / 2.
    const auto log = LognormalDistributionGenerator::logParameters(2.0, 1.0);
    // In general sigma^2 = ln(1 + s^2 / m^2), here 1 + 1 / 4.
    EXPECT_DOUBLE_EQ(log.sigma, std::sqrt(std::log(1.25)));
    EXPECT_DOUBLE_EQ(log.mu, std::log(2.0) - std::log(1.25) / 2.0);
    // A mean of zero or less has no logarithm, so both parameters become 0.
    for (double m : {0.0, -1.0}) {
        const auto none = LognormalDistributionGenerator::logParameters(m, 1.0);
        EXPECT_EQ(none.mu, 0.0);
        EXPECT_EQ(none.sigma, 0.0);
    }
}

TEST(LognormalDistributionGeneratorTest, DrawIsTheExponentialOfTheNormalDraw) {
    SeedGenerator seed;
    SeedGenerator twin;
    LognormalDistributionGenerator generator(seed, 0.3, 0.7);
    GaussianDistributionGenerator normal(twin, 0.3, 0.7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(generator.draw(), std::exp(normal.draw()));
    // This is exp(mu + sigma^2 / 2). The comparison is exact, so the split into two exponentials
    // and the order of the factors count.
    EXPECT_EQ(generator.mean(), std::exp(0.7 * 0.5 * 0.7) * std::exp(0.3));
}

TEST(LognormalDistributionGeneratorTest, MeanAndSpreadOfManyDrawsAreThoseOfTheRecord) {
    SeedGenerator seed;
    const auto generator = DistributionGenerator::create(seed, lognormal(2.0, 0.5));
    const int n = 100000;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = generator->draw();
        ASSERT_GT(v, 0.0);
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 2.0, 0.01);
    EXPECT_NEAR(std::sqrt(sum2 / n - mean * mean), 0.5, 0.01);
    EXPECT_NEAR(generator->mean(), 2.0, 1e-12);
}

TEST(LognormalDistributionGeneratorTest, MeanZeroDrawsOne) {
    SeedGenerator seed;
    const auto generator = DistributionGenerator::create(seed, lognormal(0.0, 3.0));
    // With mu and sigma both 0 the normal draw is 0 and its exponential 1, whatever deviation the
    // record holds.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(generator->draw(), 1.0);
    EXPECT_EQ(generator->mean(), 1.0);
}

TEST(LognormalDistributionGeneratorTest, SmallPositiveOnlyValuesStayAroundTheirMean) {
    SeedGenerator seed;
    const auto generator = DistributionGenerator::create(seed, lognormal(0.01, 0.005));
    // The logarithms of these values lie around -4.7, so the test for negative values must look at
    // the exponential. Applied to the normal draw, it would replace nearly every value.
    generator->setPositiveOnly(true);
    double sum = 0.0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double v = generator->draw();
        ASSERT_GT(v, 0.0);
        // The bound is about five sigma above mu on the logarithmic scale: (-2.30 + 4.72) / 0.47.
        ASSERT_LT(v, 0.1);
        sum += v;
    }
    EXPECT_NEAR(sum / n, 0.01, 0.0005);
}

TEST(LognormalDistributionGeneratorTest, KeptForTheRecordItWasBuiltFrom) {
    SeedGenerator seed;
    for (const DistributionParams& params :
         {lognormal(0.01, 0.005), lognormal(2.0, 0.5), lognormal(0.0, 1.0)}) {
        const auto generator = DistributionGenerator::create(seed, params);
        // Equality must survive the conversion to mu and sigma, also for mean 0.
        EXPECT_FALSE(generator->differs(params));
    }
}

}  // namespace
}  // namespace ravol
