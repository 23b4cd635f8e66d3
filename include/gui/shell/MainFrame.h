#pragma once

#include <wx/colourdata.h>
#include <wx/frame.h>

#include <array>
#include <memory>

#include "kernel/foundation/facies/FaciesColorMap.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxFileHistory;
class wxMenu;
class wxMenuItem;
class wxNotebook;
class wxProgressDialog;
class wxScrolledWindow;
class wxStaticText;

namespace ravol {

class AggradationInput;
class AvulsionInput;
class DomainInput;
class EquilibriumProfileInput;
class ErodibilityInput;
class GrainsizeInput;
class iParameters;
class iSimulator;
class MassBalanceInput;
class MeanderCalculator;
class MessageWindow;
class MiscInput;
class NetworkInput;
class NexusInput;
class Project;
class SedimentInput;
class SimuParamInput;
class SurfaceInput;
class Tracer;
class WellsInput;
class ZCutInput;

/// The main window: menus, the parameter notebook, the button bar with the status labels, the
/// message window and the progress display. It holds the simulator (owned by the application) and
/// dispatches every command to the project, the pages or the views.
class MainFrame : public wxFrame {
public:
    /// Builds the whole window, hidden; requires a simulator.
    MainFrame(iSimulator* sim, const wxString& title);
    ~MainFrame() override;

    /// The kernel as every interface part reaches it (the simulator installed at start-up).
    static iParameters* get_parameters();
    static Tracer* get_tracer();
    static MeanderCalculator* get_meander_calculator();

    /// Appends a kernel message to the message window, shown or hidden.
    void append_message(const wxString& text);
    MessageWindow* message_window() const { return _message_window; }

    /// Progress of a long kernel operation: prepare, then the kernel reports through the Tracer's
    /// callback (a negative total first, then steps), then end.
    void set_progress_text(const wxString& title, const wxString& message);
    bool progress_step(int step);
    void end_progress();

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
    void build_button_bar();
    void build_status_panel();

    void on_messages_window(wxCommandEvent& event);
    void on_users_guide(wxCommandEvent& event);
    void on_how_to_cite(wxCommandEvent& event);
    void on_about(wxCommandEvent& event);
    void on_exit(wxCommandEvent& event);

    iSimulator* _sim = nullptr;
    Project* _project = nullptr;
    MessageWindow* _message_window = nullptr;
    wxMenuItem* _messages_item = nullptr;
    wxMenu* _file_menu = nullptr;
    wxMenu* _export_menu = nullptr;
    wxMenu* _edit_menu = nullptr;
    wxMenu* _compute_menu = nullptr;
    std::unique_ptr<wxFileHistory> _file_history;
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
    int _refresh_period = 100;
    bool _stopped = true;
    bool _sequence_step = false;
    bool _journal_batch = false;
    int _target_iteration = 0;

    // The progress display.
    wxProgressDialog* _progress_dialog = nullptr;
    wxString _progress_title;
    wxString _progress_message;
    int _progress_total = 100;
    int _progress_done = 0;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace ravol
