#pragma once

#include <wx/bookctrl.h>
#include <wx/colourdata.h>
#include <wx/frame.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "gui/analysis/ViewerHost.h"
#include "gui/panels/ParameterPages.h"
#include "gui/run/RunController.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxFileHistoryBase;
class wxMenu;
class wxMenuItem;
class wxNotebook;
class wxProgressDialog;
class wxScrolledWindow;
class wxStaticText;

namespace ravol {

class ProportionCanvas;

class AggradationInput;
class AvulsionInput;
class DomainInput;
struct DomainParams;
struct ZCutParams;
class EquilibriumProfileInput;
class ErodibilityInput;
class GrainsizeInput;
class iParameters;
class iSimulator;
class MassBalanceInput;
class MeanderCalculator;
class MessageWindow;
class MiscInput;
class Network;
class NetworkInput;
class NexusInput;
struct NexusParameters;
class Project;
class SedimentInput;
class SimuParamInput;
class SurfaceInput;
class Tracer;
class WellsInput;
class ZCutInput;

/// The main window: menus, the parameter notebook, the button bar with the status labels, the
/// message window and the progress display. It holds the simulator (owned by the application) and
/// dispatches every command to the project, the pages or the views, and hands each child the few
/// hooks it needs of the window.
class MainFrame : public wxFrame, public ViewerHost {
public:
    /// Builds the whole window, hidden; requires a simulator.
    MainFrame(iSimulator* sim, const wxString& title);
    ~MainFrame() override;

    /// The kernel as every interface part reaches it (the simulator installed at start-up).
    static iParameters* get_parameters();
    static Tracer* get_tracer();
    static MeanderCalculator* get_meander_calculator();
    /// The channel network the graphic windows show; null when the kernel is no `Simulator`.
    static const Network* get_network();
    /// The Domain page's values as they stand.
    void get_domain_panel_params(DomainParams& params) const;
    /// The Z-cut page's surface and offset, which the graphic views cut their deposits with.
    void get_zcut_params(ZCutParams& params) const;
    /// The Z-cut page takes the surface and offset of a saved graphic state.
    void set_zcut_params(const ZCutParams& params);
    /// The Domain page chose or removed a flattening surface: the pages that depend on it follow.
    void set_flattening_used(bool used);

    /// The current project, or null.
    Project* get_project() const { return _project.get(); }
    GraphicWindowRegistry& graphic_windows() { return _gws; }
    /// True while no run is going on and no batch file is paused.
    bool is_stopped() const { return _run.stopped(); }
    int refresh_period() const { return _run.refreshPeriod(); }

    // --- The run loop in idle time
    /// Starts or continues a run for a launch command; -1 keeps the target already set.
    void launch(int command);
    /// Unbinds the idle handler, and whatever goes on ends here: a run as on Pause, a batch file,
    /// running or paused, where it stands.
    void stop_run();
    /// Graphic windows (rebuilt, their vertical range recomputed when asked), labels and title.
    void update_status(bool rebuild_range);
    void update_state_label();
    void update_forecasts();
    void update_title();
    /// Detaches the graphic windows and brings the simulator back to iteration 0, empty.
    void clear_views();

    // --- Pages, project and kernel
    /// Pages to project to kernel; the Miscellaneous options straight to the kernel.
    void collect_panels();
    /// Project (or the kernel's defaults) to pages; then enabling and state label.
    void load_panels();
    void update_summary();
    /// Menus, buttons and pages by the run state, the project, the iteration and the journal.
    void update_enabling();
    /// Back to the kernel's defaults (the grid only at iteration 0), the refresh period to 100.
    void restore_default_parameters(bool with_nexus);
    /// The non-expert inference on the box's targets; false with the calculator's reason shown.
    bool apply_nexus_params(const NexusParameters& targets);
    /// The Channel page's wavelength [m], or the kernel's default before the page exists.
    double get_channel_wavelength() const;
    /// Has the Erodibility page recompute its automatic coefficient.
    void refresh_erodibility_auto();

