/*
 * Checks the factory that turns a parameter record into a generator of constant, uniform, normal
 * or lognormal draws, and the comparison of a generator with a record. The helper record() fills
 * in the parameters of all four kinds whatever kind is asked for, so changing the kind or one
 * value shows which fields a generator depends on. The generators take their random numbers from a
 * seed generator passed in by the test, so equal seeds must give equal draws.
 */
#include "kernel/foundation/random/DistributionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "kernel/foundation/random/ConstantDistributionGenerator.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/LognormalDistributionGenerator.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

DistributionParams record(int32_t kind) {
    DistributionParams params;
    params.kind = kind;
    params.constant = 2.5;
    params.min = 1.0;
    params.max = 4.0;
    params.mean = -3.0;
    params.stdev = 0.5;
    params.logMean = 2.0;
    params.logStdev = 0.5;
    return params;
}

TEST(DistributionParamsTest, NewRecordDefaults) {
    const DistributionParams params;
    EXPECT_EQ(params.kind, 0);
    EXPECT_EQ(params.constant, 0.0);
    EXPECT_EQ(params.min, 0.0);
    EXPECT_EQ(params.max, 1.0);
    EXPECT_EQ(params.mean, 0.0);
    EXPECT_EQ(params.stdev, 1.0);
    EXPECT_EQ(params.logMean, 0.0);
    EXPECT_EQ(params.logStdev, 1.0);
}

TEST(DistributionGeneratorTest, FactoryBuildsTheRecordsKind) {
    struct Case {
        int32_t kind;
        // A reference is enough, as type_info objects live until the program ends.
        const std::type_info& type;
        double mean;
    };
    // Kinds outside 0 to 3 fall back to the constant generator.
    const std::vector<Case> cases = {
        {0, typeid(ConstantDistributionGenerator), 2.5},  {1, typeid(UniformDistributionGenerator), 2.5},
        {2, typeid(GaussianDistributionGenerator), -3.0}, {3, typeid(LognormalDistributionGenerator), 2.0},
        {4, typeid(ConstantDistributionGenerator), 2.5},  {-1, typeid(ConstantDistributionGenerator), 2.5},
    };
    SeedGenerator seed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto generator = DistributionGenerator::create(seed, record(c.kind));
        // The mean alone would not tell the kinds apart: the uniform one has (1 + 4) / 2 = 2.5,
        // the same as the constant.
        EXPECT_EQ(typeid(*generator), c.type);
        // The lognormal mean is computed back from logarithmic parameters, so rounding may keep it
        // from being exactly 2.
        EXPECT_NEAR(generator->mean(), c.mean, 1e-12);
        EXPECT_FALSE(generator->isPositiveOnly());
        EXPECT_EQ(generator->getReplacementValue(), 0.0);
    }
}

TEST(DistributionGeneratorTest, GeneratorEqualsTheRecordItWasBuiltFromOnly) {
    SeedGenerator seed;
    for (int32_t kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        const auto generator = DistributionGenerator::create(seed, record(kind));
        for (int32_t other = 0; other <= 3; ++other) {
            // The two records differ in nothing but the kind, so the kind alone must decide.
            EXPECT_EQ(generator->equals(record(other)), kind == other) << other;
            EXPECT_EQ(generator->differs(record(other)), kind != other) << other;
        }
    }
}

TEST(DistributionGeneratorTest, ChangedValuesOfTheKindDiffer) {
    struct Case {
        std::string name;
        int32_t kind;
        // Lambdas without captures convert to this plain function pointer.
        void (*change)(DistributionParams&);
        bool differs;
    };
    // Three changes must go unnoticed because they leave the distribution as it was: exchanged
    // uniform bounds, the sign of the normal deviation, and a value that belongs to another kind.
    const std::vector<Case> cases = {
        {"constant", 0, [](DistributionParams& p) { p.constant = 2.6; }, true},
        {"uniform minimum", 1, [](DistributionParams& p) { p.min = 0.0; }, true},
        {"uniform maximum", 1, [](DistributionParams& p) { p.max = 4.5; }, true},
        {"uniform bounds exchanged", 1, [](DistributionParams& p) { std::swap(p.min, p.max); }, false},
        {"normal mean", 2, [](DistributionParams& p) { p.mean = 3.0; }, true},
        {"normal deviation", 2, [](DistributionParams& p) { p.stdev = 0.6; }, true},
        {"normal deviation sign", 2, [](DistributionParams& p) { p.stdev = -0.5; }, false},
        {"lognormal mean", 3, [](DistributionParams& p) { p.logMean = 2.1; }, true},
        {"lognormal deviation", 3, [](DistributionParams& p) { p.logStdev = 0.4; }, true},
        {"another kind's value", 3, [](DistributionParams& p) { p.constant = 99.0; }, false},
    };
    SeedGenerator seed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto generator = DistributionGenerator::create(seed, record(c.kind));
        // Each case starts from a fresh record, so the generator sees the one change and nothing
        // left from earlier cases.
        DistributionParams changed = record(c.kind);
        c.change(changed);
        EXPECT_EQ(generator->differs(changed), c.differs);
    }
}

TEST(DistributionGeneratorTest, PositiveOnlyConstantGivesTheReplacement) {
    SeedGenerator seed;
    ConstantDistributionGenerator generator(seed, -3.0);
    EXPECT_EQ(generator.draw(), -3.0);
    generator.setPositiveOnly(true);
    generator.setReplacementValue(10.0);
    // -3 is negative, so the replacement takes its place, both in the draws and in the mean.
    EXPECT_EQ(generator.draw(), 10.0);
    EXPECT_EQ(generator.mean(), 10.0);
    const int32_t before = seed.getSeed();
    generator.draw();
    EXPECT_EQ(seed.getSeed(), before);  // a constant draws nothing
}

TEST(DistributionGeneratorTest, SameSeedSameDrawsOfEveryKind) {
    for (int32_t kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        // Each generator has its own seed generator; with a shared one, the draws of a would use
        // up numbers that b needs.
        SeedGenerator seedA;
        SeedGenerator seedB;
        seedA.setSeed(2024);
        seedB.setSeed(2024);
        const auto a = DistributionGenerator::create(seedA, record(kind));
        const auto b = DistributionGenerator::create(seedB, record(kind));
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(a->draw(), b->draw());
    }
}

}  // namespace
}  // namespace ravol
