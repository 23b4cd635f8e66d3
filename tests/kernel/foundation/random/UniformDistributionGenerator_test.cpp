/*
 * Checks that uniform draws are a linear scaling of the seed generator's raw integers onto an
 * interval, and what happens with exchanged, equal or non-finite bounds. Each test builds its own
 * seed generator. Fresh generators repeat the same sequence, so one can serve as a reference for
 * another.
 */
#include "kernel/foundation/random/UniformDistributionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

TEST(UniformDistributionGeneratorTest, DrawIsTheScaledRawInteger) {
    SeedGenerator seed;
    SeedGenerator twin;
    UniformDistributionGenerator generator(seed, -2.0, 6.0);
    // The twin stays in step only if a draw takes exactly one raw integer. A raw value near a
    // quarter of 2147483647 gives 8 / 4 - 2 = 0.
    for (int i = 0; i < 100; ++i) {
        const double n = twin.next();
        // Compared without tolerance, so the order of multiplication, division and addition
        // matters: regrouping the formula could change the last bit.
        ASSERT_EQ(generator.draw(), n * 8.0 / 2147483647.0 - 2.0);
    }
}

TEST(UniformDistributionGeneratorTest, DefaultIsTheUnitInterval) {
    SeedGenerator seed;
    UniformDistributionGenerator generator(seed);
    EXPECT_EQ(generator.mean(), 0.5);
    EXPECT_EQ(generator.getMax(), 1.0);
    for (int i = 0; i < 10000; ++i) {
        const double u = generator.draw();
        // Both ends are excluded, which requires raw integers strictly between 0 and 2147483647.
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(UniformDistributionGeneratorTest, BoundsGivenTheOtherWayRoundAreExchanged) {
    SeedGenerator seed;
    UniformDistributionGenerator generator(seed, 5.0, 2.0);
    EXPECT_EQ(generator.mean(), 3.5);
    EXPECT_EQ(generator.getMax(), 5.0);
    for (int i = 0; i < 10000; ++i) {
        const double v = generator.draw();
        ASSERT_GE(v, 2.0);
        ASSERT_LE(v, 5.0);
    }
}

TEST(UniformDistributionGeneratorTest, MeanAndSpreadOfManyDraws) {
    SeedGenerator seed;
    UniformDistributionGenerator generator(seed, 2.0, 5.0);
    const int n = 100000;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = generator.draw();
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 3.5, 0.01);
    // The variance is the mean square minus the squared mean. A uniform interval of width 3 has a
    // standard deviation of 3 / sqrt(12), about 0.866, so the mean of 100000 draws has a standard
    // error near 0.003, well inside the 0.01 allowed.
    EXPECT_NEAR(std::sqrt(sum2 / n - mean * mean), 3.0 / std::sqrt(12.0), 0.01);
}

TEST(UniformDistributionGeneratorTest, PositiveOnlyGivesTheReplacementForNegativeDraws) {
    SeedGenerator seed;
    UniformDistributionGenerator generator(seed, -1.0, 1.0);
    generator.setPositiveOnly(true);
    // The value 10 lies outside [-1, 1], so a replaced draw cannot be confused with a real one.
    generator.setReplacementValue(10.0);
    int replaced = 0;
    for (int i = 0; i < 10000; ++i) {
        const double v = generator.draw();
        if (v == 10.0) {
            ++replaced;
        } else {
            ASSERT_GE(v, 0.0);
            ASSERT_LE(v, 1.0);
        }
    }
    // Half the interval is negative, so about 5000 of 10000 draws are replaced. The standard
    // deviation of that count is 50, which makes 300 six of them.
    EXPECT_NEAR(replaced, 5000, 300);
    // The mean stays the midpoint of the bounds and ignores replacement. The draws themselves
    // average about 0.5 * 10 + 0.5 * 0.5 = 5.25.
    EXPECT_EQ(generator.mean(), 0.0);
}

TEST(UniformDistributionGeneratorTest, DegenerateIntervalGivesItsBound) {
    SeedGenerator seed;
    UniformDistributionGenerator generator(seed, 7.0, 7.0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(generator.draw(), 7.0);
}

// The constructor accepts such bounds and the first draw throws. A comparison with NaN is false,
// so a NaN bound breaks the invariant. With -inf and inf, the scaled value is inf and adding -inf
// makes it NaN.
TEST(UniformDistributionGeneratorTest, NonFiniteBoundsFailTheInvariant) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a;
        double b;
    };
    for (const Case c : {Case{nan, 1.0}, Case{0.0, nan}, Case{-inf, inf}}) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        SeedGenerator seed;
        UniformDistributionGenerator generator(seed, c.a, c.b);
        try {
            generator.draw();
            ADD_FAILURE() << "no invariant failure";
        } catch (const KernelException& e) {
            const std::string text = e.what();
            // Searching backwards from position 0 is a prefix test. It pins the condition and the
            // source path but leaves the line number open.
            EXPECT_EQ(text.rfind("val >= _min && val <= _max failed at [src/kernel/foundation/random/"
                                 "UniformDistributionGenerator.cpp, line: ",
                                 0),
                      0u)
                << text;
        }
    }
}

}  // namespace
}  // namespace ravol