    // --- Projects
    /// True when nothing unsaved would be lost, or the user agrees to lose it.
    bool confirm_discard(const wxString& question);
    /// Lets the current project go, its journal as last saved, and makes a new one; empty name and
    /// folder make the temporary one.
    void replace_project(const std::string& name, const std::string& folder);
    /// The temporary default project; without it the program ends with exit code -2.
    void open_default_project();
    /// Opens and loads the project folder at `path`; the temporary default project when it cannot.
    void open_project(const std::string& path);

    // --- Recent projects (File > Open Recent Project)
    /// Puts the path at the newest end of the stored list; the menu follows at the next rebuild.
    void add_recent_project(const std::string& path);
    /// Drops every stored occurrence of the path.
    void remove_recent_project(const std::string& path);
    /// Refills the submenu from the store, newest first.
    void rebuild_recent_menu();

    /// Appends a kernel message to the message window, shown or hidden.
    void append_message(const wxString& text);
    /// The message sink's display: appends a kernel message (UTF-8) to the message window of the
    /// application's top window, once there is one.
    static void display_message(const std::string& text);
    MessageWindow* message_window() const { return _message_window; }

    /// Progress of a long kernel operation: prepare, then the kernel reports through the Tracer's
    /// callback (a negative total first, then steps), then end.
    void set_progress_text(const wxString& title, const wxString& message) override;
    bool progress_step(int step);
    void end_progress() override;

    // --- Facies colours (Edit menu)
    /// The colour map every graphic window draws with.
    FaciesColorMap& facies_colors() { return _facies_colors; }
    /// The colour data every colour dialog opened from the main window shares.
    wxColourData& colour_data() override { return _colour_data; }
    /// The proportion viewers open over the main window.
    wxWindow* viewer_parent() override { return this; }
    /// The first 16 facies colours become the colour dialog's custom colours.
    void load_custom_colours();

private:
    void build_menus();
    wxMenu* build_file_menu();
    wxMenu* build_export_menu() const;
    static wxMenu* build_edit_menu();
    static wxMenu* build_compute_menu();
    static wxMenu* build_help_menu();
    void build_notebook();
    void build_initialization_page();
    void build_parameter_pages();
    void build_summary_page();
    /// The pages in the one order every sequence walks them, each with its Summary paragraph.
    void list_pages();
    void build_button_bar();
    void build_status_panel();
    void install_grid_geometry_query();
    void uninstall_grid_geometry_query();
    /// The pages' groups through the project into the kernel.
    void collect_groups();

    /// A menu's shortcut runs its command wherever the focus is in the window; other keys go on.
    void on_char_hook(wxKeyEvent& event);
    void on_messages_window(wxCommandEvent& event);
    void on_users_guide(wxCommandEvent& event);
    void on_how_to_cite(wxCommandEvent& event);
    void on_about(wxCommandEvent& event);
    void on_new_graphic_window(wxCommandEvent& event);
    /// A new graphic window on the simulation, activated only when the user asked for it.
    void open_graphic_window(bool activate);

    // --- Compute menu: proportion and histogram views of the block or of the wells
    void on_sim_vpc(wxCommandEvent& event);
    void on_sim_proportion_matrix(wxCommandEvent& event);
    void on_sim_facies_histogram(wxCommandEvent& event);
    void on_sim_sand_histogram(wxCommandEvent& event);
    void on_wells_vpc(wxCommandEvent& event);
    void on_wells_facies_histogram(wxCommandEvent& event);
    void on_wells_sand_histogram(wxCommandEvent& event);
    void on_conditioning_statistics(wxCommandEvent& event);
    /// Source 0 is the simulated block, 1 the project's wells.
    void open_vpc_view(int source, bool matrix);
    void open_histogram_view(int source, bool cumulative);
    /// The class colours of the project's user classes.
    FaciesColorMap wells_color_map() const;
    /// Shows a view that holds data after its first parameters, or says why there is none.
    void show_proportion_view(ProportionCanvas* view, const std::string& failure);
    void on_exit(wxCommandEvent& event);
    void on_launch(wxCommandEvent& event);
    void on_idle_run(wxIdleEvent& event);
    void on_pause(wxCommandEvent& event);
    void on_refresh_period(wxCommandEvent& event);
    void on_reset(wxCommandEvent& event);
    void on_restore_defaults(wxCommandEvent& event);
    void on_system_type(wxCommandEvent& event);
    void on_page_changed(wxBookCtrlEvent& event);
    void on_open_recent(wxCommandEvent& event);
    void on_new_project(wxCommandEvent& event);
    void on_open_project(wxCommandEvent& event);
    void on_save(wxCommandEvent& event);
    void on_navigate_backward(wxCommandEvent& event);
    void on_navigate_forward(wxCommandEvent& event);
    void on_close(wxCloseEvent& event);
    /// Closing while a batch file runs or is paused: it is held while the user is asked; staying
    /// lets it go on as it was, quitting ends it there and keeps the project as last saved.
    void close_during_batch(wxCloseEvent& event);

