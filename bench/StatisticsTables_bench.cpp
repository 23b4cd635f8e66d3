// A run that writes its statistics and centerline statistics tables at every iteration: the default
// fluvial system on 60 x 50 nodes for 5000 iterations, in one call and in calls of 100 and of 10 (the
// window runs in chunks), so that what a chunk's end costs shows beside the iterations. Messages below
// errors are not shown. The counter gives the bytes of the two tables, the same in every chunking.
//
// What a statistics line at every iteration costs beside the run itself: the bundled fluvial example's
// sequence (the default fluvial system on its 251 x 201 grid, the example's seed) run for 2000, 4000
// and 8000 iterations without statistics and then with a statistics line at every iteration (as
// `STATS_IT = 1`). Times are the process's processor time, which other loads of the machine leave
// alone; the time reported is that of the run with statistics, the counters give both runs [s] and
// their ratio, which must stay at most 2, a line costing the same however long the run. Run it on one
// core, so that the thread pool is the caller alone:
//   build/bench/bench/StatisticsTables_bench --benchmark_filter=EveryIteration
//   taskset -c 0 build/bench/bench/StatisticsTables_bench --benchmark_filter=BesideTheRun
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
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

/// Runs the example's sequence for `iterations`, with a statistics line at every iteration into
/// `statsFile` when it is not empty; the processor time [s], or a negative time when a step fails.
double timedRun(uint32_t iterations, const std::string& statsFile) {
    ravol::Simulator simulator;
    ravol::Tracer& tracer = *simulator.getTracer();
    tracer.setVerbosity(2);
    if (!statsFile.empty()) {
        tracer.setStatsFileName(statsFile);
        tracer.setStatsEveryInterval(true);
        tracer.setStatsInterval(1);
    }
    const std::clock_t start = std::clock();
    if (simulator.init(true) != 0 || simulator.newSequence() != 0 || simulator.run(iterations) != 0 ||
        simulator.endRun() != 0 || tracer.hasLostStatistics())
        return -1.0;
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

/// Argument: iterations of each run.
void BM_StatisticsBesideTheRun(benchmark::State& state) {
    const auto iterations = static_cast<uint32_t>(state.range(0));
    OwnFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("no folder for the statistics file");
        return;
    }
    double without = 0.0;
    double with = 0.0;
    for (auto _ : state) {
        without = timedRun(iterations, "");
        with = timedRun(iterations, folder.file("Stats.csv"));
        if (without < 0.0 || with < 0.0) {
            state.SkipWithError("a run failed");
            break;
        }
        state.SetIterationTime(with);
    }
    state.counters["without s"] = without;
    state.counters["with s"] = with;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
}

BENCHMARK(BM_StatisticsBesideTheRun)
    ->ArgName("iterations")
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
