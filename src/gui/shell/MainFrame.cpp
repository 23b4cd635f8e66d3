/*
 * Sets up the main window, routes menu and button events to their handlers and gives other code
 * static access to the kernel. The event table lets several commands share a handler: launch,
 * launch-until and refresh-loop, from menu or button, all reach on_launch. Construction goes from
 * widgets to parameters to the default project, and destruction stops the run before it drops the
 * project. The frame uses the simulator without owning it, so the simulator must outlive the
 * frame.
 */
#include "gui/shell/MainFrame.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>

#include "gui/console/KernelAccess.h"
#include "gui/panels/NexusInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MessageWindow.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CHAR_HOOK(MainFrame::on_char_hook)
    EVT_MENU(ID_MESSAGES_WINDOW, MainFrame::on_messages_window)
    EVT_MENU(ID_USERS_GUIDE, MainFrame::on_users_guide)
    EVT_MENU(ID_HOW_TO_CITE, MainFrame::on_how_to_cite)
    EVT_MENU(ID_ABOUT, MainFrame::on_about)
    EVT_MENU(ID_NEW_GRAPHIC_WINDOW, MainFrame::on_new_graphic_window)
    EVT_MENU(ID_SIM_VPC, MainFrame::on_sim_vpc)
    EVT_MENU(ID_SIM_PROPORTION_MATRIX, MainFrame::on_sim_proportion_matrix)
    EVT_MENU(ID_SIM_FACIES_HISTOGRAM, MainFrame::on_sim_facies_histogram)
    EVT_MENU(ID_SIM_SAND_HISTOGRAM, MainFrame::on_sim_sand_histogram)
    EVT_MENU(ID_WELLS_VPC, MainFrame::on_wells_vpc)
    EVT_MENU(ID_WELLS_FACIES_HISTOGRAM, MainFrame::on_wells_facies_histogram)
    EVT_MENU(ID_WELLS_SAND_HISTOGRAM, MainFrame::on_wells_sand_histogram)
    EVT_MENU(ID_CONDITIONING_STATISTICS, MainFrame::on_conditioning_statistics)
    EVT_MENU(ID_NEW_PROJECT, MainFrame::on_new_project)
    EVT_MENU(ID_OPEN_PROJECT, MainFrame::on_open_project)
    EVT_MENU(ID_SAVE_PROJECT_AS, MainFrame::on_save)
    EVT_MENU(ID_SAVE_PROJECT, MainFrame::on_save)
    EVT_MENU(ID_NAVIGATE_BACKWARD, MainFrame::on_navigate_backward)
    EVT_MENU(ID_NAVIGATE_FORWARD, MainFrame::on_navigate_forward)
    EVT_CLOSE(MainFrame::on_close)
    EVT_MENU(wxID_EXIT, MainFrame::on_exit)
    EVT_BUTTON(ID_EXIT_BUTTON, MainFrame::on_exit)
    EVT_MENU(ID_LAUNCH, MainFrame::on_launch)
    EVT_BUTTON(ID_LAUNCH_BUTTON, MainFrame::on_launch)
    EVT_MENU(ID_LAUNCH_UNTIL, MainFrame::on_launch)
    EVT_BUTTON(ID_LAUNCH_UNTIL_BUTTON, MainFrame::on_launch)
    EVT_MENU(ID_REFRESH_LOOP, MainFrame::on_launch)
    EVT_BUTTON(ID_REFRESH_LOOP_BUTTON, MainFrame::on_launch)
    EVT_MENU(ID_PAUSE, MainFrame::on_pause)
    EVT_BUTTON(ID_PAUSE_BUTTON, MainFrame::on_pause)
    EVT_MENU(ID_RESET, MainFrame::on_reset)
    EVT_BUTTON(ID_RESET_BUTTON, MainFrame::on_reset)
    EVT_MENU(ID_REFRESH_PERIOD, MainFrame::on_refresh_period)
    EVT_BUTTON(ID_RESTORE_DEFAULTS, MainFrame::on_restore_defaults)
    EVT_CHOICE(ID_SYSTEM_TYPE, MainFrame::on_system_type)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, MainFrame::on_page_changed)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE5, MainFrame::on_open_recent)
    EVT_MENU(ID_LAUNCH_JOURNAL, MainFrame::on_launch_journal)
    EVT_MENU(ID_ITERATION_SEQUENCE, MainFrame::on_iteration_sequence)
    EVT_BUTTON(ID_ITERATION_SEQUENCE_BUTTON, MainFrame::on_iteration_sequence)
    EVT_MENU(ID_BATCH, MainFrame::on_batch)
    EVT_BUTTON(ID_BATCH_BUTTON, MainFrame::on_batch)
    EVT_MENU(ID_SKIP_SEQUENCE, MainFrame::on_skip_sequence)
    EVT_BUTTON(ID_SKIP_SEQUENCE_BUTTON, MainFrame::on_skip_sequence)
    EVT_MENU(ID_JOURNAL_EXIT, MainFrame::on_journal_exit)
    EVT_BUTTON(ID_JOURNAL_EXIT_BUTTON, MainFrame::on_journal_exit)
    EVT_MENU(ID_LAUNCH_BATCH_FILE, MainFrame::on_launch_batch)
    EVT_MENU(ID_EXPORT_BATCH_FILE, MainFrame::on_export_batch)
    EVT_MENU(ID_CHANGE_COLORS, MainFrame::on_change_colors)
    EVT_MENU(ID_RESTORE_COLORS, MainFrame::on_restore_colors)
    EVT_MENU(ID_LOAD_FACIES_COLORS, MainFrame::on_load_facies_colors)
    EVT_MENU(ID_SAVE_FACIES_COLORS, MainFrame::on_save_facies_colors)
    EVT_MENU(ID_EXPORT_WELL, MainFrame::on_export_well)
    EVT_MENU(ID_EXPORT_TOPOGRAPHY, MainFrame::on_export_topography)
    EVT_MENU(ID_EXPORT_ERODIBILITY_MAP, MainFrame::on_export_erodibility_map)
    EVT_MENU(ID_EXPORT_CENTERLINE, MainFrame::on_export_centerline)
    EVT_MENU(ID_EXPORT_DISCRETE_CENTERLINE, MainFrame::on_export_discrete_centerline)
    EVT_MENU(ID_EXPORT_BLOCK, MainFrame::on_export_block)
    EVT_MENU(ID_EXPORT_ERODIBILITY_FROM_CENTERLINE, MainFrame::on_export_erodibility_from_centerline)
    EVT_MENU(ID_EXPORT_AGE_HORIZON, MainFrame::on_export_age_horizon)
    EVT_MENU(ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY, MainFrame::on_export_extrapolated_topography)
