// Events besides migration on the default fluvial grid (251 x 201 cells of 10 m, 30 m wide channel
// with its margins): one overbank flood, one levee-breach pass, and a 2000-iteration run of
// migration with a flood every 70 iterations and levee breaches and a regional avulsion on the way.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

#include "support/BenchDomain.h"

namespace {

using namespace ravol;

/// A network on the default fluvial domain with a channel created from an inlet cell, migrated
/// `warmUp` iterations.
struct Run : bench::BenchDomain {
    std::unique_ptr<UniformDistributionGenerator> random;
    std::unique_ptr<Network> network;

    explicit Run(int32_t warmUp) : BenchDomain(251, 201) {
        parameters.setFluvial();
        random = std::make_unique<UniformDistributionGenerator>(seed);
        network = std::make_unique<Network>(&calc, &parameters, domain.get(), &seed, &balance, random.get());
        network->initFromParameters();
        std::string message;
        network->createChannelAutomatically(message);
        network->applyChannelParameters();
        for (int32_t k = 0; k < warmUp; ++k) step(warmUp);
    }

    void flood() {
        network->overbankFlow(parameters.getDouble("AG_EXP_DEC_THICK"),
                              parameters.getDouble("AG_LV_WIDTH") * parameters.getDouble("CHNL_WIDTH"),
                              Facies::grain_class_to_size(parameters.getMedianGrainClass()), 0.1, true);
    }

    void step(int32_t total) {
        const int32_t it = ++network->_iteration;
        network->freeMigration(1);
        if (it % 70 == 0) flood();
        if (it == total / 3) network->localAvulsion(false, 0.5, 0.9, false);
        if (it == total / 2) network->regionalAvulsion(1.0);
        if (it == 2 * total / 3) network->localAvulsion(false, 0.5, 0.9, true);
    }
};

void BM_OverbankFlow(benchmark::State& state) {
    Run run(200);
    for (auto _ : state) {
        ++run.network->_iteration;
        run.flood();
    }
}
BENCHMARK(BM_OverbankFlow)->Unit(benchmark::kMillisecond);

void BM_LocalAvulsionPass(benchmark::State& state) {
    Run run(200);
    for (auto _ : state) {
        ++run.network->_iteration;
        run.network->localAvulsion(false, 0.5, 0.9, false);
    }
}
BENCHMARK(BM_LocalAvulsionPass)->Unit(benchmark::kMillisecond);

void BM_EventsRun2000(benchmark::State& state) {
    for (auto _ : state) {
        Run run(0);
        for (int32_t k = 0; k < 2000; ++k) run.step(2000);
        benchmark::DoNotOptimize(run.network->_nbAvulsion);
        state.counters["avulsions"] = run.network->_nbAvulsion;
        state.counters["chutes"] = run.network->_nbChuteCutoff;
    }
}
BENCHMARK(BM_EventsRun2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
