// The wells analysis tool on 20 synthetic keyword wells of 500 samples each: a Reset to 10 units,
// which clusters the wells once and infers the three values of every unit, as the user waits for
// it. Counter: milliseconds per Reset (it must stay under a second).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/panels/WellAnalysisDialog.h"
#include "gui/project/Project.h"
#include "gui/project/WellsParams.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace {

constexpr int WELLS = 20;
constexpr int SAMPLES = 500;

/// A keyword well of point bar, overbank and channel lag beds from 0.1 to 0.9 m thick, laid out
/// differently in every well so that the units differ in sand share.
std::string wellText(int well) {
    std::string rows;
    double depth = 0.0;
    const int facies[] = {2, 8, 8, 1, 2, 8};
    for (int k = 0; k < SAMPLES; ++k) {
        depth += 0.1 + 0.1 * static_cast<double>((k * 7 + well * 3) % 9);
        rows += std::to_string(facies[(k + well + k / 50) % 6]) + " " + std::to_string(depth) + "\n";
    }
    return "X_WELL=" + std::to_string(100 + 40 * well) + "\nY_WELL=" + std::to_string(200 + 25 * well) +
           "\nZ_TOP=0\nZ_BOTTOM=" + std::to_string(-depth) + "\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n~Ascii\n" +
           rows;
}

/// A project in a temporary folder holding the synthetic wells.
class WellsProject {
public:
    WellsProject() {
        std::filesystem::create_directories(_folder);
        _project = std::make_unique<ravol::Project>(*ravol::KernelAccess::simulator(), "Ravol", "Wells",
                                                    _folder.string());
        if (!_project->create()) return;
        ravol::WellsParams wells;
        wells.fromKernel();
        for (int well = 0; well < WELLS; ++well) {
            const std::string name = "well" + std::to_string(well) + ".txt";
            std::ofstream(_project->wellsDir() + name) << wellText(well);
            wells.well_names.push_back(name);
        }
        wells.n_wells = WELLS;
        _ready = !_project->applyWellsParams(wells, true);
    }
    ~WellsProject() {
        _project.reset();
        std::filesystem::current_path(_workingFolder);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    WellsProject(const WellsProject&) = delete;
    WellsProject& operator=(const WellsProject&) = delete;

    bool ready() const { return _ready; }
    ravol::Project* project() const { return _project.get(); }

private:
    const std::filesystem::path _workingFolder = std::filesystem::current_path();
    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("ravol_wells_bench_" + std::to_string(::getpid()));
    std::unique_ptr<ravol::Project> _project;
    bool _ready = false;
};

void resetToTenUnits(benchmark::State& state) {
    ravol::KernelAccess::tracer()->setVerbosity(2);
    const WellsProject wells;
    if (!wells.ready()) return state.SkipWithError("the wells project could not be made");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wells");
    {
        const auto dialog = ravol::WellAnalysisDialog::create(frame, wells.project(), 1e30);
        if (dialog == nullptr) return state.SkipWithError("the wells could not be read");
        wxButton* reset = nullptr;
        for (wxButton* button : ravol::test::findWindows<wxButton>(dialog.get()))
            if (button->GetLabel() == "Reset") reset = button;
        ravol::NumericControl* count = ravol::test::findWindows<ravol::NumericControl>(dialog.get()).at(0);
        double seconds = 0.0;
        for (auto _ : state) {
            count->ChangeValue("10");
            const auto start = std::chrono::steady_clock::now();
            wxCommandEvent press(wxEVT_BUTTON, reset->GetId());
            press.SetEventObject(reset);
            reset->ProcessWindowEvent(press);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (dialog->unitRows() != 10) state.SkipWithError("the Reset did not give 10 units");
        state.counters["ms/reset"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    }
    frame->Destroy();
    ravol::test::pumpEvents();
}

BENCHMARK(resetToTenUnits)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
