// Journals and batch files from the main window: a journal replayed sequence by sequence or as a
// batch, a batch file run through the kernel's batch mode in idle time, and the project written as a
// batch file.
#include <wx/string.h>

#include <string>
#include <vector>

#include "gui/console/MessageBoxes.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/FileDialogs.h"
#include "interface/iSimulator.h"

namespace ravol {
namespace {

void warning(const std::string& text) {
    MessageBoxes::show(text, "Warning!");
}

/// A journal that cannot be replayed: the headline, the errors logged while it was read, which
/// tell where and why, and where to read the whole story.
void refusedJournal(const std::string& headline, const LoggedErrors& errors) {
    warning(headline + errors.lines() + "\nLook at the Message Window for more details.");
}

/// Whether to run a batch file of which the journal cannot record what `unrecorded` lists.
bool runUnrecorded(const std::vector<std::string>& unrecorded) {
    if (unrecorded.empty()) return true;
    std::string text = "This batch file does what a project's journal cannot record:\n";
    for (const std::string& line : unrecorded) text += "  " + line + "\n";
    text +=
        "\nThe project will hold the batch's run as its current iteration, not yet saved,\n"
        "with a journal of its sequences without these steps:\n"
        "Reset, Launch journal file and Export batch file will then give another run.\n\n"
        "Launch the batch file anyway ?";
    return MessageBoxes::ask(text, "Warning!");
}

}  // namespace

bool MainFrame::journal_waiting() const {
    return _project != nullptr && is_stopped() && _project->isJournalActive();
}

void MainFrame::on_launch_journal(wxCommandEvent&) {
    if (_project == nullptr) return;
    if (_sim->getIteration() != 0) {
        warning("Journal file can't be launched when the simulation is already started.");
        return;
    }
    const wxString path = FileDialogs::openFile(this, "Choose Journal File", "*.jnl");
    if (path.empty()) return;
    if (_project->isJournalActive()) _project->exitJournal();
    _project->setInputJournal(path.utf8_string());
    const LoggedErrors errors(*get_tracer());
    if (!_project->launchJournal()) {
        refusedJournal("Warning: The journal file " + path.utf8_string() + " cannot be replayed.", errors);
        return;
    }
    _gws.reset();
    load_panels();
    update_status(false);
}

void MainFrame::on_iteration_sequence(wxCommandEvent&) {
    _run.runJournalSequence(false);
}

void MainFrame::on_batch(wxCommandEvent&) {
    _run.runJournalSequence(true);
}

void MainFrame::on_skip_sequence(wxCommandEvent&) {
    if (journal_waiting()) read_next_sequence();
}

void MainFrame::read_next_sequence() {
    const LoggedErrors errors(*get_tracer());
    // On the last sequence the project simply closes the journal.
    if (!_project->nextSequence() && _project->getSequenceIndex() + 1 < _project->getNbSequences())
        refusedJournal("Warning: Error when reading parameters from the input journal file.", errors);
    load_panels();
    update_status(false);
}

void MainFrame::on_journal_exit(wxCommandEvent&) {
    // A paused batch file ends where it stands; the project holds what ran.
    if (_run.state() == RunController::State::BatchPaused) {
        _run.stop();
        return;
    }
    if (_project == nullptr || !is_stopped()) return;
    _project->exitJournal();
    load_panels();
    update_status(false);
}

void MainFrame::on_launch_batch(wxCommandEvent&) {
    if (_project == nullptr || !is_stopped()) return;
    if (_sim->getIteration() != 0) {
        warning("Batch file can't be launched when the simulation is already started.");
        return;
    }
    const wxString path = FileDialogs::openFile(this, "Choose batch File", "*.*");
    if (path.empty()) return;
    // A batch file that cannot be loaded, or whose unrecorded steps or superseded iterations the user
    // declines, is refused before anything runs. The saved run it supersedes goes only once its first
    // sequence has begun. Once it runs, the run controller steps it in idle time and the window shows
    // it as it goes. The project clears the simulator before it loads the file, as a launch at
    // iteration 0 rebuilds it: the views let it go.
    _gws.set_data_source(nullptr);
    const bool launched =
        _project->launchBatch(path.utf8_string(), [this](const std::vector<std::string>& unrecorded) {
            if (!runUnrecorded(unrecorded) || !confirm_superseding(0)) return false;
            _gws.reset();
            update_status(false);
            return true;
        });
    if (launched) {
        _run.runBatchFile();
    } else {
        update_status(false);
    }
}

void MainFrame::show_batch_run() {
    // Pages that never showed a sequence of a batch that ran nothing hold what the user left in
    // them, texts as typed.
    if (_batch_sequence_shown != 0 || !_project->batchRanNothing()) load_panels();
    _batch_sequence_shown = 0;
    _gws.set_data_source(get_network());
    update_status(false);
}

void MainFrame::on_export_batch(wxCommandEvent&) {
    if (_project == nullptr) return;
    if (_sim->getIteration() == 0) {
        warning("Batch file can't be exported when the simulation is not started.");
        return;
    }
    const wxString path = FileDialogs::saveFile(this, "Choose batch File", "*.*");
    if (!path.empty()) _project->exportBatch(path.utf8_string());
}

}  // namespace ravol
