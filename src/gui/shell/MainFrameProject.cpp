// The main window's project: the confirmation that protects an unsaved simulation, the project
// commands of the File menu, the temporary default project and the closing of the window.
#include <wx/filename.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "gui/console/MessageBoxes.h"
#include "gui/panels/NexusInput.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProgramExit.h"
#include "gui/widgets/FileDialogs.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// The exit code of a start without its temporary project.
constexpr int NO_DEFAULT_PROJECT = -2;

/// The question before going back from `current` to the iteration last saved or loaded, `base`.
std::string goingBackQuestion(uint32_t base, uint32_t current) {
    const uint32_t lost = current > base ? current - base : 0;
    return "Going back loses the " + std::to_string(lost) + (lost == 1 ? " iteration" : " iterations") +
           " run since iteration " + std::to_string(base) + " (up to " + std::to_string(current) +
           ").\nDo you really want to go back ?";
}

}  // namespace

bool MainFrame::confirm_discard(const wxString& question) {
    if (_sim->getIteration() == 0 || (_project != nullptr && _project->isSaved())) return true;
    return MessageBoxes::ask("The current simulation will not be saved in the current project.\n" +
                             question.utf8_string());
}

void MainFrame::replace_project(const std::string& name, const std::string& folder) {
    if (_project != nullptr) _project->keepLastSaved();
    _project.reset();
    _project = std::make_unique<Project>(*_sim, "Ravol", name, folder);
}

void MainFrame::open_default_project() {
    // The program ends after the box: it says why itself.
    const LoggedErrors reasons(*get_tracer());
    replace_project("", "");
    if (_project->create()) {
        restore_default_parameters(true);
        update_status(true);
        return;
    }
    // Without a temporary folder the project has no path to name.
    const std::string path = _project->getPath();
    MessageBoxes::show("Error: Could not run program! Cannot open the default temporary project" +
                           (path.empty() ? std::string() : " in " + path) + "." + reasons.lines() +
                           "\nLook at the Message Window for more details.\n",
                       "Error!");
    ProgramExit::now(NO_DEFAULT_PROJECT);
}

wxString MainFrame::dialog_folder() const {
    return _project != nullptr ? wxString::FromUTF8(_project->getFolder()) : wxGetHomeDir();
}

void MainFrame::on_new_project(wxCommandEvent&) {
    // The project a run works on is never replaced under it.
    if (!is_stopped() ||
        !confirm_discard(
            "A new project starts at iteration 0, without it.\nConfirm creating a new Project ?"))
        return;
    const wxString name = wxGetTextFromUser("Name for the new project", "Input Text", "", this);
    if (name.empty()) return;
    const wxString folder = FileDialogs::chooseFolder(this, "Folder for the new project", dialog_folder());
    if (folder.empty()) return;
    const std::string enclosing = Project::enclosingProject(folder.utf8_string());
    if (!enclosing.empty()) {
        MessageBoxes::show("Unable to create project : " + name.utf8_string() + " in " +
                               folder.utf8_string() + "\nA project cannot lie inside the project " +
                               enclosing + ".\nChoose another folder.",
                           "Warning!");
        return;
    }
    update_enabling();
    // The new project starts with the parameters of the pages: only the run is dropped.
    collect_panels();
    replace_project(name.utf8_string(), folder.utf8_string());
    _gws.reset();
    // The window, the new project and its journal agree from the start: iteration 0, no run held.
    _project->resetSimulator();
    // A name is one plain file name: never a path that leads elsewhere.
    if (isPlainFileName(name.utf8_string()) && _project->create()) {
        add_recent_project(_project->getPath());
        rebuild_recent_menu();
        load_panels();
        update_status(true);
        return;
    }
    MessageBoxes::show("Unable to create project : " + _project->getPath() +
                           "\nBad name or project already exists.\nChoose another name.",
                       "Warning!");
    _project.reset();
    load_panels();
    update_status(false);
}

void MainFrame::on_open_project(wxCommandEvent&) {
    if (!is_stopped() || !confirm_discard("Confirm opening another Project?")) return;
    const wxString folder =
        FileDialogs::chooseFolder(this, "Folder where to load the project from", dialog_folder());
    get_tracer()->debug("Selected directory is <<" + folder.utf8_string() + ">>");
    if (folder.empty()) return;
    set_progress_text("Opening project", "");
    open_project(folder.utf8_string());
    end_progress();
}

