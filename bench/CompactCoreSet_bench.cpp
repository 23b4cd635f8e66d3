// Every column of a synthetic block held as compact cores, as the proportion viewers hold the block,
// then a vertical proportion curve over 100 levels, a 2 x 2 matrix of them, or the sand-crossing
// cumulative histogram over 1000 levels: cores per second and the peak resident memory added. The
// columns are built one at a time, as the block's columns are extracted, so that the peak is the
// sets'. Run one case per process (--benchmark_filter) for the peak of that case alone.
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
#include "kernel/wells/Histogram.h"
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

/// The block's columns in `across` x `across` compact sets, as a matrix viewer holds them; each
/// column is recoded as `recode` says before it is kept.
std::vector<ravol::CompactCoreSet> blockSets(benchmark::State& state, int64_t across,
                                             void (*recode)(ravol::Core&)) {
    const int64_t nx = state.range(0);
    const int64_t ny = state.range(1);
    std::mt19937 random(12345);
    std::vector<ravol::CompactCoreSet> sets(static_cast<size_t>(across * across));
    ravol::Core column("", nullptr);
    for (int64_t i = 1; i <= nx; ++i) {
        for (int64_t j = 1; j <= ny; ++j) {
            fillColumn(column, i, j, state.range(2), random);
            recode(column);
            const int64_t set = (i - 1) * across / nx * across + (j - 1) * across / ny;
            if (!sets[static_cast<size_t>(set)].add(column))
                state.SkipWithError("a column the set cannot hold");
        }
    }
    return sets;
}

void countCores(benchmark::State& state, double before) {
    state.counters["cores/s"] =
        benchmark::Counter(static_cast<double>(state.range(0) * state.range(1) * state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB_added"] = peakResidentMB() - before;
}

/// A curve (one set) or a 2 x 2 matrix of curves over 100 levels.
void BM_BlockCurves(benchmark::State& state) {
    const std::vector<std::string> names = ravol::FaciesColorMap().getFaciesAbbreviations();
    const double before = peakResidentMB();
    for (auto _ : state) {
        for (const ravol::CompactCoreSet& set : blockSets(state, state.range(3), [](ravol::Core& core) {
                 core.binarizeFacies(ravol::Core::ALL_FACIES_MODE);
             })) {
            ravol::VerticalProportionCurve curve(0);
            curve.computeByNbLevels(names, set, 100, 0.0, TOP);
            benchmark::DoNotOptimize(curve._patt.data());
        }
    }
    countCores(state, before);
}

/// The sand-crossing cumulative histogram over 1000 levels.
void BM_BlockSandHistogram(benchmark::State& state) {
    const double before = peakResidentMB();
    for (auto _ : state) {
        const std::vector<ravol::CompactCoreSet> sets = blockSets(state, 1, [](ravol::Core& core) {
            core.mergeConsecutiveSamples(ravol::Core::SAND_MODE);
            core.binarizeFacies(ravol::Core::SAND_MODE);
        });
        ravol::Histogram histogram(0, true, static_cast<ravol::MP_int>(state.range(1)));
        histogram.computeByNbLevels({"PB", "OB"}, sets.front(), 1000, 0.0, TOP);
        benchmark::DoNotOptimize(histogram._patt.data());
    }
    countCores(state, before);
}

// Arguments: NX, NY, units per column, diagrams across.
BENCHMARK(BM_BlockCurves)
    ->Args({251, 201, 100, 1})
    ->Args({251, 201, 100, 2})
    ->Args({1004, 804, 25, 1})
    ->Args({1004, 804, 25, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BlockSandHistogram)
    ->Args({251, 201, 100})
    ->Args({1004, 804, 25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
