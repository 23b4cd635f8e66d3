// The run loop in idle time: the run controller decides what a launch, an idle event, Pause and
// Reset do; the window hands it the project, the kernel and its own parts (the idle events, the
// Launch Until dialog, the pages, the views and the labels).
#include <wx/button.h>

#include "gui/console/MessageBoxes.h"
#include "gui/panels/EquilibriumProfileInput.h"
#include "gui/panels/NumberInputDialog.h"
#include "gui/panels/SimuParamInput.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/views/GlobalParametersInputDialog.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

// The newlines at both ends let the logged reasons, added after it in save_first_iteration(),
// start on a line of their own.
const std::string SEE_MESSAGES = "\nLook at the Message Window for more details.\n";

/// How a launch command sets its target; -1 and any other id continue with the target set.
RunController::Launch launch_of(int command) {
    switch (command) {
        case ID_REFRESH_LOOP_BUTTON:
        case ID_REFRESH_LOOP:
            return RunController::Launch::OneChunk;
        case ID_LAUNCH_UNTIL_BUTTON:
        case ID_LAUNCH_UNTIL:
            return RunController::Launch::Until;
        case ID_LAUNCH_BUTTON:
        case ID_LAUNCH:
            return RunController::Launch::Unbounded;
        default:
            return RunController::Launch::Continue;
    }
}

}  // namespace

// The hooks capture this window, so the controller may not call them once the window is gone.
// Those that run, step or replay use _project without a test: the controller has to ask hasProject
// first.
RunController::Hooks MainFrame::run_hooks() {
    RunController::Hooks hooks;
    hooks.hasProject = [this] { return _project != nullptr; };
    hooks.iteration = [this] { return _sim->getIteration(); };
    hooks.run = [this](uint32_t iterations) { return _project->run(iterations); };
    hooks.kernelMessage = [this] { return _sim->getLastMessage(); };
    hooks.runError = [this] { return _project->getMessage(); };
    hooks.journalActive = [this] { return _project != nullptr && _project->isJournalActive(); };
    hooks.sequenceIterations = [this] { return _project->getSequenceIterations(); };
    hooks.askTarget = [this](IterationCount proposed, const std::function<bool(IterationCount)>& accept) {
        NumberInputDialog dialog(static_cast<unsigned>(proposed), "Launch until iteration", this);
        // The dialog comes back until accept() takes the count; leaving it by anything but OK
        // gives no target.
        while (dialog.ShowModal() == wxID_OK) {
            if (accept(RunController::countFromEntry(dialog.getValue()))) return true;
        }
        return false;
    };
    hooks.prepare = [this](uint32_t current) { return prepare_launch(current); };
    hooks.listen = [this](bool on) {
        if (on) {
            Bind(wxEVT_IDLE, &MainFrame::on_idle_run, this);
        } else {
            // Unbind finds the handler by the same event, method and object as Bind, so the two
            // calls must stay alike.
            Unbind(wxEVT_IDLE, &MainFrame::on_idle_run, this);
        }
    };
    hooks.stateChanged = [this] {
        update_forecasts();
        update_enabling();
        update_state_label();
    };
    hooks.chunkDone = [this] { show_chunk(); };
    hooks.endSequence = [this](std::string& why) {
        // Made before the sequence ends, so that the errors logged meanwhile can be handed back as
        // the reason.
        const LoggedErrors errors(*get_tracer());
        if (end_sequence()) return true;
        why = errors.lines();
        return false;
    };
    hooks.dropSequence = [this] { _sim->endRun(); };
    hooks.nextSequence = [this] { read_next_sequence(); };
    hooks.clearViews = [this] { clear_views(); };
    hooks.confirmDiscard = [this](const std::string& question) { return confirm_discard(question); };
    hooks.journalToBackup = [this] { return _project->moveJournalToBackup(); };
    hooks.replayJournal = [this] { return _project->launchJournal(); };
    hooks.batchStep = [this](uint32_t iterations) { return _project->stepBatch(iterations); };
    hooks.stopBatch = [this] {
        if (!_project->stopBatch()) MessageBoxes::show(_project->getMessage(), "Error!");
    };
    hooks.batchEnded = [this] { show_batch_run(); };
    return hooks;
}

void MainFrame::log_error(const std::string& text) const {
    get_tracer()->error(text);
}

