#include "kernel/foundation/base/ThreadPool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace ravol {
namespace {

struct LoopCase {
    unsigned threads;
    size_t count;
};

const LoopCase LOOPS[] = {{1, 0}, {1, 5}, {2, 1}, {2, 3}, {8, 7}, {8, 10000}, {3, 10001}};

TEST(ThreadPoolTest, RunsEveryStepOnce) {
    for (const LoopCase& c : LOOPS) {
        ThreadPool pool(c.threads);
        EXPECT_EQ(pool.size(), c.threads);
        std::vector<int> runs(c.count, 0);
        pool.forEach(c.count, [&](size_t k) { ++runs[k]; });
        EXPECT_EQ(runs, std::vector<int>(c.count, 1)) << c.threads << " threads, " << c.count << " steps";
    }
}

TEST(ThreadPoolTest, KeepsWorkingAfterResizing) {
    ThreadPool pool(4);
    std::vector<size_t> squares(1000, 0);
    for (const unsigned threads : {1u, 8u, 0u, 3u}) {
        pool.resize(threads);
        EXPECT_EQ(pool.size(), threads == 0 ? 1u : threads);
        pool.forEach(squares.size(), [&](size_t k) { squares[k] += k * k; });
    }
    for (size_t k = 0; k < squares.size(); ++k) ASSERT_EQ(squares[k], 4 * k * k) << k;
}

TEST(ThreadPoolTest, StopsWorkersThatAreStillStarting) {
    // Each resize stops the workers that the one before has just started: a stop that comes while
    // a worker starts must end it, never leave it asleep and the resize waiting for it. The gap is a
    // few instructions wide: the loop finds it only now and then, when the machine is busy.
    ThreadPool pool(1);
    for (int k = 0; k < 1500; ++k) pool.resize(k % 2 == 0 ? 8 : 1);
    EXPECT_EQ(pool.size(), 1u);
}

TEST(ThreadPoolTest, RunsManyShortLoopsInARowWhateverTheWorkersAreDoing) {
    // Loops follow each other faster than a worker wakes up: a worker that comes late to a loop
    // must neither run a step of it after it returned nor miss the next one.
    ThreadPool pool(8);
    std::vector<size_t> sums(64, 0);
    for (int round = 0; round < 3; ++round) {
        for (size_t count = 2; count <= sums.size(); ++count) {
            std::vector<size_t> local(count, 0);
            pool.forEach(count, [&](size_t k) { local[k] = k + 1; });
            for (size_t k = 0; k < count; ++k) sums[k] += local[k];
        }
        pool.resize(round == 0 ? 3 : 8);
    }
    for (size_t k = 0; k < sums.size(); ++k) {
        // Step k runs in the loops of max(2, k + 1) to 64 steps, three rounds of them.
        const size_t loops = sums.size() + 1 - std::max<size_t>(2, k + 1);
        EXPECT_EQ(sums[k], 3 * loops * (k + 1)) << k;
    }
}

TEST(ThreadPoolTest, RethrowsTheExceptionOfTheLowestStep) {
    ThreadPool pool(8);
    for (int round = 0; round < 20; ++round) {
        try {
            pool.forEach(4000, [](size_t k) {
                if (k == 3999 || k == 1234 || k == 2500) throw std::runtime_error(std::to_string(k));
            });
            FAIL() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "1234");
        }
    }
    // The pool is still usable after a failed loop.
    std::vector<int> runs(100, 0);
    pool.forEach(runs.size(), [&](size_t k) { ++runs[k]; });
    EXPECT_EQ(runs, std::vector<int>(100, 1));
}

TEST(ThreadPoolTest, RunsALoopStartedInsideAStepOnItsThread) {
    ThreadPool pool(4);
    std::vector<std::vector<int>> runs(16, std::vector<int>(16, 0));
    pool.forEach(runs.size(),
                 [&](size_t i) { pool.forEach(runs[i].size(), [&](size_t j) { ++runs[i][j]; }); });
    for (const std::vector<int>& row : runs) EXPECT_EQ(row, std::vector<int>(16, 1));
}

/// The CPUs of a mask, in order.
std::vector<int> cpusOf(const cpu_set_t& mask) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) cpus.push_back(cpu);
    }
    return cpus;
}

/// Gives the calling thread its affinity mask back when the test ends, failed or not.
struct AffinityRestore {
    cpu_set_t mask;
    ~AffinityRestore() { sched_setaffinity(0, sizeof mask, &mask); }
};

TEST(ThreadPoolTest, TakesAsManyCoresAsTheAffinityMaskAllows) {
    AffinityRestore restore{};
    ASSERT_EQ(sched_getaffinity(0, sizeof restore.mask, &restore.mask), 0);
    const std::vector<int> cpus = cpusOf(restore.mask);
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(ThreadPool::allowedCores(), cpus.size()) << "the mask the test started with";

    // Masks made of the CPUs this test may use: one alone (as under taskset -c 0), the first two,
    // every other one, and all of them again.
    std::vector<std::vector<int>> masks = {{cpus.front()}, {cpus.back()}};
    if (cpus.size() >= 2) masks.push_back({cpus[0], cpus[1]});
    std::vector<int> everyOther;
    for (size_t k = 0; k < cpus.size(); k += 2) everyOther.push_back(cpus[k]);
    masks.push_back(everyOther);
    masks.push_back(cpus);
    for (const std::vector<int>& cores : masks) {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (const int cpu : cores) CPU_SET(cpu, &mask);
        ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
        EXPECT_EQ(ThreadPool::allowedCores(), cores.size()) << "first CPU " << cores.front();
    }
}

}  // namespace
}  // namespace ravol
