// Every column of a synthetic block held as compact cores, then its vertical proportion curve over
// 100 levels: cores per second and the peak resident memory the set adds. The columns are built one
// at a time, as the block's columns are extracted, so that the peak is the set's. Run one size per
// process (--benchmark_filter) for the peak of that size alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/CompactCoreSet.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace {

constexpr double TOP = 100.0;

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// Column (i, j) of the block: `units` deposits of 0.01 m to 1 m, facies drawn among the 13 codes.
void fillColumn(ravol::Core& core, int64_t i, int64_t j, int64_t units, std::mt19937& random) {
    std::uniform_int_distribution<int> code(1, 13);
    std::uniform_real_distribution<double> thickness(0.01, 1.0);
    core.clear();
    core.setName("Well_at_" + std::to_string(i) + "-" + std::to_string(j));
    core.setLocation(ravol::Point2D(static_cast<double>(i) * 10.0, static_cast<double>(j) * 10.0));
    core.setZ(TOP);
    double z = TOP;
    for (int64_t u = 0; u < units; ++u) {
        const int f = code(random);
        z -= thickness(random);
        const ravol::FaciesInfo& info = ravol::Facies::info_of_code(f);
        core.addDepositSample(f, z, static_cast<int32_t>(units - u), info._grain, info._abbrev, 0.0, "");
    }
}

void BM_BlockCurve(benchmark::State& state) {
    const int64_t nx = state.range(0);
    const int64_t ny = state.range(1);
    const int64_t units = state.range(2);
    const std::vector<std::string> names = ravol::FaciesColorMap().getFaciesAbbreviations();
    const double before = peakResidentMB();
    for (auto _ : state) {
        std::mt19937 random(12345);
        ravol::CompactCoreSet set;
        ravol::Core column("", nullptr);
        for (int64_t i = 1; i <= nx; ++i) {
            for (int64_t j = 1; j <= ny; ++j) {
                fillColumn(column, i, j, units, random);
                if (!set.add(column)) state.SkipWithError("a column the set cannot hold");
            }
        }
        ravol::VerticalProportionCurve curve(0);
        curve.computeByNbLevels(names, set, 100, 0.0, TOP);
        benchmark::DoNotOptimize(curve._patt.data());
    }
    state.counters["cores/s"] = benchmark::Counter(static_cast<double>(nx * ny * state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak_MB_added"] = peakResidentMB() - before;
}

BENCHMARK(BM_BlockCurve)->Args({251, 201, 100})->Args({1004, 804, 25})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