void MainFrame::on_launch(wxCommandEvent& event) {
    launch(event.GetId());
}

void MainFrame::launch(int command) {
    _run.launch(launch_of(command));
}

// Each step may refuse, and the iteration decides the way out. A launch at iteration 0 first
// initialises the simulator, so a refusal from there to the start of the sequence also goes
// through abandon_launch(), here or in the helper. A launch further on, say at iteration 500,
// leaves the simulator as it stands, since it holds the run to continue.
bool MainFrame::prepare_launch(uint32_t current) {
    if (!pages_read("launch")) return false;
    collect_panels();
    if (current == 0 && !init_first_sequence()) return false;
    // The fields are checked before the question that names the saved iterations a run deletes.
    const bool checked = _project->checkSequence();
    // After a failed check neither the question nor the save takes place: control falls through to
    // the test below, which cleans up.
    if (checked && !confirm_superseding(current)) {
        if (current == 0) abandon_launch();
        return false;
    }
    // No abandon_launch() here: save_first_iteration() has called it before it returns false.
    if (checked && current == 0 && !save_first_iteration()) return false;
    // A sequence refused has said why in its box.
    if (!checked || !_project->startSequence()) {
        if (current == 0) abandon_launch();
        return false;
    }
    // Done only once the sequence has started, so that a refusal above leaves the saved iterations
    // in place.
    if (!remove_superseded(current)) return false;
    _project->setSaved(false);
    // The test for windows follows the reset, which may leave none, and the data source is set
    // last so that a window just added is there to receive it.
    if (_project->gridChanged()) _gws.reset();
    if (_gws.windows().empty()) _gws.add_window();
    _gws.set_data_source(get_network());
    return true;
}

// Called with "launch", the box begins "Error: Cannot launch:" and then gives one refusal per
// line.
bool MainFrame::pages_read(const std::string& action) const {
    const std::vector<std::string> refusals = _pages.refusals();
    if (refusals.empty()) return true;
    std::string text = "Error: Cannot " + action + ": mend these fields of the parameter pages.";
    for (const std::string& refusal : refusals) text += "\n" + refusal;
    MessageBoxes::show(text, "Error!");
    return false;
}

bool MainFrame::init_first_sequence() {
    if (_project->initSimulator(0, true)) return true;
    abandon_launch();
    return false;
}

bool MainFrame::save_first_iteration() {
    const LoggedErrors reasons(*get_tracer());
    if (_project->saveIteration()) return true;
    MessageBoxes::show("Error: Cannot save initial parameters." + SEE_MESSAGES + reasons.lines(), "Error!");
    abandon_launch();
    return false;
}

// The views lose their data source before the simulator is reset, so that none goes on drawing a
// network the reset may discard.
void MainFrame::abandon_launch() {
    _gws.set_data_source(nullptr);
    _project->resetSimulator();
    update_summary();
    update_status(false);
}

// wxWidgets sends no further idle event until another event arrives, unless a handler asks for
// more: without the request the run would wait between chunks for the user to move the mouse.
void MainFrame::on_idle_run(wxIdleEvent& event) {
    if (_run.step()) event.RequestMore();
}

void MainFrame::stop_run() {
    _run.stop();
}

void MainFrame::on_pause(wxCommandEvent&) {
    _run.pause();
}

bool MainFrame::end_sequence() {
    const bool ended = _project->endSequence();
    // The run went on whether or not its journal could be written: the next launch goes on from the
    // seed and the elevation it reached.
    _simu_param_input->refreshSeed();
    _equilibrium_profile_input->refreshElevation();
    return ended;
}

// Works with or without a project: only the reset is skipped when there is none.
void MainFrame::clear_views() {
    _gws.set_data_source(nullptr);
    if (_project != nullptr) _project->resetSimulator();
    load_panels();
    update_status(false);
}

void MainFrame::on_refresh_period(wxCommandEvent&) {
    int period = _run.refreshPeriod();
    GlobalParametersInputDialog dialog(period, this);
    if (dialog.ShowModal() != wxID_OK) return;
    dialog.getRefreshPeriod(period);
    _run.setRefreshPeriod(period);
}

void MainFrame::on_reset(wxCommandEvent&) {
    _run.reset();
}

}  // namespace ravol
