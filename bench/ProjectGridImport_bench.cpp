// Importing a 2000 x 2000 GSLIB topography into a project: the file is read, converted to a KVX
// grid and put in place in the project's folder. Prints nodes per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/project/Project.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace {

constexpr int32_t NODES_PER_AXIS = 2000;
constexpr int64_t NODES = int64_t{NODES_PER_AXIS} * NODES_PER_AXIS;

/// A created project in a folder of this run's own, with a GSLIB grid beside it and the grid
/// dialog answering its geometry.
class ImportFixture {
public:
    ImportFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravol-bench-import-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        _folder = pattern;
        _simulator->getTracer()->setVerbosity(2);
        ravol::KernelAccess::install(_simulator.get());
        ravol::GridGeometryQuery::install(nullptr, [](const std::string&, ravol::GridParams& geometry) {
            geometry.set_2d(10, 10, NODES_PER_AXIS, NODES_PER_AXIS, 0, 0);
            return true;
        });
        _project = std::make_unique<ravol::Project>(*_simulator, "Ravol", "Bench", _folder);
        _ready = _project->create() && writeGslib();
    }
    ~ImportFixture() {
        _project.reset();
        ravol::GridGeometryQuery::install(nullptr, nullptr);
        ravol::KernelAccess::install(nullptr);
        if (!_folder.empty()) std::filesystem::remove_all(_folder);
    }

    bool ready() const { return _ready; }
    ravol::Project& project() { return *_project; }
    std::string source() const { return _folder + "/map.gslib"; }

private:
    /// A gently undulating surface with six significant digits, as exported by modelling packages.
    bool writeGslib() const {
        std::ofstream out(source());
        out << "map\n1\nElevation\n";
        char line[32];
        for (int64_t node = 0; node < NODES; ++node) {
            std::snprintf(line, sizeof line, "%.6g\n", -50.0 + static_cast<double>(node % 9973) * 1e-3);
            out << line;
        }
        return static_cast<bool>(out);
    }

    std::string _folder;
    std::unique_ptr<ravol::iSimulator> _simulator{ravol::createSimulator()};
    std::unique_ptr<ravol::Project> _project;
    bool _ready = false;
};

void BM_ImportGslibTopography(benchmark::State& state) {
    ImportFixture fixture;
    if (!fixture.ready()) {
        state.SkipWithError("no project or grid file for the import");
        return;
    }
    for (auto _ : state) {
        std::string name;
        if (!fixture.project().importTopography(fixture.source(), name))
            state.SkipWithError("the import failed");
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * NODES), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ImportGslibTopography)->Unit(benchmark::kMillisecond)->Iterations(3);
