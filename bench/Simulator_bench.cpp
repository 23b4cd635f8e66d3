// Whole iterations through the simulator, from init to endRun: migration, cutoffs, overbank events
// and avulsions. The default fluvial system runs 5000 iterations on its default grid (251 x 201 cells
// of 10 m) and on a grid twice as long and twice as wide (502 x 402 cells) with the same channel, so
// that the cost of the domain's size shows; the default turbiditic system runs 3000 iterations on its
// default grid. The counter reports iterations per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"

namespace {

/// Arguments: grid nodes along X and Y (0 keeps the default), turbiditic system (0 or 1), iterations.
void runSystem(benchmark::State& state) {
    const auto iterations = static_cast<uint32_t>(state.range(3));
    for (auto _ : state) {
        ravol::Simulator simulator;
        simulator.getTracer()->setVerbosity(2);
        ravol::iParameters& parameters = *simulator.getParameters();
        if (state.range(2) != 0) parameters.setTurbidite();
        if (state.range(0) > 0) {
            parameters.setInt("DOMAIN_NX", static_cast<int32_t>(state.range(0)));
            parameters.setInt("DOMAIN_NY", static_cast<int32_t>(state.range(1)));
        }
        if (simulator.init(true) != 0 || simulator.newSequence() != 0 || simulator.run(iterations) != 0 ||
            simulator.endRun() != 0) {
            state.SkipWithError(simulator.getLastMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(simulator.getIteration());
    }
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * iterations, benchmark::Counter::kIsRate);
}

BENCHMARK(runSystem)
    ->ArgNames({"nx", "ny", "turbidite", "iterations"})
    ->Args({251, 201, 0, 5000})
    ->Args({502, 402, 0, 5000})
    ->Args({0, 0, 1, 3000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
