/*
 * Checks a time process with random intervals between its events, exponentially distributed around
 * a mean period and rounded to whole iterations. The intervals are recomputed from a twin seed
 * generator, and poissonFirings() then runs the schedule iteration by iteration, as an event
 * passed untested would stop it. Further tests cover mean periods below 1, the largest one, and
 * comparison with records.
 */
#include "kernel/foundation/random/PoissonTimeProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

std::vector<uint32_t> poissonFirings(TimeProcess& process, uint32_t from, uint32_t to) {
    std::vector<uint32_t> out;
    for (uint32_t i = from; i <= to; ++i) {
        if (process.isEventDue(i)) out.push_back(i);
    }
    return out;
}

TEST(PoissonTimeProcessTest, IntervalIsTheRoundedShiftedExponential) {
    SeedGenerator seed;
    SeedGenerator twin;
    PoissonTimeProcess process(seed, 20);
    for (int i = 0; i < 1000; ++i) {
        const double u = twin.next() * 1.0 / 2147483647.0;
        // -ln(u) has mean 1, so the mean is 0.5 + 19.5 = 20. For u = 0.5, x is 14.02 and the
        // interval 14; x stays above 0.5, so rounding gives at least 1.
        const double x = 0.5 - 19.5 * std::log(u);
        ASSERT_EQ(process.nextInterval(), static_cast<int32_t>(x + 0.5));
    }
}

TEST(PoissonTimeProcessTest, MeanIntervalIsTheMeanPeriod) {
    SeedGenerator seed;
    PoissonTimeProcess process(seed, 20);
    const int n = 100000;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += process.nextInterval();
    // The standard error is 19.5 / sqrt(100000), about 0.06, so the tolerance is nearly five of
    // them.
    EXPECT_NEAR(sum / n, 20.0, 0.3);

    // The same through the schedule: about one event every 20 iterations.
    SeedGenerator other;
    PoissonTimeProcess scheduled(other, 20);
    scheduled.restart(0);
    EXPECT_NEAR(static_cast<double>(poissonFirings(scheduled, 0, 400000).size()), 20000.0, 400.0);
}

TEST(PoissonTimeProcessTest, SameSeedSameEvents) {
    SeedGenerator seedA;
    SeedGenerator seedB;
    seedA.setSeed(777);
    seedB.setSeed(777);
    PoissonTimeProcess a(seedA, 15);
    PoissonTimeProcess b(seedB, 15);
    const std::vector<uint32_t> events = poissonFirings(a, 0, 5000);
    // About 5000 / 15 = 333 events are expected; the bound keeps two empty lists from passing as
    // equal.
    EXPECT_GT(events.size(), 250u);
    EXPECT_EQ(events, poissonFirings(b, 0, 5000));
}

TEST(PoissonTimeProcessTest, ShortMeanPeriodsStillPassEveryIteration) {
    // Mean periods below 1 would give intervals of 0: the process would stay on one iteration.
    for (int32_t mean : {1, 0, -5}) {
        SCOPED_TRACE(mean);
        SeedGenerator seed;
        PoissonTimeProcess process(seed, mean);
        for (int i = 0; i < 10000; ++i) ASSERT_GE(process.nextInterval(), 1);
        // Mean 1 is left out because its formula can give longer intervals: u = 0.1 makes x = 0.5
        // + 0.5 * 2.30 = 1.65, which rounds to 2.
        if (mean < 1) {
            SeedGenerator again;
            PoissonTimeProcess everyIteration(again, mean);
            EXPECT_EQ(poissonFirings(everyIteration, 0, 99).size(), 99u);  // from 1 to 99
        }
    }
}

TEST(PoissonTimeProcessTest, HugeMeanPeriodSaturates) {
    SeedGenerator seed;
    PoissonTimeProcess process(seed, INT32_MAX);
    // Any u below about 0.37 gives an exponential longer than this mean, beyond the range of
    // int32_t, and the interval must still be positive.
    for (int i = 0; i < 1000; ++i) ASSERT_GE(process.nextInterval(), 1);
    process.restart(0);
    EXPECT_FALSE(process.isEventDue(0));
}

TEST(PoissonTimeProcessTest, EqualsOnlyAPoissonRecordOfItsMean) {
    struct Case {
        int32_t mean;
        TimeProcessParams params;
        bool equals;
    };
    // The second value, the fixed period, is ignored. Means below 1 all behave alike, so -5 equals
    // -1.
    const std::vector<Case> cases = {
        {20, {2, 5, 20}, true}, {20, {2, 20, 21}, false}, {20, {1, 20, 20}, false},
        {0, {0, 0, 0}, false},  {0, {2, 100, 0}, true},   {-5, {2, 100, -1}, true},
    };
    SeedGenerator seed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mean) + " against kind " + std::to_string(c.params.kind) + ", " +
                     std::to_string(c.params.meanPeriod));
        const PoissonTimeProcess process(seed, c.mean);
        EXPECT_EQ(process.equals(c.params), c.equals);
        EXPECT_EQ(process.differs(c.params), !c.equals);
    }
}

}  // namespace
}  // namespace ravol
