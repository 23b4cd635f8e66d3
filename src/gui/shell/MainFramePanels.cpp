// Between the parameter pages, the project and the kernel: collecting, loading, the Summary tab,
// the enabling of menus, buttons and pages, the default parameters and the system type.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <initializer_list>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/DomainInput.h"
#include "gui/panels/EquilibriumProfileInput.h"
#include "gui/panels/MiscInput.h"
#include "gui/panels/NexusInput.h"
#include "gui/panels/WellsInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/inference/NexusParameters.h"

namespace ravol {
namespace {

// Carries parameter values between the pages, the project and the kernel, and keeps the controls
// in step with the run. `collect_panels` takes the values from the pages into the project, and
// `load_panels` brings them back, then refreshes the summary, the enabling and the state label.
// Restoring defaults, changing the system type and applying Nexus targets all change the
// parameters first and end in `load_panels`, so that the pages show the result. `update_enabling`
// works out every control afresh from the state of the run.
constexpr int FLUVIAL_CHOICE = 0;
constexpr int TURBIDITE_CHOICE = 1;

}  // namespace

void MainFrame::get_domain_panel_params(DomainParams& params) const {
    _domain_input->getParams(params);
}

// Called by the domain panel when its flattening option changes; two panels on other tabs depend
// on it.
void MainFrame::set_flattening_used(bool used) {
    _equilibrium_profile_input->setFlattening(used);
    _wells_input->setFlattening(used);
    update_enabling();
}

void MainFrame::collect_panels() {
    // Without a project the page values have nowhere to go, but the trace options below are still
    // passed on.
    if (_project != nullptr) collect_groups();
    // The trace and statistics options are the window's: they go straight to the message log.
    _misc_input->pushToKernel(*get_tracer());
}

void MainFrame::collect_groups() {
    // Starts from the project's present groups, so a value that no page writes goes back
    // unchanged.
    ProjectGroups groups = _project->groups();
    _pages.collect(groups);
    const int type = _system_type_choice->GetSelection();
    // With nothing selected the choice gives -1, neither test holds, and the project keeps its
    // system type.
    if (type == FLUVIAL_CHOICE) groups.domain.systemType = "Fluvial";
    if (type == TURBIDITE_CHOICE) groups.domain.systemType = "Turbidite";
    _project->apply(groups, true);
}

void MainFrame::load_panels() {
    Project* project = _project.get();
    const iParameters* parameters = get_parameters();
    // The type is read from the kernel's parameters, not from the project; if it is neither of the
    // two, the selection stays as it was.
    if (parameters->isFluvial())
        _system_type_choice->SetSelection(FLUVIAL_CHOICE);
    else if (parameters->isTurbidite())
        _system_type_choice->SetSelection(TURBIDITE_CHOICE);
    ProjectGroups groups;
    // Without a project the pages are loaded from default-constructed groups.
    if (project != nullptr) project->refresh(groups);
    _pages.load(project, groups);
    // The Summary tab tells what the pages show, also while it is the tab in view.
    update_summary();
    update_enabling();
    update_state_label();
}

void MainFrame::update_summary() {
    if (_project == nullptr) return;
    _pages.summarize();
    // The new texts may differ in size. All the labels share one parent, the Summary page, so
    // laying out the parent of the first one places them all.
    _summary_labels[0]->GetParent()->Layout();
}

void MainFrame::update_enabling() {
    // Taken once, so that all the menus, buttons and pages below follow the same state.
    const RunEnabling run = _run.enabling();
    wxMenuBar* bar = GetMenuBar();
    const auto enable = [bar](std::initializer_list<int> ids, bool on) {
        for (const int id : ids) {
            // The menu bar accepts only ids it contains, so an id without a menu item is skipped.
            if (bar->FindItem(id) != nullptr) bar->Enable(id, on);
        }
    };
    const auto enableButtons = [](std::initializer_list<wxWindow*> windows, bool on) {
        for (wxWindow* window : windows) window->Enable(on);
    };
    enable({ID_EXPORT_WELL, ID_EXPORT_TOPOGRAPHY, ID_EXPORT_ERODIBILITY_MAP,
            ID_EXPORT_ERODIBILITY_FROM_CENTERLINE, ID_EXPORT_AGE_HORIZON, ID_NEW_GRAPHIC_WINDOW},
           true);
    if (get_tracer()->isLevelEnabled(KernelAccess::DEBUG_LEVEL))
        enable({ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY}, true);
    enable({ID_SAVE_PROJECT_AS, ID_SAVE_PROJECT, ID_WELLS_VPC, ID_WELLS_FACIES_HISTOGRAM,
            ID_WELLS_SAND_HISTOGRAM},
           run.projectCommands);
    // Forward only where a later saved iteration waits.
    enable({ID_NAVIGATE_FORWARD}, run.projectCommands && _project->hasNextIteration());
    // The project a run works on is never replaced under it, nor its simulation by a batch run, nor
    // its journal read while it grows.
    enable({ID_NEW_PROJECT, ID_OPEN_PROJECT, ID_LAUNCH_BATCH_FILE, ID_EXPORT_BATCH_FILE}, run.launch);
    // The submenu is found by its label, so a change of that label where the menu is built must be
    // repeated here.
    _file_menu->Enable(_file_menu->FindItem("Open Recent Project"), run.launch);
    // Backward only where an earlier saved iteration waits.
    enable({ID_NAVIGATE_BACKWARD},
           run.simulationCommands && _project != nullptr && _project->hasPreviousIteration());
    enable({ID_SIM_VPC, ID_SIM_PROPORTION_MATRIX, ID_SIM_FACIES_HISTOGRAM, ID_SIM_SAND_HISTOGRAM,
            ID_CONDITIONING_STATISTICS, ID_EXPORT_CENTERLINE, ID_EXPORT_DISCRETE_CENTERLINE, ID_RESET},
           run.simulationCommands);
    enable({ID_LAUNCH_JOURNAL}, !run.started);
    // Locked once a run has started, since a change of type restores all the defaults.
    _system_type_choice->Enable(!run.started);
    // A paused batch file goes on at Launch and ends at Journal Exit.
    enable({ID_LAUNCH}, run.launch || run.batchPaused);
    // Each button repeats the condition of its menu item. With `launch` false and `batchPaused`
    // true, Launch is enabled while Launch Until and Refresh Loop are not.
    _launch_button->Enable(run.launch || run.batchPaused);
    enable({ID_LAUNCH_UNTIL, ID_REFRESH_LOOP}, run.launch);
    enableButtons({_launch_until_button, _refresh_loop_button}, run.launch);
    enable({ID_BATCH, ID_ITERATION_SEQUENCE, ID_SKIP_SEQUENCE}, run.journalCommands);
    enableButtons({_batch_button, _iteration_sequence_button, _skip_sequence_button}, run.journalCommands);
    enable({ID_JOURNAL_EXIT}, run.journalCommands || run.batchPaused);
    _journal_exit_button->Enable(run.journalCommands || run.batchPaused);
    enable({ID_PAUSE}, run.running);
    _pause_button->Enable(run.running);
    _reset_button->Enable(run.simulationCommands);
    _restore_defaults_button->Enable(run.launch);
    // A paused batch file counts as a running one here, so pausing it does not change what the
    // pages are told.
    _pages.enable(run.running || run.batchPaused, run.started);
}

void MainFrame::restore_default_parameters(bool with_nexus) {
    get_parameters()->reset(_sim->getIteration() == 0);
    if (with_nexus) _nexus_input->resetDefaults();
    if (_project != nullptr) _project->resetImportedFiles();
    // Follows the resets, so that the pages take up the restored values and not the old ones.
    load_panels();
    _run.setRefreshPeriod(100);
}

void MainFrame::on_restore_defaults(wxCommandEvent&) {
    if (MessageBoxes::ask("You are about to restore all default parameters\nDo you want to continue ?"))
        restore_default_parameters(true);
}

void MainFrame::on_system_type(wxCommandEvent&) {
    iParameters* parameters = get_parameters();
    if (!MessageBoxes::ask(
            "You are about to change the system type. All parameters will be restored to there "
            "default values\nDo you want to continue ?")) {
        // The control already shows the new entry when the event arrives, so a refusal has to put
        // back the type the kernel still holds.
        _system_type_choice->SetSelection(parameters->isTurbidite() ? TURBIDITE_CHOICE : FLUVIAL_CHOICE);
        return;
    }
    const int type = _system_type_choice->GetSelection();
    if (type == FLUVIAL_CHOICE) {
        parameters->setFluvial();
        get_tracer()->info("Using Fluvial System");
    } else if (type == TURBIDITE_CHOICE) {
        parameters->setTurbidite();
        get_tracer()->info("Using Turbidite System");
    }
    _gws.reset_views(true);
    // The type is set before this call, because `load_panels` at its end sets the choice again
    // from the kernel's type.
    restore_default_parameters(true);
}

void MainFrame::on_page_changed(wxBookCtrlEvent& event) {
    // Lets the event go on to the other handlers, including the notebook's own processing.
    event.Skip();
    update_summary();
}

bool MainFrame::apply_nexus_params(const NexusParameters& targets) {
    // Brings the edits of the pages in before the inference. The reload on success overwrites the
    // pages, and edits not collected would be lost.
    collect_panels();
    MeanderCalculator* calculator = get_meander_calculator();
    const bool force = get_tracer()->isLevelEnabled(KernelAccess::DEBUG_LEVEL);
    std::string message;
    // On failure the pages are not reloaded, and the false result goes back to the Nexus panel
    // through its callback.
    if (MeanderCalculator::inferNexusParameters(calculator->getParameters(), calculator->getTracer(), targets,
                                                force, message)) {
        load_panels();
        return true;
    }
    // The box shows the static `_message`, not the local string, so the text has to be shared
    // first.
    MeanderCalculator::shareMessage(message);
    MessageBoxes::show(MeanderCalculator::_message, "Error!");
    return false;
}

}  // namespace ravol
