// KVX write and read throughput of large grids, with the process's peak memory per node.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/foundation/grids/GridParams.h"
#include "kernel/foundation/grids/GridReal.h"

namespace {

using ravol::GridParams;
using ravol::GridReal;

GridReal makeGrid(int32_t nx, int32_t ny, int32_t nz) {
    GridParams geometry;
    geometry.set_3d(10.0, 10.0, 1.0, nx, ny, nz, 0.0, 0.0, 0.0);
    GridReal grid(geometry);
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t i = 0; i < nx; ++i)
            for (int32_t j = 0; j < ny; ++j) grid.set_value(i, j, k, 0.25 * i - 0.5 * j + k);
    return grid;
}

std::string benchPath() {
    return (std::filesystem::temp_directory_path() / "ravol-bench-grid.kvx").string();
}

double peakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and
    // never falls.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void setCounters(benchmark::State& state, int64_t nodes) {
    state.SetItemsProcessed(state.iterations() * nodes);
    // Because the peak covers the whole process, a case run after a larger one inherits its peak:
    // 4 million nodes after 25 million would show at least 6.25 times the larger case's figure.
    // Run one case per process to compare them.
    state.counters["peak_bytes_per_node"] = peakBytes() / static_cast<double>(nodes);
}

void BM_KvxWrite(benchmark::State& state) {
    const auto nx = static_cast<int32_t>(state.range(0));
    const auto ny = static_cast<int32_t>(state.range(1));
    const auto nz = static_cast<int32_t>(state.range(2));
    GridReal grid = makeGrid(nx, ny, nz);
    const std::string path = benchPath();
    for (auto _ : state) {
        if (!grid.write_kvx(path, nullptr, "+X +Y +Z")) state.SkipWithError("write failed");
    }
    setCounters(state, int64_t{nx} * ny * nz);
    std::remove(path.c_str());
}

void BM_KvxRead(benchmark::State& state) {
    const auto nx = static_cast<int32_t>(state.range(0));
    const auto ny = static_cast<int32_t>(state.range(1));
    const auto nz = static_cast<int32_t>(state.range(2));
    const std::string path = benchPath();
    // The grid is a temporary, destroyed before the timed loop, yet its memory still counts in the
    // peak reported below.
    if (!makeGrid(nx, ny, nz).write_kvx(path, nullptr, "+X +Y +Z")) {
        state.SkipWithError("write failed");
        // SkipWithError does not leave the function, so the return keeps the loop from timing
        // reads of a file that was not written.
        return;
    }
    for (auto _ : state) {
        // A new grid for each pass, so the time includes allocating and freeing its values.
        GridReal grid;
        if (!grid.read_kvx(path)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(grid);
    }
    setCounters(state, int64_t{nx} * ny * nz);
    std::remove(path.c_str());
}

BENCHMARK(BM_KvxWrite)
    ->Args({2000, 2000, 1})
    ->Args({500, 500, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_KvxRead)
    ->Args({2000, 2000, 1})
    ->Args({500, 500, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
