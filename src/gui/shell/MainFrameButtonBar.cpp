// The button rows and the status panel under the notebook.
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <initializer_list>

#include "gui/shell/CommandIds.h"
#include "gui/shell/ImagePanel.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/DocFolder.h"

namespace ravol {
namespace {

// A minimum: the row's sizer stretches its buttons beyond it, and five buttons need at least 5 *
// 138 = 690 pixels.
constexpr int BUTTON_WIDTH = 138;
// A starting position only, since the sizer that takes the label places it anew.
const wxPoint FORECASTS_POSITION(40, 0);
const char* const LOGO_FILE = "logo_small.png";

/// A button of a row, the member that keeps it and whether it starts enabled.
struct ButtonCommand {
    // Address of the frame's member, where addButtonRow stores the new button so that the frame
    // can reach it later.
    wxButton** button;
    int id;
    const char* label;
    bool enabled;
};

/// A status label, the member that keeps it and its first text.
struct Label {
    wxStaticText** label;
    // In pixels; the height is left to the control.
    int width;
    const char* text = "";
};

wxPanel* newPanel(wxWindow* parent) {
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                       "panel");
}

wxStaticText* newLabel(wxWindow* parent, const Label& label, const wxPoint& position = wxDefaultPosition) {
    *label.label =
        new wxStaticText(parent, wxID_ANY, label.text, position, wxSize(label.width, -1), 0, "staticText");
    // Returned as well as stored, so that the caller can add it to a sizer in the same expression.
    return *label.label;
}

/// A panel of buttons sharing its width equally, stacked under the main sizer's items.
void addButtonRow(wxWindow* frame, wxSizer* mainSizer, std::initializer_list<ButtonCommand> commands) {
    // The buttons are children of this panel, not of the frame. Their command events climb the
    // parent chain, so the frame's event table still receives them.
    wxPanel* row = newPanel(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (const ButtonCommand& command : commands) {
        *command.button =
            new wxButton(row, command.id, command.label, wxDefaultPosition, wxSize(BUTTON_WIDTH, -1));
        (*command.button)->Enable(command.enabled);
        sizer->Add(*command.button, 1, wxALIGN_CENTER);
    }
    // Comes after the loop because the fit takes the panel's size from the buttons already in the
    // sizer.
    row->SetSizerAndFit(sizer);
    // Proportion 0 keeps the row at its own height, while wxEXPAND gives it the full width.
    mainSizer->Add(row, 0, wxEXPAND);
}

/// A row of status labels at their own widths.
wxSizer* labelRow(wxWindow* panel, std::initializer_list<Label> labels) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const Label& label : labels) {
        row->Add(newLabel(panel, label), 0, wxALIGN_CENTER);
    }
    return row;
}

}  // namespace

void MainFrame::build_button_bar() {
    addButtonRow(this, _main_sizer,
                 {{&_launch_button, ID_LAUNCH_BUTTON, "Launch", true},
                  {&_launch_until_button, ID_LAUNCH_UNTIL_BUTTON, "Launch Until...", true},
                  {&_refresh_loop_button, ID_REFRESH_LOOP_BUTTON, "Refresh. Loop", true},
                  {&_pause_button, ID_PAUSE_BUTTON, "Pause", false},
                  {&_reset_button, ID_RESET_BUTTON, "Reset", false}});
    // In this row only Exit starts enabled; in the row above, the three launch commands do.
    addButtonRow(this, _main_sizer,
                 {{&_batch_button, ID_BATCH_BUTTON, "Batch", false},
                  {&_iteration_sequence_button, ID_ITERATION_SEQUENCE_BUTTON, "Iter. Sequence", false},
                  {&_skip_sequence_button, ID_SKIP_SEQUENCE_BUTTON, "Skip Sequence", false},
                  {&_journal_exit_button, ID_JOURNAL_EXIT_BUTTON, "Jnl Exit", false},
                  {&_exit_button, ID_EXIT_BUTTON, "Exit", true}});
    // Comes after both button rows, as the order of adding is the order from top to bottom.
    build_status_panel();
    SetSizer(_main_sizer);
    // Must follow all additions: it fits the frame to the sizer's content and makes that the
    // minimum size.
    _main_sizer->SetSizeHints(this);
}

// Nests its sizers: three label rows that share the height equally on the left, the logo at its
// own size on the right.
void MainFrame::build_status_panel() {
    wxPanel* panel = newPanel(this);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(
        labelRow(panel,
                 {{&_state_label, 250, "Loading..."}, {&_iteration_label, 120}, {&_sequence_label, 150}}),
        1, wxEXPAND);
    // The widths add up to 160 + 3 * 120 = 520, the same as 250 + 120 + 150 in the row above.
    rows->Add(labelRow(panel, {{&_wavelength_label, 160},
                               {&_sinuosity_label, 120},
                               {&_cutoffs_label, 120},
                               {&_surface_label, 120}}),
              1, wxEXPAND);
    auto* forecasts = new wxBoxSizer(wxHORIZONTAL);
    forecasts->Add(newLabel(panel, {&_forecasts_label, 200}, FORECASTS_POSITION), 1, wxALIGN_CENTER);
    rows->Add(forecasts, 1, wxEXPAND);
    auto* logo = new wxBoxSizer(wxHORIZONTAL);
    // When the image cannot be read, ImagePanel shows a white square of 100 by 100 pixels in its
    // place.
    logo->Add(new ImagePanel(panel, DocFolder::file(LOGO_FILE), wxBITMAP_TYPE_PNG), 0, wxFIXED_MINSIZE);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(rows, 1, wxEXPAND);
    outer->Add(logo, 0, wxALIGN_CENTER);
    // The panel takes over the outer sizer and, through it, the nested ones, so none of them is
    // deleted by hand.
    panel->SetSizerAndFit(outer);
    _main_sizer->Add(panel, 0, wxEXPAND);
}

}  // namespace ravol
