// One free-migration iteration of the network on the default fluvial domain (251 x 201 cells of
// 10 m, default keywords) after the automatic creation of the channel: migration step, end
// completion and trimming, neck cutoffs, hydraulics, deposits, water-depth fill and cell list.
// The counter "restarts" gives the update-cycle restarts per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

#include "support/BenchDomain.h"

namespace {

using namespace ravol;

struct Run : bench::BenchDomain {
    UniformDistributionGenerator random{seed, 0.0, 1.0};
    std::unique_ptr<Network> net;

    Run() : BenchDomain(251, 201) {
        parameters.setFluvial();
        net = std::make_unique<Network>(&calc, &parameters, domain.get(), &seed, &balance, &random);
        net->initFromParameters();
        std::string message;
        net->createChannelAutomatically(message);
    }
};

void BM_NetworkFreeMigration(benchmark::State& state) {
    Run run;
    if (run.net->channel() == nullptr) {
        state.SkipWithError("no channel created");
        return;
    }
    const int64_t restarts = run.net->_restartCount;
    int64_t iterations = 0;
    for (auto _ : state) {
        ++run.net->_iteration;
        run.net->freeMigration(1);
        ++iterations;
    }
    state.counters["iter/s"] =
        benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
    state.counters["restarts"] = benchmark::Counter(static_cast<double>(run.net->_restartCount - restarts) /
                                                    static_cast<double>(iterations));
    state.counters["cutoffs"] = run.net->_nbCutoff;
    state.counters["points"] = run.net->channel()->pointCount();
}
BENCHMARK(BM_NetworkFreeMigration)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
