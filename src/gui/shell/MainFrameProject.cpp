// The main window's project: the confirmation that protects an unsaved simulation, the replacement
// of the project and the temporary default project.
#include "gui/project/Project.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/shell/ProgramExit.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// The exit code of a start without its temporary project.
constexpr int NO_DEFAULT_PROJECT = -2;

}  // namespace

bool MainFrame::confirm_discard(const wxString& question) {
    if (_sim->getIteration() == 0 || (_project != nullptr && _project->isSaved())) return true;
    return MessageBoxes::ask("The current simulation will not be saved in the current project.\n" +
                             question.utf8_string());
}

void MainFrame::replace_project(const std::string& name, const std::string& folder) {
    _project.reset();
    _project = std::make_unique<Project>(*_sim, "Ravol", name, folder);
}

void MainFrame::open_default_project() {
    replace_project("", "");
    if (_project->create()) {
        restore_default_parameters(true);
        update_summary();
        update_status(true);
        return;
    }
    MessageBoxes::show("Error: Could not run program!\nLook at the Message Window for more details.\n",
                       "Error!");
    log_error("Cannot open default temporary project.Please unlock folder " + _project->getPath());
    ProgramExit::now(NO_DEFAULT_PROJECT);
}

}  // namespace ravol