void MainFrame::take_down_project() {
    _gws.set_data_source(nullptr);
    _project->resetSimulator();
    load_panels();
    update_status(false);
    _gws.reset();
    load_panels();
    update_status(true);
}

void MainFrame::open_project(const std::string& path) {
    wxString picked = wxString::FromUTF8(path);
    while (picked.length() > 1 && picked.EndsWith(wxFILE_SEP_PATH)) picked.RemoveLast();
    const wxFileName split(picked);
    const std::string name = split.GetName().utf8_string();
    const std::string folder = split.GetPath().utf8_string();
    get_tracer()->info("Opening: " + name + " in " + folder);
    update_enabling();
    if (_project != nullptr) take_down_project();
    replace_project(name, folder);
    // A project is a "<name>.prj" folder: any other folder is refused under the name it was picked
    // by, never taken for the project folder its name would make.
    const bool projectFolder = split.GetExt() == "prj";
    if (!projectFolder) MessageBoxes::show("Warning: " + path + " is not a valid project path!", "Warning!");
    const bool opened = projectFolder && _project->open();
    if (!opened)
        MessageBoxes::show("Error: Could not open project.\nLook at the Message Window for more details.\n",
                           "Error!");
    restore_default_parameters(true);
    const int32_t loaded = _project->load();
    if (loaded == 0) {
        if (!_gws.load_graphics(get_network(), _project->getPath())) open_graphic_window(false);
        load_panels();
        _nexus_input->resetDefaults();
    } else if (loaded == 1) {
        restore_default_parameters(true);
    } else if (loaded == 2) {
        // A project that did not open has said so in its box.
        if (opened) log_error("Cannot load project! Choose another project!");
        remove_recent_project(path);
        rebuild_recent_menu();
        open_default_project();
        return;
    }
    update_status(false);
    add_recent_project(path);
    rebuild_recent_menu();
}

void MainFrame::on_save(wxCommandEvent& event) {
    if (_project == nullptr || !pages_read("save the project")) return;
    if (event.GetId() == ID_SAVE_PROJECT_AS || _project->isTemporary()) {
        save_project_as();
    } else {
        save_project();
    }
}

void MainFrame::save_project_as() {
    collect_panels();
    const wxString name = wxGetTextFromUser("Name of the new project", "New project name", "", this);
    if (name.empty()) return;
    const wxString folder = FileDialogs::chooseFolder(this, "Folder where to save the project",
                                                      wxString::FromUTF8(_project->getFolder()));
    if (!folder.empty()) {
        set_progress_text("Saving current Project", "");
        if (!_project->saveAs(name.utf8_string(), folder.utf8_string())) {
            const std::string target = name.utf8_string() + " in " + folder.utf8_string();
            show_save_failure(target,
                              "the project was not saved as " + target + ";\nit stays in " +
                                  _project->getPath() + " as it was",
                              "");
            return;
        }
        end_progress();
        _gws.save_graphics(_project->getPath());
        update_title();
        add_recent_project(_project->getPath());
        rebuild_recent_menu();
    }
    update_enabling();
}

void MainFrame::save_project() {
    // A folder removed from outside cannot take the save: the run is saved elsewhere, or not at all.
    if (!_project->folderPresent()) {
        log_error("The project folder " + _project->getPath() + " no longer exists");
        if (MessageBoxes::ask("The project folder " + _project->getPath() +
                              " no longer exists.\nSave the project in a new folder (Save Project As) ?"))
            save_project_as();
        return;
    }
    collect_panels();
    set_progress_text("Saving current Project", "");
    const LoggedErrors reasons(*get_tracer());
    if (!_project->saveIteration()) {
        show_save_failure(
            _project->getPath(),
            "iteration " + std::to_string(_sim->getIteration()) + " was not saved in " + _project->getPath(),
            reasons.lines());
        return;
    }
    end_progress();
    _gws.save_graphics(_project->getPath());
    update_title();
    update_enabling();
}

void MainFrame::show_save_failure(const std::string& target, const std::string& unsaved,
                                  const std::string& reasons) {
    end_progress();
    // A save the user stopped failed for that alone: nothing is half-written, nothing else went wrong.
    if (_progress_cancelled) {
        const std::string told = "Saving cancelled: " + unsaved + ".";
        get_tracer()->info(told);
        MessageBoxes::show(told, "Information!");
        return;
    }
    MessageBoxes::show(
        "Error: Unable to save the project " + target +
            ".\nLook at the Message Window for more details or try to save it in a new location.\n" + reasons,
        "Error!");
}