    // --- Export menu: the simulation's surfaces, centerlines, block and pseudo-wells to files
    void on_export_well(wxCommandEvent& event);
    void on_export_topography(wxCommandEvent& event);
    void on_export_erodibility_map(wxCommandEvent& event);
    void on_export_centerline(wxCommandEvent& event);
    void on_export_discrete_centerline(wxCommandEvent& event);
    void on_export_block(wxCommandEvent& event);
    void on_export_erodibility_from_centerline(wxCommandEvent& event);
    void on_export_age_horizon(wxCommandEvent& event);
    void on_export_extrapolated_topography(wxCommandEvent& event);
    /// The simulator's ready test; false with the command's refusal shown.
    bool ready_to_export(const char* refusal) const;
    /// Asks for the output file and writes it; the failure box when the writer answers false.
    void export_to_file(const wxString& title, const std::function<bool(const std::string&)>& write,
                        const char* failure, const char* failure_title = "Warning!");
    void on_change_colors(wxCommandEvent& event);
    void on_restore_colors(wxCommandEvent& event);
    void on_load_facies_colors(wxCommandEvent& event);
    void on_save_facies_colors(wxCommandEvent& event);

    /// Where the folder dialogs start: the project's folder, or the home folder.
    wxString dialog_folder() const;
    /// Clears the simulator and the graphic windows of the project about to be replaced.
    void take_down_project();
    void save_project_as();
    void save_project();
    /// The box after a save that failed on `target`, with the `reasons` logged, or that the user
    /// cancelled, which left `unsaved`.
    void show_save_failure(const std::string& target, const std::string& unsaved, const std::string& reasons);
    /// Loads the saved iteration before (or after) the current one.
    void navigate(bool backward);

    // Journal replay and batch files.
    void on_launch_journal(wxCommandEvent& event);
    void on_iteration_sequence(wxCommandEvent& event);
    void on_batch(wxCommandEvent& event);
    void on_skip_sequence(wxCommandEvent& event);
    void on_journal_exit(wxCommandEvent& event);
    void on_launch_batch(wxCommandEvent& event);
    void on_export_batch(wxCommandEvent& event);
    /// True while no run is going on and the project replays a journal.
    bool journal_waiting() const;

    /// What the run controller asks of the project, the kernel and the window.
    RunController::Hooks run_hooks();
    /// A launch's work before its first chunk: pages to project, first and new sequence, views;
    /// false when the launch is refused. The fields are checked before any question about the saved
    /// iterations the run would delete.
    bool prepare_launch(uint32_t current);
    /// True when every field in force on the pages holds a value it takes; otherwise false, with a
    /// box that says the `action` cannot be done and names each page, field and text refused.
    bool pages_read(const std::string& action) const;
    /// Initialises the simulator before the first sequence; false, with the reason shown, on failure.
    bool init_first_sequence();
    /// Saves iteration 0 before the first sequence; false, with the reason shown, on failure.
    bool save_first_iteration();
    /// A refused launch: the simulator back to iteration 0, empty; the pages keep what was typed.
    void abandon_launch();
    /// True when no saved iteration lies beyond `current`, or the user agrees that a run from it
    /// deletes them; false, with a box naming the folder and the file, when one holds what no save
    /// writes.
    bool confirm_superseding(uint32_t current);
    /// Deletes the saved iterations beyond `current` that a run from it supersedes; false, with the
    /// reason shown, when one cannot be deleted.
    bool remove_superseded(uint32_t current);
    /// The project ends the sequence; the pages show the kernel's seed and elevation.
    bool end_sequence();
    /// The journal's next sequence into the project and the pages; one that cannot be read is told
    /// with the reasons logged.
    void read_next_sequence();
    /// After a batch file: the views, the pages and the status show the run it left; the pages of a
    /// batch that ran nothing are left as the user left them.
    void show_batch_run();
    /// After a chunk of a run: the views and the status labels (with a batch file's progress).
    void show_chunk();
    /// The message log's error line.
    void log_error(const std::string& text) const;
    void set_label(wxStaticText* label, const wxString& text);
    void update_indicator_labels();

