// Simulation block write and read throughput of whole domains with 200 units per column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/BenchDomain.h"

namespace {

using namespace ravol;
using ravol::bench::BenchDomain;

// On 251 x 201 columns this makes 10,090,200 units, on 1000 x 1000 columns 200 million.
constexpr int32_t UNITS_PER_COLUMN = 200;

/// A domain whose every column holds UNITS_PER_COLUMN units.
struct Bench : BenchDomain {
    Bench(int32_t nx, int32_t ny) : BenchDomain(nx, ny) { stackUnits(UNITS_PER_COLUMN); }
};

std::string blockPath() {
    // Both benchmarks use this one file and remove it when done, so two processes running them at
    // the same time would disturb each other.
    return (std::filesystem::temp_directory_path() / "ravol-bench-simu.dat").string();
}

void writeBlock(Domain& domain, const std::string& path) {
    // The stream closes when the function returns, so the file is complete for the size query or
    // the read that follows, and the timed write includes opening and closing it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    domain.write(out);
}

void BM_BlockWrite(benchmark::State& state) {
    Bench bench(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const std::string path = blockPath();
    for (auto _ : state) writeBlock(*bench.domain, path);
    // Each pass truncates and rewrites the file from the same domain, so the last file's size
    // stands for every pass.
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::remove(path.c_str());
}

void BM_BlockRead(benchmark::State& state) {
    Bench bench(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const std::string path = blockPath();
    // Written once, outside the timed loop.
    writeBlock(*bench.domain, path);
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        // Reads into the domain that wrote the file, so the dimensions agree and no second block
        // is built.
        if (!bench.domain->read(in)) state.SkipWithError("the block did not read back");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_BlockWrite)->Args({251, 201})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockRead)->Args({251, 201})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
