// Saving and loading the whole state of a simulation through the simulator: a grid of 500 x 500 cells
// whose columns hold about 200 units each (an aggradation of 510 m cut into units of at most 2.55 m).
// The counters give the folder's size and its throughput in bytes per second of wall time. The
// allocator is set as `ravol` sets it at start, before a batch saves or loads its snapshots.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/console/AllocatorSettings.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"

namespace {

constexpr int32_t SIDE = 500;
/// Aggradation above the reference elevation that gives about 200 units per column [m].
constexpr double THICKNESS = 510.0;
constexpr int32_t AGGRADE = 2;
constexpr int32_t OVERBANK = 8;

/// A new folder of this run's own, so that runs side by side never write into each other's state;
/// empty when it cannot be made.
std::filesystem::path stateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ravol-bench-state-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

int64_t folderBytes(const std::filesystem::path& folder) {
    int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        bytes += static_cast<int64_t>(entry.file_size());
    return bytes;
}

/// A simulation of SIDE x SIDE cells with its thick stack, ready to be saved.
bool prepare(ravol::Simulator& simulator) {
    simulator.getTracer()->setVerbosity(2);
    ravol::iParameters& parameters = *simulator.getParameters();
    parameters.setInt("DOMAIN_NX", SIDE);
    parameters.setInt("DOMAIN_NY", SIDE);
    return simulator.init(false) == 0 &&
           simulator.replaceTopoFromCst(parameters.getDouble("DOMAIN_ZREF") + THICKNESS, AGGRADE, OVERBANK,
                                        false);
}

void BM_SaveState(benchmark::State& state) {
    ravol::AllocatorSettings::apply();
    ravol::Simulator simulator;
    if (!prepare(simulator)) {
        state.SkipWithError("the simulation could not be prepared");
        return;
    }
    const std::filesystem::path folder = stateFolder();
    if (folder.empty()) {
        state.SkipWithError("no folder for the state");
        return;
    }
    for (auto _ : state) {
        if (!simulator.save(folder.string())) state.SkipWithError("the state could not be saved");
    }
    const int64_t bytes = folderBytes(folder);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["folder_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove_all(folder);
}

void BM_LoadState(benchmark::State& state) {
    ravol::AllocatorSettings::apply();
    const std::filesystem::path folder = stateFolder();
    {
        ravol::Simulator simulator;
        if (folder.empty() || !prepare(simulator) || !simulator.save(folder.string())) {
            state.SkipWithError("the state could not be saved");
            if (!folder.empty()) std::filesystem::remove_all(folder);
            return;
        }
    }
    ravol::Simulator simulator;
    simulator.getTracer()->setVerbosity(2);
    for (auto _ : state) {
        if (!simulator.load(folder.string())) state.SkipWithError("the state could not be loaded");
    }
    const int64_t bytes = folderBytes(folder);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["folder_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