void MainFrame::on_navigate_backward(wxCommandEvent&) {
    navigate(true);
}

void MainFrame::on_navigate_forward(wxCommandEvent&) {
    navigate(false);
}

void MainFrame::navigate(bool backward) {
    if (_project == nullptr) {
        MessageBoxes::show("Warning: You must start an existing project before.", "Warning!");
        return;
    }
    const std::string from = std::to_string(_sim->getIteration());
    // Only to a saved iteration: a run with none saved before it (a batch run not yet saved) has no
    // way back, and is never asked to give its iterations up for one.
    if (backward && !_project->hasPreviousIteration()) {
        MessageBoxes::show("Warning: No iteration before iteration " + from + " is saved in this project.",
                           "Warning!");
        return;
    }
    // Going back drops the iterations run since the last save or load.
    if (backward && !confirm_discard(goingBackQuestion(_project->getBaseIteration(), _sim->getIteration())))
        return;
    set_progress_text(backward ? "Backward current Project" : "Forward current Project", "");
    if (backward ? _project->loadPreviousIteration() : _project->loadNextIteration()) {
        end_progress();
        load_panels();
        _gws.set_data_source(get_network());
        update_status(false);
        return;
    }
    end_progress();
    // A load the user stopped needs no word; one that failed has said why.
    if (_progress_cancelled) return;
    MessageBoxes::show(
        backward ? "Warning: The saved iteration before iteration " + from +
                       " cannot be loaded.\nLook at the Message Window for more details."
                 : "Warning: You have reached the last sequence or the next sequence seems to be corrupted.",
        "Warning!");
}

bool MainFrame::confirm_superseding(uint32_t current) {
    const std::vector<uint32_t> later = _project->laterIterations(current);
    if (later.empty()) return true;
    if (const std::string refusal = _project->supersedingRefusal(current); !refusal.empty()) {
        MessageBoxes::show("Error: A run from iteration " + std::to_string(current) +
                               " deletes the saved iterations after it, but this one cannot be deleted:\n" +
                               refusal + ".\nNothing was deleted.",
                           "Error!");
        return false;
    }
    std::string names;
    for (const uint32_t iteration : later) names += (names.empty() ? "" : ", ") + std::to_string(iteration);
    return MessageBoxes::ask("Running from iteration " + std::to_string(current) +
                             " will delete the saved iteration" + (later.size() == 1 ? " " : "s ") + names +
                             ". Continue?");
}

bool MainFrame::remove_superseded(uint32_t current) {
    if (_project->removeIterationsAbove(current)) return true;
    MessageBoxes::show("Error: Cannot delete the saved iterations after iteration " +
                           std::to_string(current) +
                           " or cut the statistics tables back to it.\nLook at the Message Window for more "
                           "details.\n",
                       "Error!");
    return false;
}

void MainFrame::on_close(wxCloseEvent& event) {
    if (_run.holdsBatchFile() && event.CanVeto()) {
        close_during_batch(event);
        return;
    }
    // Between two idle events: the run ends after the chunk that ran, then the question is the
    // one of a stopped window.
    stop_run();
    // Iteration 0 is saved for a project that has none beyond it: a saved history is never rewritten.
    if (_project != nullptr && _project->getLastIteration() == 0 && _project->laterIterations(0).empty() &&
        pages_read("save the project")) {
        collect_panels();
        const LoggedErrors reasons(*get_tracer());
        if (!_project->saveIteration()) {
            MessageBoxes::show(
                "Error: Cannot save initial parameters.\nLook at the Message Window for more "
                "details.\n" +
                    reasons.lines(),
                "Error!");
        }
    }
    if (confirm_discard("Do you really want to quit ?") || !event.CanVeto()) {
        if (_project != nullptr) _project->keepLastSaved();
        event.Skip();
    } else {
        event.Veto();
    }
}

void MainFrame::close_during_batch(wxCloseEvent& event) {
    // Held while the question is asked: a batch file goes on only if the user stays.
    const bool running = _run.running();
    _run.pause();
    const std::string question = "The batch file " + std::string(running ? "running" : "paused") +
                                 " at iteration " + std::to_string(_sim->getIteration()) +
                                 " ends there if you quit, and its run will not be saved in the current "
                                 "project.\nDo you really want to quit ?";
    if (!MessageBoxes::ask(question)) {
        if (running) _run.runBatchFile();
        event.Veto();
        return;
    }
    stop_run();
    if (_project != nullptr) _project->keepLastSaved();
    event.Skip();
}

}  // namespace ravol
