// Whole iterations of the default fluvial system through the simulator: migration, cutoffs, overbank
// events and avulsions on the default grid (251 x 201 cells of 10 m) and on a grid twice as long and
// twice as wide (502 x 402 cells) with the same channel, so that the cost of the domain's size shows.
// Each run goes from init to endRun over 5000 iterations; the counter reports iterations per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"

namespace {

constexpr uint32_t ITERATIONS = 5000;

void runFluvial(benchmark::State& state) {
    for (auto _ : state) {
        ravol::Simulator simulator;
        simulator.getTracer()->setVerbosity(2);
        ravol::iParameters& parameters = *simulator.getParameters();
        parameters.setInt("DOMAIN_NX", static_cast<int32_t>(state.range(0)));
        parameters.setInt("DOMAIN_NY", static_cast<int32_t>(state.range(1)));
        if (simulator.init(true) != 0 || simulator.newSequence() != 0 || simulator.run(ITERATIONS) != 0 ||
            simulator.endRun() != 0) {
            state.SkipWithError(simulator.getLastMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(simulator.getIteration());
    }
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ITERATIONS, benchmark::Counter::kIsRate);
}

BENCHMARK(runFluvial)->Args({251, 201})->Args({502, 402})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