    iSimulator* _sim = nullptr;
    std::unique_ptr<Project> _project;
    /// The running batch file's sequence the pages show; 0 for none.
    size_t _batch_sequence_shown = 0;
    GraphicWindowRegistry _gws;
    MessageWindow* _message_window = nullptr;
    wxMenuItem* _messages_item = nullptr;
    wxMenu* _file_menu = nullptr;
    wxMenu* _export_menu = nullptr;
    wxMenu* _edit_menu = nullptr;
    wxMenu* _compute_menu = nullptr;
    std::unique_ptr<wxFileHistoryBase> _file_history;
    wxBoxSizer* _main_sizer = nullptr;
    FaciesColorMap _facies_colors;
    wxColourData _colour_data;

    // The parameter notebook.
    wxNotebook* _notebook = nullptr;
    NexusInput* _nexus_input = nullptr;
    DomainInput* _domain_input = nullptr;
    SurfaceInput* _surface_input = nullptr;
    ZCutInput* _zcut_input = nullptr;
    WellsInput* _wells_input = nullptr;
    ErodibilityInput* _erodibility_input = nullptr;
    NetworkInput* _network_input = nullptr;
    AvulsionInput* _avulsion_input = nullptr;
    EquilibriumProfileInput* _equilibrium_profile_input = nullptr;
    AggradationInput* _aggradation_input = nullptr;
    SedimentInput* _sediment_input = nullptr;
    GrainsizeInput* _grainsize_input = nullptr;
    MassBalanceInput* _mass_balance_input = nullptr;
    SimuParamInput* _simu_param_input = nullptr;
    MiscInput* _misc_input = nullptr;
    wxChoice* _system_type_choice = nullptr;
    wxButton* _restore_defaults_button = nullptr;
    std::array<wxStaticText*, 12> _summary_labels{};
    ParameterPages _pages;

    // The button bar and the status labels.
    wxButton* _launch_button = nullptr;
    wxButton* _launch_until_button = nullptr;
    wxButton* _refresh_loop_button = nullptr;
    wxButton* _pause_button = nullptr;
    wxButton* _reset_button = nullptr;
    wxButton* _batch_button = nullptr;
    wxButton* _iteration_sequence_button = nullptr;
    wxButton* _skip_sequence_button = nullptr;
    wxButton* _journal_exit_button = nullptr;
    wxButton* _exit_button = nullptr;
    wxStaticText* _state_label = nullptr;
    wxStaticText* _iteration_label = nullptr;
    wxStaticText* _sequence_label = nullptr;
    wxStaticText* _wavelength_label = nullptr;
    wxStaticText* _sinuosity_label = nullptr;
    wxStaticText* _cutoffs_label = nullptr;
    wxStaticText* _surface_label = nullptr;
    wxStaticText* _forecasts_label = nullptr;

    // The run loop.
    RunController _run{run_hooks()};

    // The progress display.
    wxProgressDialog* _progress_dialog = nullptr;
    wxString _progress_title;
    wxString _progress_message;
    int _progress_total = 100;
    int _progress_done = 0;
    /// The user pressed Cancel on the display since the last `set_progress_text`.
    bool _progress_cancelled = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace ravol
