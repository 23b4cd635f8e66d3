// What one loop of the thread pool costs: the hand-out and the wait, with steps that do next to
// nothing and with steps of about a microsecond, loops following each other as in an iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel/foundation/base/ThreadPool.h"

namespace ravol {
namespace {

void BM_PoolLoop(benchmark::State& state) {
    ThreadPool pool(static_cast<unsigned>(state.range(0)));
    const size_t steps = static_cast<size_t>(state.range(1));
    const int work = static_cast<int>(state.range(2));
    std::vector<double> out(steps, 0.0);
    for (auto _ : state) {
        pool.forEach(steps, [&](size_t k) {
            double x = static_cast<double>(k);
            for (int n = 0; n < work; ++n) x = std::sqrt(x + 1.0);
            out[k] = x;
        });
        benchmark::DoNotOptimize(out.data());
    }
}
// Threads, steps, square roots per step (about 200 make a microsecond).
BENCHMARK(BM_PoolLoop)
    ->ArgsProduct({{1, 2, 8}, {64}, {0, 200}})
    ->ArgNames({"threads", "steps", "work"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace ravol
