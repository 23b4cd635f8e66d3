#include "kernel/foundation/random/GaussianDistributionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

TEST(GaussianDistributionGeneratorTest, BoxMullerPairFromTwoUniformNumbers) {
    SeedGenerator seed;
    SeedGenerator twin;
    GaussianDistributionGenerator generator(seed, 3.0, 2.0);
    for (int pair = 0; pair < 50; ++pair) {
        const double u1 = twin.next() * 1.0 / 2147483647.0;
        const double u2 = twin.next() * 1.0 / 2147483647.0;
        const double radius = std::sqrt(-2.0 * std::log(u1));
        const double angle = 6.2831853 * u2;
        ASSERT_EQ(generator.draw(), std::cos(angle) * (2.0 * radius) + 3.0);
        ASSERT_EQ(generator.draw(), std::sin(angle) * (2.0 * radius) + 3.0);
    }
}

TEST(GaussianDistributionGeneratorTest, CachedSecondValueDrawsNothing) {
    SeedGenerator seed;
    GaussianDistributionGenerator generator(seed, 0.0, 1.0);
    generator.draw();
    const int32_t before = seed.getSeed();
    generator.draw();
    EXPECT_EQ(seed.getSeed(), before);
    generator.draw();
    EXPECT_NE(seed.getSeed(), before);
}

TEST(GaussianDistributionGeneratorTest, NegativeDeviationDrawsWithItsAbsoluteValue) {
    SeedGenerator seedA;
    SeedGenerator seedB;
    GaussianDistributionGenerator negative(seedA, 1.0, -2.0);
    GaussianDistributionGenerator positive(seedB, 1.0, 2.0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(negative.draw(), positive.draw());
}

TEST(GaussianDistributionGeneratorTest, MeanAndSpreadOfManyDraws) {
    SeedGenerator seed;
    GaussianDistributionGenerator generator(seed, 3.0, 2.0);
    const int n = 100000;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = generator.draw();
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 3.0, 0.03);
    EXPECT_NEAR(std::sqrt(sum2 / n - mean * mean), 2.0, 0.03);
    EXPECT_EQ(generator.mean(), 3.0);
}

TEST(GaussianDistributionGeneratorTest, PositiveOnlyReplacesNegativeDrawsAndMean) {
    SeedGenerator seed;
    SeedGenerator twin;
    GaussianDistributionGenerator generator(seed, -0.5, 1.0);
    GaussianDistributionGenerator plain(twin, -0.5, 1.0);
    generator.setPositiveOnly(true);
    generator.setReplacementValue(10.0);
    EXPECT_EQ(generator.mean(), 10.0);
    for (int i = 0; i < 10000; ++i) {
        const double value = plain.draw();
        ASSERT_EQ(generator.draw(), value < 0.0 ? 10.0 : value);
    }
}

}  // namespace
}  // namespace ravol
