// Simulation block write and read throughput of whole domains with 200 units per column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/Parameters.h"
#include "kernel/foundation/SeedGenerator.h"
#include "kernel/foundation/Topo.h"
#include "kernel/foundation/Tracer.h"

namespace {

using namespace ravol;

constexpr int32_t UNITS_PER_COLUMN = 200;

/// The services a domain needs, kept alive beside it.
struct Bench {
    Tracer tracer;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    std::unique_ptr<Domain> domain;

    Bench(int32_t nx, int32_t ny) {
        tracer.setVerbosity(2);
        domain = std::make_unique<Domain>(&calc, &seed, &balance, &flat, 10.0, 10.0, nx, ny, Point2D(0, 0),
                                          0.0, 0.0, 0, Facies());
        std::vector<DepositionUnit> units;
        for (int32_t u = 0; u < UNITS_PER_COLUMN; ++u) {
            units.emplace_back(Facies(static_cast<uint8_t>(1 + u % 12), 3), static_cast<uint8_t>(1 + u % 40),
                               static_cast<uint8_t>(u % 7));
        }
        for (int32_t j = 0; j < ny; ++j) {
            for (int32_t i = 0; i < nx; ++i) {
                DepositionSet* column = domain->at(i, j);
                column->_units = units;
                double top = 0.0;
                for (const DepositionUnit& unit : units) top += unit.thickness();
                column->_zt = top;
            }
        }
    }
};

std::string blockPath() {
    return (std::filesystem::temp_directory_path() / "ravol-bench-simu.dat").string();
}

void writeBlock(Domain& domain, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    domain.write(out);
}

void BM_BlockWrite(benchmark::State& state) {
    Bench bench(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const std::string path = blockPath();
    for (auto _ : state) writeBlock(*bench.domain, path);
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::remove(path.c_str());
}

void BM_BlockRead(benchmark::State& state) {
    Bench bench(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const std::string path = blockPath();
    writeBlock(*bench.domain, path);
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        if (!bench.domain->read(in)) state.SkipWithError("the block did not read back");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_BlockWrite)->Args({251, 201})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockRead)->Args({251, 201})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
