// The bundled example as a user runs it (`ravol -b`): the fluvial batch file of examples/, 5000
// iterations on the default 251 x 201 grid with every end-of-simulation export, run from a scratch
// folder as `make run` does. The counter reports iterations per second of the whole batch. The
// second benchmark times the 3-D block export alone (facies, grain and age every 0.5 m) after
// 5000 iterations, in cells per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"

namespace {

namespace fs = std::filesystem;

constexpr double EXAMPLE_ITERATIONS = 5000.0;

/// A scratch folder holding out/, made the working folder while it lives.
struct ScratchFolder {
    fs::path previous = fs::current_path();
    fs::path path = fs::temp_directory_path() / "ravol_bench_example";

    ScratchFolder() {
        fs::remove_all(path);
        fs::create_directories(path / "out");
        fs::current_path(path);
    }
    ~ScratchFolder() {
        fs::current_path(previous);
        fs::remove_all(path);
    }
};

void fluvialExample(benchmark::State& state) {
    const fs::path example = fs::path(RAVOL_EXAMPLES_DIR) / "fluvial.txt";
    for (auto _ : state) {
        ScratchFolder scratch;
        fs::copy_file(example, scratch.path / "out" / "fluvial.txt");
        const std::unique_ptr<ravol::iSimulator> simulator(ravol::createSimulator());
        simulator->getTracer()->setMessageCallback([](const std::string&, int32_t) {});
        if (simulator->runBatch("out/fluvial.txt") != 0) {
            state.SkipWithError(simulator->getLastMessage().c_str());
            break;
        }
    }
    state.counters["iterations/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * EXAMPLE_ITERATIONS, benchmark::Counter::kIsRate);
}

void blockExport(benchmark::State& state) {
    ScratchFolder scratch;
    ravol::Simulator simulator;
    simulator.getTracer()->setVerbosity(2);
    if (simulator.init(true) != 0 || simulator.newSequence() != 0 ||
        simulator.run(static_cast<uint32_t>(EXAMPLE_ITERATIONS)) != 0 || simulator.endRun() != 0) {
        state.SkipWithError(simulator.getLastMessage().c_str());
        return;
    }
    ravol::iDomain& domain = *simulator.getDomain();
    const double dz = 0.5;
    const double bottom = domain.getBottomMinGeo();
    const double top = domain.getMeanTopGeo(true);
    const double levels = std::ceil((top - bottom) / dz);
    for (auto _ : state) {
        if (!domain.saveSimu("out/block.kvx", dz, true, true, true, bottom, top, "+Y +X +Z")) {
            state.SkipWithError("the block export failed");
            break;
        }
    }
    const double cells = static_cast<double>(domain.getNx()) * domain.getNy() * levels;
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cells, benchmark::Counter::kIsRate);
}

BENCHMARK(fluvialExample)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(blockExport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