wxEND_EVENT_TABLE()
    // clang-format on

    MainFrame::MainFrame(iSimulator* simu, const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame"),
      _sim(simu),
      _gws(this, &_facies_colors,
           {[this](ZCutParams& params) { get_zcut_params(params); },
            [this](const ZCutParams& params) { set_zcut_params(params); }}) {
    // Later steps dereference the simulator, so it must not be null.
    RAVOL_CHECK(simu != nullptr);
    build_menus();
    build_notebook();
    // Adds rows to _main_sizer and makes it the frame's sizer, so it must exist by now and already
    // hold what belongs above the buttons.
    build_button_bar();
    install_grid_geometry_query();
    // The argument is true only while the simulation stands at iteration 0.
    _sim->getParameters()->reset(_sim->getIteration() == 0);
    // Needs the input panel, so it has to come after the building steps.
    _nexus_input->resetDefaults();
    // Comes after both resets, so that the panels are loaded from the reset state.
    load_panels();
    _run.setRefreshPeriod(100);
    open_default_project();
    // The frame stays hidden until Main::startWindow shows it, after the splash if there is one.
    Hide();
}

MainFrame::~MainFrame() {
    // Undoes install_grid_geometry_query from the constructor while the frame's parts are still
    // whole.
    uninstall_grid_geometry_query();
    // Stopped before the project is released; the other order would risk a run that outlives the
    // project it belongs to.
    stop_run();
    _project.reset();
    end_progress();
    if (_file_history != nullptr) _file_history->UseMenu(nullptr);
    // Destroy rather than delete lets wxWidgets finish the pending events of a top-level window
    // first.
    if (_message_window != nullptr) _message_window->Destroy();
}

// Static, so that dialogs can read the parameters without a frame pointer. It relies on
// KernelAccess, which Main fills in OnInit and clears in its destructor.
iParameters* MainFrame::get_parameters() {
    return KernelAccess::parameters();
}

Tracer* MainFrame::get_tracer() {
    return KernelAccess::tracer();
}

MeanderCalculator* MainFrame::get_meander_calculator() {
    return KernelAccess::meanderCalculator();
}

const Network* MainFrame::get_network() {
    // getNetwork is called on the concrete Simulator, so the interface pointer is cast down. No
    // simulator, or another implementation, gives null, which callers must test for.
    const auto* simulator = dynamic_cast<const Simulator*>(KernelAccess::simulator());
    return simulator != nullptr ? simulator->getNetwork() : nullptr;
}

void MainFrame::append_message(const wxString& text) {
    // Text that arrives while there is no message window is dropped.
    if (_message_window != nullptr) _message_window->append(text);
}

void MainFrame::display_message(const std::string& text) {
    // Main installs this static function as the message display, so it has no frame at hand and
    // looks for one in the application's top window. Without an application, or with a top window
    // of another type, the pointer is null and the text is dropped.
    auto* frame = dynamic_cast<MainFrame*>(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
    if (frame != nullptr) frame->append_message(wxString::FromUTF8(text));
}

void MainFrame::on_messages_window(wxCommandEvent& event) {
    if (event.GetId() != ID_MESSAGES_WINDOW || _message_window == nullptr) return;
    // wxWidgets toggles a check item before it sends the menu event, so IsChecked already tells
    // the wanted state.
    _message_window->Show(_messages_item->IsChecked());
}

void MainFrame::on_exit(wxCommandEvent&) {
    // Close sends a close event, so the Exit commands pass through on_close as the window's own
    // close button does.
    Close();
}

}  // namespace ravol
