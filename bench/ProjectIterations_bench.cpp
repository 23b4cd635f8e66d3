// Saving and loading one iteration of a project through the project folder: the default 251 x 201
// fluvial domain after 3000 iterations, written aside and put in place, then read back after its
// journal is replayed, with the allocator settings of `ravol`. Messages below errors are not shown;
// every question is answered No, which the default domain never asks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/console/AllocatorSettings.h"
#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace {

constexpr uint32_t ITERATIONS = 3000;
constexpr uint32_t CHUNK = 100;

/// A project that has run ITERATIONS iterations and saved them, in a folder of this run's own.
class RanProject {
public:
    RanProject() {
        // The allocator as `ravol` sets it before it opens the window.
        ravol::AllocatorSettings::apply();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravol-bench-project-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        _folder = pattern;
        _simulator->getTracer()->setVerbosity(2);
        ravol::KernelAccess::install(_simulator.get());
        _project = std::make_unique<ravol::Project>(*_simulator, "Ravol", "Bench", _folder);
        _ready = _project->create() && _project->initSimulator(0, true) && _project->saveIteration() &&
                 _project->newSequence() && run() && _project->endSequence() && _project->saveIteration();
    }
    ~RanProject() {
        _project.reset();
        ravol::KernelAccess::install(nullptr);
        if (!_folder.empty()) std::filesystem::remove_all(_folder);
    }

    bool ready() const { return _ready; }
    ravol::Project& project() { return *_project; }
    int64_t savedBytes() const {
        int64_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(_project->iterationDir(ITERATIONS)))
            bytes += static_cast<int64_t>(entry.file_size());
        return bytes;
    }

private:
    bool run() {
        for (uint32_t done = 0; done < ITERATIONS; done += CHUNK)
            if (_project->run(CHUNK) != ravol::Project::RUN_DONE) return false;
        return true;
    }

    std::string _folder;
    std::unique_ptr<ravol::iSimulator> _simulator{ravol::createSimulator()};
    std::unique_ptr<ravol::Project> _project;
    bool _ready = false;
};

RanProject& ranProject() {
    static RanProject ran;
    return ran;
}

void BM_SaveIteration(benchmark::State& state) {
    RanProject& ran = ranProject();
    if (!ran.ready()) {
        state.SkipWithError("the project could not run");
        return;
    }
    for (auto _ : state) {
        if (!ran.project().saveIteration()) state.SkipWithError("the iteration could not be saved");
    }
    state.SetBytesProcessed(state.iterations() * ran.savedBytes());
    state.counters["folder_MB"] = static_cast<double>(ran.savedBytes()) / 1e6;
}

void BM_LoadIteration(benchmark::State& state) {
    RanProject& ran = ranProject();
    if (!ran.ready()) {
        state.SkipWithError("the project could not run");
        return;
    }
    for (auto _ : state) {
        if (!ran.project().loadIteration(ITERATIONS))
            state.SkipWithError("the iteration could not be loaded");
    }
    state.SetBytesProcessed(state.iterations() * ran.savedBytes());
}

}  // namespace

BENCHMARK(BM_SaveIteration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIteration)->Unit(benchmark::kMillisecond);
