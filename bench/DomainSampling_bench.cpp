// Regular resampling of a 251 x 201 block on 200 levels (samples per second) and the export of the
// sampled block as a 3-D KVX grid (cells per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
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

constexpr int32_t NX = 251;
constexpr int32_t NY = 201;
constexpr int32_t LEVELS = 200;
constexpr int32_t UNITS_PER_COLUMN = 200;

/// A domain of NX x NY columns of 200 units each (about 40 m), and the services it needs.
struct Block {
    Tracer tracer;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    std::unique_ptr<Domain> domain;
    double top = 0.0;

    Block() {
        tracer.setVerbosity(2);
        domain = std::make_unique<Domain>(&calc, &seed, &balance, &flat, 10.0, 10.0, NX, NY, Point2D(0, 0),
                                          0.0, 0.0, 0, Facies());
        std::vector<DepositionUnit> units;
        for (int32_t u = 0; u < UNITS_PER_COLUMN; ++u) {
            units.emplace_back(Facies(static_cast<uint8_t>(1 + u % 12), 3), static_cast<uint8_t>(1 + u % 40),
                               static_cast<uint8_t>(u % 7));
        }
        for (const DepositionUnit& unit : units) top += unit.thickness();
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t i = 0; i < NX; ++i) {
                DepositionSet* column = domain->at(i, j);
                column->_units = units;
                // Columns shifted a little, so that the samples fall at different places in each.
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
