// The run loop in idle time: a launch prepares a sequence and binds the idle handler, which runs
// one chunk of iterations per idle event until the target, a stop, an error or Pause.
#include <wx/button.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gui/panels/EquilibriumProfileInput.h"
#include "gui/panels/NumberInputDialog.h"
#include "gui/panels/SimuParamInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/views/GlobalParametersInputDialog.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

const std::string SEE_MESSAGES = "\nLook at the Message Window for more details.\n";

/// `current + step` as an iteration number: never beyond the largest one.
int iterationAfter(int64_t current, int64_t step) {
    return static_cast<int>(std::min<int64_t>(current + step, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void MainFrame::log_error(const std::string& text) const {
    get_tracer()->error(text);
}

void MainFrame::on_launch(wxCommandEvent& event) {
    launch(event.GetId());
}

void MainFrame::launch(int command) {
    if (_project == nullptr || !(_stopped || _journal_batch)) return;
    const int current = static_cast<int>(_sim->getIteration());
    if (command == ID_REFRESH_LOOP_BUTTON || command == ID_REFRESH_LOOP) {
        _target_iteration = iterationAfter(current, _refresh_period);
    } else if (command == ID_LAUNCH_UNTIL_BUTTON || command == ID_LAUNCH_UNTIL) {
        if (!ask_target_iteration(current)) return;
    } else if (command == ID_LAUNCH_BUTTON || command == ID_LAUNCH) {
        _target_iteration = 0;
    }
    if (!confirm_superseding(current)) return;
    collect_panels();
    if (current == 0 && !start_first_sequence()) return;
    if (!_project->newSequence()) {
        log_error("Cannot prepare new sequence of iteration");
        if (current == 0) abandon_launch();
        return;
    }
    if (!remove_superseded(current)) return;
    _project->setSaved(false);
    if (_project->gridChanged()) _gws.reset();
    if (_gws.windows().empty()) _gws.add_window();
    _gws.set_data_source(get_network());
    update_forecasts();
    _stopped = false;
    update_enabling();
    update_state_label();
    Bind(wxEVT_IDLE, &MainFrame::on_idle_run, this);
}

bool MainFrame::ask_target_iteration(int current) {
    _target_iteration = iterationAfter(current, 1);
    NumberInputDialog dialog(static_cast<unsigned>(_target_iteration), "Launch until iteration", this);
    while (dialog.ShowModal() == wxID_OK) {
        // An empty or unreadable field reads as the unset value, never a target.
        const double entered = dialog.getValue();
        const int target = std::isnan(entered) || entered >= UNDEFINED_REAL
                               ? current
                               : NumericCast::saturateToInt32(entered);
        if (target > current) {
            _target_iteration = target;
            return true;
        }
        MessageBoxes::show("Warning: Current iteration is " + std::to_string(current) +
                               ".\nYou should choose an iteration number greater than this.",
                           "Warning!");
    }
    return false;
}

bool MainFrame::start_first_sequence() {
    if (!_project->initSimulator(0, true)) {
        MessageBoxes::show("Error: Cannot initialize simulator." + SEE_MESSAGES + _sim->getLastMessage(),
                           "Error!");
        log_error("Cannot initialize simulator");
        abandon_launch();
        return false;
    }
    if (!_project->saveIteration()) {
        MessageBoxes::show("Error: Cannot save initial parameters." + SEE_MESSAGES + _sim->getLastMessage(),
                           "Error!");
        log_error("Cannot save iteration 0 of project");
        abandon_launch();
        return false;
    }
    return true;
}

void MainFrame::abandon_launch() {
    _gws.set_data_source(nullptr);
    _project->resetSimulator();
    update_summary();
    update_status(false);
}

void MainFrame::on_idle_run(wxIdleEvent& event) {
    if (_stopped) return;
    const int current = static_cast<int>(_sim->getIteration());
    int chunk = _refresh_period;
    if (_target_iteration != 0 && _target_iteration > current && _target_iteration - current < chunk)
        chunk = _target_iteration - current;
    const int32_t result = _project->run(static_cast<uint32_t>(chunk));
    if (result == Project::RUN_REPLACED) {
        stop_run();
        chain_journal();
    } else if (result == Project::RUN_DONE || result == Project::RUN_UPPER_LIMIT ||
               result == Project::RUN_WELLS_HONORED) {
        const int after = static_cast<int>(_sim->getIteration());
        if (after < iterationAfter(current, chunk) || result != Project::RUN_DONE) {
            stop_run();
            if (!_journal_batch)
                MessageBoxes::show("Current sequence has stopped:\n" + _sim->getLastMessage(),
                                   "Information!");
        }
        if (_target_iteration != 0 && after == _target_iteration) {
            if (!_stopped) stop_run();
            chain_journal();
        }
    } else {
        _journal_batch = false;
        stop_run();
        MessageBoxes::show(
            "Error: Problem during simulation run:\n" + _project->getMessage() + "\nSimulation is paused.",
            "Error!");
        if (_sim->getIteration() == 0) clear_views();
    }
    update_status(true);
    event.RequestMore();
}

void MainFrame::chain_journal() {
    if (!_journal_batch) return;
    if (!_project->isJournalActive()) {
        _journal_batch = false;
        return;
    }
    const int iterations = _project->getSequenceIterations();
    if (iterations < 1) {
        _journal_batch = false;
        return;
    }
    _target_iteration = iterationAfter(_sim->getIteration(), iterations);
    launch(-1);
}

void MainFrame::stop_run() {
    Unbind(wxEVT_IDLE, &MainFrame::on_idle_run, this);
    if (!_stopped) after_run();
}

void MainFrame::on_pause(wxCommandEvent&) {
    stop_run();
    _journal_batch = false;
}

bool MainFrame::after_run() {
    update_forecasts();
    _stopped = true;
    update_enabling();
    update_state_label();
    if (!_project->endSequence()) return false;
    _simu_param_input->refreshSeed();
    _equilibrium_profile_input->refreshElevation();
    if (!_journal_batch && !_sequence_step) return true;
    if (!_project->nextSequence() && _project->getSequenceIndex() + 1 < _project->getNbSequences()) {
        MessageBoxes::show(
            "Warning: Error when reading parameters from the Input Journal File. Please, look at "
            "sample journal files in data directory!",
            "Warning!");
    }
    load_panels();
    update_summary();
    update_status(false);
    _sequence_step = false;
    return true;
}

void MainFrame::clear_views() {
    _gws.set_data_source(nullptr);
    if (_project != nullptr) _project->resetSimulator();
    load_panels();
    update_summary();
    update_status(false);
}

void MainFrame::on_refresh_period(wxCommandEvent&) {
    GlobalParametersInputDialog dialog(_refresh_period, this);
    if (dialog.ShowModal() == wxID_OK) dialog.getRefreshPeriod(_refresh_period);
}

void MainFrame::on_reset(wxCommandEvent&) {
    if (!confirm_discard("Do you really want to reset ?") || _project == nullptr) return;
    stop_run();
    if (!_project->moveJournalToBackup()) {
        MessageBoxes::show("Warning: Could not turn the Current Journal File into Input Journal File!",
                           "Warning!");
        return;
    }
    if (_project->launchJournal()) {
        clear_views();
    } else {
        MessageBoxes::show(
            "Warning: Backup Journal file seems to be corrupted ! Please, look at sample journal files "
            "in data directory!",
            "Warning!");
    }
}

}  // namespace ravol
