/*
 * Checks a periodic time process: the iterations it fires at, how a shift, a restart or an
 * untested event changes what follows, and which parameter records it equals. Most tests build the
 * process with periodic() and walk it with firings(). Since isEventDue() consumes the event it
 * reports, the order of calls within a test matters.
 */
#include "kernel/foundation/random/ConstantTimeProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

/// The iterations in [from, to] at which the process fires, tested at every one of them.
std::vector<uint32_t> firings(TimeProcess& process, uint32_t from, uint32_t to) {
    std::vector<uint32_t> out;
    // The end must stay below the uint32_t maximum, where i would wrap to 0 and the loop would go
    // on forever.
    for (uint32_t i = from; i <= to; ++i) {
        if (process.isEventDue(i)) out.push_back(i);
    }
    return out;
}

std::unique_ptr<TimeProcess> periodic(int32_t period, int32_t start = 0) {
    SeedGenerator seed;
    TimeProcessParams params;
    params.kind = 1;
    params.period = period;
    return TimeProcess::create(seed, params, start);  // a periodic process draws nothing
}

TEST(ConstantTimeProcessTest, FiresEveryPeriod) {
    const auto process = periodic(70);
    EXPECT_EQ(firings(*process, 0, 250), (std::vector<uint32_t>{70, 140, 210}));
    // The start, 5, is given as the next iteration but is no event: the first comes one period
    // later, at 15.
    EXPECT_EQ(periodic(10, 5)->getNextEventIteration(), 5u);
    const auto late = periodic(10, 5);
    EXPECT_EQ(firings(*late, 0, 40), (std::vector<uint32_t>{15, 25, 35}));
}

TEST(ConstantTimeProcessTest, EventAtAsksWithoutConsuming) {
    const auto process = periodic(70);
    EXPECT_FALSE(process->isEventAt(69));
    EXPECT_TRUE(process->isEventAt(70));
    EXPECT_TRUE(process->isEventAt(70));
    EXPECT_EQ(process->getNextEventIteration(), 70u);
    EXPECT_TRUE(process->isEventDue(70));
    EXPECT_FALSE(process->isEventAt(70));
    EXPECT_EQ(process->getNextEventIteration(), 140u);
}

TEST(ConstantTimeProcessTest, ShiftPostponesOneEvent) {
    const auto process = periodic(70);
    // This first test starts the schedule, so the shift moves an event already set at 70 to 75.
    // Later events keep to the multiples of 70.
    process->isEventAt(0);
    process->shift(5);
    EXPECT_EQ(firings(*process, 1, 250), (std::vector<uint32_t>{75, 140, 210}));
    EXPECT_EQ(process->getShift(), 0);
}

TEST(ConstantTimeProcessTest, LongShiftSkipsTheEventsItPassed) {
    const auto process = periodic(70);
    process->shift(100);
    // 70 + 100 = 170; the event at 140 has been passed and is dropped, and 210 is back on the old
    // grid.
    EXPECT_EQ(firings(*process, 0, 300), (std::vector<uint32_t>{170, 210, 280}));
}

TEST(ConstantTimeProcessTest, AnEventPassedUntestedNeverComes) {
    const auto process = periodic(70);
    // An event fires only if tested at its own iteration. Asking at 75 leaves the schedule at 70,
    // which no later iteration can match.
    EXPECT_FALSE(process->isEventDue(75));
    EXPECT_EQ(process->getNextEventIteration(), 70u);
    EXPECT_TRUE(firings(*process, 76, 1000).empty());
}

TEST(ConstantTimeProcessTest, RestartCountsFromTheIteration) {
    const auto process = periodic(70);
    process->shift(3);
    process->restart(300);
    EXPECT_TRUE(process->isPending());
    EXPECT_EQ(process->getShift(), 0);
    // The first test after a restart sets the next event, here 300 + 70.
    EXPECT_FALSE(process->isEventAt(300));
    EXPECT_EQ(process->getNextEventIteration(), 370u);
    EXPECT_EQ(firings(*process, 300, 450), (std::vector<uint32_t>{370, 440}));
}

TEST(ConstantTimeProcessTest, NeverProcessesFireAtNoIteration) {
    struct Case {
        int32_t kind;
        int32_t period;
    };
    for (const Case c : {Case{0, 100}, Case{5, 100}, Case{-1, 100}, Case{1, 0}, Case{1, -20}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.period));
        SeedGenerator seed;
        TimeProcessParams params;
        params.kind = c.kind;
        params.period = c.period;
        const auto process = TimeProcess::create(seed, params, 0);
        EXPECT_EQ(process->getPeriod(), 0u);
        EXPECT_TRUE(firings(*process, 0, 1000).empty());
        process->restart(300);
        EXPECT_FALSE(process->isEventAt(300));
        EXPECT_FALSE(process->isEventDue(300));
        EXPECT_EQ(process->getNextEventIteration(), 300u);
    }
}

TEST(ConstantTimeProcessTest, ScheduleStopsAtTheLastIteration) {
    constexpr uint32_t last = std::numeric_limits<uint32_t>::max();
    const auto process = periodic(10);
    process->restart(last - 5);
    EXPECT_FALSE(process->isEventDue(last - 5));
    // last - 5 + 10 would wrap around to 4, so the next event is held at the last iteration.
    EXPECT_EQ(process->getNextEventIteration(), last);
    EXPECT_TRUE(process->isEventDue(last));
    EXPECT_EQ(process->getNextEventIteration(), last);
}

TEST(ConstantTimeProcessTest, EqualsTheRecordsThatBuildIt) {
    struct Case {
        int32_t period;
        TimeProcessParams params;
        bool equals;
    };
    // The third value, the mean period, plays no part for a periodic process. Periods of zero or
    // less all mean no events, so -4 equals -9, but a record of kind 2 still differs.
    const std::vector<Case> cases = {
        {70, {1, 70, 5}, true},   {70, {1, 71, 70}, false}, {70, {2, 70, 70}, false},
        {70, {0, 70, 70}, false}, {0, {0, 100, 100}, true}, {0, {7, 100, 100}, true},
        {0, {1, 0, 100}, true},   {0, {1, -3, 100}, true},  {0, {2, 0, 0}, false},
        {-4, {1, -9, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " against kind " + std::to_string(c.params.kind) + ", " +
                     std::to_string(c.params.period));
        const ConstantTimeProcess process(c.period);
        EXPECT_EQ(process.equals(c.params), c.equals);
        EXPECT_EQ(process.differs(c.params), !c.equals);
    }
}

}  // namespace
}  // namespace ravol
