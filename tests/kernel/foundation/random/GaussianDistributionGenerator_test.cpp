/*
 * Checks normal draws against the Box-Muller formula, recomputed from a twin seed generator that
 * gives the same numbers as the one under test. Two uniform numbers make a pair of draws: the
 * cosine value is returned at once and the sine value is left for the next call. A generator can
 * therefore stand in the middle of a pair, and saving and loading have to carry that over.
 */
#include "kernel/foundation/random/GaussianDistributionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(GaussianDistributionGeneratorTest, BoxMullerPairFromTwoUniformNumbers) {
    SeedGenerator seed;
    SeedGenerator twin;
    GaussianDistributionGenerator generator(seed, 3.0, 2.0);
    for (int pair = 0; pair < 50; ++pair) {
        // The seed generator gives 1 to 2147483646, so the quotient lies strictly between 0 and 1
        // and the logarithm is finite. The first number makes the radius and the second the angle;
        // exchanging them would change the values.
        const double u1 = twin.next() * 1.0 / 2147483647.0;
        const double u2 = twin.next() * 1.0 / 2147483647.0;
        const double radius = std::sqrt(-2.0 * std::log(u1));
        const double angle = 6.2831853 * u2;
        // The comparison is exact, so the shortened 2 pi and the grouping of the products matter:
        // another order could change the last bits.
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
    // The third draw begins a new pair and has to take new numbers.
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
    // The standard error of the mean is 2 / sqrt(100000), about 0.006, so the tolerance is nearly
    // five of them.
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
        // A negative draw is replaced, not drawn again, so both generators stay in step.
        ASSERT_EQ(generator.draw(), value < 0.0 ? 10.0 : value);
    }
}

TEST(GaussianDistributionGeneratorTest, TheValueKeptForTheNextDrawIsSavedAndComesBack) {
    // Saved between the two values of a pair: the restored generator gives the second without
    // drawing, then goes on with the same sequence.
    test::TempDir dir;
    SeedGenerator seed;
    GaussianDistributionGenerator original(seed, 3.0, 2.0);
    original.draw();
    const std::string path = dir.file("dyparams.txt");
    {
        // The block ends the output file's lifetime before the path is opened for reading.
        OutDataFile file(path);
        ASSERT_TRUE(seed.save(file));
        original.save("AGG_GEN", file);
    }
    SeedGenerator restoredSeed;
    GaussianDistributionGenerator restored(restoredSeed, 3.0, 2.0);
    InDataFile file(path);
    ASSERT_TRUE(restoredSeed.load(file));
    ASSERT_TRUE(restored.load("AGG_GEN", file));
    // Nine draws are the kept value and four whole pairs, so both the generator's state and the
    // seed state are put to use.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(restored.draw(), original.draw()) << k;
}

TEST(GaussianDistributionGeneratorTest, AFileWithoutItsKeysLeavesTheGeneratorAsItIs) {
    test::TempDir dir;
    SeedGenerator seed;
    GaussianDistributionGenerator generator(seed, 3.0, 2.0);
    // Finding none of its keys is no error for the generator, while a key with an unreadable
    // number, as below, is.
    InDataFile file(dir.write("dyparams.txt", "AGE=12\n"));
    EXPECT_TRUE(generator.load("AGG_GEN", file));
    InDataFile broken(dir.write("broken.txt", "AGG_GEN_CACHED=1\nAGG_GEN_RADIUS=x\nAGG_GEN_ANGLE=1\n"));
    EXPECT_FALSE(generator.load("AGG_GEN", broken));
}

}  // namespace
}  // namespace ravol
