// A run that writes its statistics and centerline statistics tables at every iteration: the default
// fluvial system on 60 x 50 nodes for 5000 iterations, in one call and in calls of 100 and of 10 (the
// window runs in chunks), so that what a chunk's end costs shows beside the iterations. Messages below
// errors are not shown. The counter gives the bytes of the two tables, the same in every chunking.
//   build/bench/bench/StatisticsTables_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"

namespace {

constexpr uint32_t ITERATIONS = 5000;

/// A folder of this run's own, removed with everything in it.
class OwnFolder {
public:
    OwnFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravol-bench-stats-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~OwnFolder() {
        if (!_path.empty()) std::filesystem::remove_all(_path);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

/// Runs ITERATIONS iterations in calls of `chunk`, both tables written at every iteration; false, with
/// the simulator's message, when a step fails.
bool runWatched(ravol::Simulator& simulator, const OwnFolder& folder, uint32_t chunk) {
    ravol::Tracer& tracer = *simulator.getTracer();
    tracer.setVerbosity(2);
    ravol::iParameters& parameters = *simulator.getParameters();
    parameters.setInt("DOMAIN_NX", 60);
    parameters.setInt("DOMAIN_NY", 50);
    tracer.setStatsFileName(folder.file("Stats.csv"));
    tracer.setCenterlineStatsFileName(folder.file("CenterlineStats.csv"));
    tracer.setStatsEveryInterval(true);
    tracer.setStatsInterval(1);
    tracer.setCenterlineStatsOn(true);
    if (simulator.init(true) != 0 || simulator.newSequence() != 0) return false;
    for (uint32_t done = 0; done < ITERATIONS; done += chunk) {
        if (simulator.run(std::min(chunk, ITERATIONS - done)) != 0) return false;
    }
    return simulator.endRun() == 0 && !tracer.hasLostStatistics();
}

/// Argument: iterations a call.
void BM_StatisticsEveryIteration(benchmark::State& state) {
    const auto chunk = static_cast<uint32_t>(state.range(0));
    OwnFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("no folder for the tables");
        return;
    }
    for (auto _ : state) {
        ravol::Simulator simulator;
        if (!runWatched(simulator, folder, chunk)) {
            state.SkipWithError(simulator.getLastMessage().c_str());
            break;
        }
    }
    std::error_code error;
    const uintmax_t stats = std::filesystem::file_size(folder.file("Stats.csv"), error);
    const uintmax_t centerline = std::filesystem::file_size(folder.file("CenterlineStats.csv"), error);
    if (!error) state.counters["table bytes"] = static_cast<double>(stats + centerline);
}

BENCHMARK(BM_StatisticsEveryIteration)
    ->ArgName("chunk")
    ->Arg(ITERATIONS)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
