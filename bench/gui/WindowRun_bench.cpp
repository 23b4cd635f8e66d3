// Iterations per second of the default fluvial system run from the main window at the default
// refresh period of 100, against the same iterations run by the kernel alone as a batch runs them:
// the difference is the cost of the refreshes after each chunk (graphic window, labels, title) and
// of the project's journal.
#include <benchmark/benchmark.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "interface/iSimulator.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/gui/GuiTestSupport.h"

namespace {

constexpr int ITERATIONS = 300;

/// Answers Launch Until with the benchmark's target.
class TargetEntry : public wxModalDialogHook {
public:
    TargetEntry() { Register(); }
    ~TargetEntry() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("NC", dialog));
        if (field == nullptr) return wxID_CANCEL;
        field->SetValue(std::to_string(ITERATIONS));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

void countIterations(benchmark::State& state) {
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(ITERATIONS * state.iterations()), benchmark::Counter::kIsRate);
}

void window(benchmark::State& state) {
    ravol::KernelAccess::tracer()->setVerbosity(2);
    auto* frame = new ravol::MainFrame(ravol::KernelAccess::simulator(), "Ravol");
    frame->Show();
    ravol::test::pumpEvents();
    for (auto _ : state) {
        {
            const TargetEntry entry;
            wxCommandEvent launch(wxEVT_MENU, ravol::ID_LAUNCH_UNTIL);
            frame->ProcessWindowEvent(launch);
        }
        while (!frame->is_stopped()) ravol::test::runIdle();
        state.PauseTiming();
        frame->clear_views();
        state.ResumeTiming();
    }
    countIterations(state);
    frame->Destroy();
    ravol::test::pumpEvents();
}

void kernelAlone(benchmark::State& state) {
    for (auto _ : state) {
        ravol::Simulator simulator;
        simulator.getTracer()->setVerbosity(2);
        if (simulator.init(true) != 0 || simulator.newSequence() != 0 || simulator.run(ITERATIONS) != 0) {
            state.SkipWithError(simulator.getLastMessage().c_str());
            break;
        }
        simulator.endRun();
    }
    countIterations(state);
}

BENCHMARK(window)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(kernelAlone)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
