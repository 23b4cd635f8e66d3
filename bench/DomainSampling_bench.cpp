// Regular resampling of a 251 x 201 block on 200 levels (samples per second) and the export of the
// sampled block as a 3-D KVX grid (cells per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BenchDomain.h"

namespace {

using namespace ravol;
using ravol::bench::BenchDomain;

constexpr int32_t NX = 251;
constexpr int32_t NY = 201;
constexpr int32_t LEVELS = 200;
constexpr int32_t UNITS_PER_COLUMN = 200;

/// A domain of NX x NY columns of 200 units each (about 40 m).
struct Block : BenchDomain {
    double top = 0.0;

    Block() : BenchDomain(NX, NY) {
        top = stackUnits(UNITS_PER_COLUMN);
        // Columns shifted a little, so that the samples fall at different places in each.
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t i = 0; i < NX; ++i) {
                DepositionSet* column = domain->at(i, j);
                column->_zb = 0.001 * ((i + j) % 50);
                column->_zt = column->_zb + top;
            }
        }
    }

    double dz() const { return top / LEVELS; }
};

Block& block() {
    static Block shared;
    return shared;
}

void BM_RegularSampling(benchmark::State& state) {
    Block& b = block();
    std::vector<uint8_t> facies;
    std::vector<int32_t> ages;
    std::vector<double> grains;
    for (auto _ : state) {
        facies.clear();
        ages.clear();
        grains.clear();
        double zmin = b.dz() / 2.0;
        int32_t nz = LEVELS;
        const bool done =
            b.domain->getRegular(0, NX - 1, 0, NY - 1, b.dz(), facies, &ages, &grains, &zmin, &nz);
        if (!done || facies.size() != size_t{NX} * NY * LEVELS) state.SkipWithError("sampling failed");
        benchmark::DoNotOptimize(facies.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{NX} * NY * LEVELS);
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(int64_t{NX} * NY * LEVELS),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RegularSampling)->Unit(benchmark::kMillisecond);

void BM_BlockExport(benchmark::State& state) {
    Block& b = block();
    const std::string path = (std::filesystem::temp_directory_path() / "ravol-bench-block.kvx").string();
    const bool withAll = state.range(0) != 0;
    for (auto _ : state) {
        // zmax - zmin = 200 dz: 200 levels.
        if (!b.domain->saveSimu(path, b.dz(), true, withAll, withAll, 0.0, b.top, "+Z +X +Y"))
            state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(int64_t{NX} * NY * LEVELS),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
