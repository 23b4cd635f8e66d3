// The two exports that end a batch run, on a 251 x 201 block of 200 units a column, with the kernel's
// pool at 1 and at 8 threads: the 3-D block sampled every 0.2 m with facies, grain sizes and ages
// and written as a KVX grid (and the value lines of such a file alone), and the pseudo-wells of every
// column. Wall time, with the CPU time of
// the whole process beside it:
//   build/bench/bench/ColumnExports_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/wells/Core.h"
#include "support/BenchDomain.h"

namespace {

using namespace ravol;
using ravol::bench::BenchDomain;

constexpr int32_t NX = 251;
constexpr int32_t NY = 201;
constexpr int32_t UNITS_PER_COLUMN = 200;
constexpr int32_t UNITS_PER_RUN = 8;
constexpr double DZ = 0.2;

/// Every column the same stack: runs of UNITS_PER_RUN units of one facies (a core of 25 samples),
/// each unit 0.01 to 0.4 m thick.
struct Block : BenchDomain {
    double top = 0.0;

    Block() : BenchDomain(NX, NY) {
        std::vector<DepositionUnit> units;
        for (int32_t u = 0; u < UNITS_PER_COLUMN; ++u) {
            units.emplace_back(Facies(static_cast<uint8_t>(1 + (u / UNITS_PER_RUN) % 12), 3),
                               static_cast<uint8_t>(1 + u % 40), static_cast<uint8_t>(u % 7));
            top += units.back().thickness();
        }
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t i = 0; i < NX; ++i) {
                DepositionSet* column = domain->at(i, j);
                column->_units = units;
                column->_zt = column->_zb + top;
            }
        }
    }
};

/// Pools of 1 and 8 threads; wall time, with the whole process's CPU time beside it.
void poolSizes(benchmark::internal::Benchmark* run) {
    run->Arg(1)
        ->Arg(8)
        ->ArgName("threads")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

Block& block() {
    static Block shared;
    return shared;
}

void BM_BlockExport(benchmark::State& state) {
    ThreadPool::shared().resize(static_cast<unsigned>(state.range(0)));
    Block& b = block();
    const std::string path = (std::filesystem::temp_directory_path() / "ravol-bench-exports.kvx").string();
    for (auto _ : state) {
        if (!b.domain->saveSimu(path, DZ, true, true, true, 0.0, b.top, "+Z +X +Y"))
            state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
    state.counters["columns/s"] =
        benchmark::Counter(double{NX} * NY, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockExport)->Apply(poolSizes);

/// The grids a block export writes: facies, grain sizes and ages on 251 x 201 x 50 nodes, the upper
/// levels undefined as above the deposits.
struct ExportGrids {
    static constexpr int32_t NZ = 50;
    GridReal facies, grains, ages;

    ExportGrids() {
        for (GridReal* grid : {&facies, &grains, &ages})
            grid->init_3d(50, 50, DZ, NX, NY, NZ, 0, 0, 0, UNDEFINED_REAL);
        facies.set_undefined_value(255);
        grains.set_undefined_value(-1);
        ages.set_undefined_value(0);
        for (int32_t k = 0; k < NZ; ++k) {
            for (int32_t j = 0; j < NY; ++j) {
                for (int32_t i = 0; i < NX; ++i) {
                    const bool above = k > 30 + (i + j) % 15;
                    facies.set_value(i, j, k, above ? 255 : (i + j + k) % 13);
                    grains.set_value(i, j, k, above ? -1 : 1e-5 * ((7 * i + 3 * j + k) % 2000));
                    ages.set_value(i, j, k, above ? 0 : 1000 + i * j + k);
                }
            }
        }
        facies.add_variable(&grains);
        facies.add_variable(&ages);
    }
};

/// The value lines of a block export alone, written to a KVX file.
void BM_BlockValueLines(benchmark::State& state) {
    ThreadPool::shared().resize(static_cast<unsigned>(state.range(0)));
    static ExportGrids grids;
    const std::string path = (std::filesystem::temp_directory_path() / "ravol-bench-lines.kvx").string();
    for (auto _ : state) {
        if (!grids.facies.write_file(path, nullptr, GRID_FORMAT_KVX, "+Z +X +Y"))
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
    state.counters["nodes/s"] =
        benchmark::Counter(double{NX} * NY * ExportGrids::NZ, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockValueLines)->Apply(poolSizes);

void BM_PseudoWells(benchmark::State& state) {
    ThreadPool::shared().resize(static_cast<unsigned>(state.range(0)));
    Block& b = block();
    std::vector<Core> cores;
    for (auto _ : state) {
        if (!b.domain->extractPseudoWells(cores, 1, 1, NX + 1, NY + 1, 1e30, 1e30))
            state.SkipWithError("extraction failed");
        benchmark::DoNotOptimize(cores.data());
    }
    state.counters["columns/s"] =
        benchmark::Counter(double{NX} * NY, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PseudoWells)->Apply(poolSizes);

}  // namespace
