/*
 * Lets the user list wells as rows, each with a well file and a trajectory file picked through
 * browse buttons. The rows are kept in _rows and their windows in _grid, and the two must change
 * together. Controls get running ids as they are created, and rowOfButton turns a button's id back
 * into its row, so creation order is part of the logic. The result is read as two parallel lists
 * of paths.
 */
#include "gui/panels/ImportWellFileDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <string>

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/wells/WellFileFormat.h"

namespace ravol {
namespace {

// Also the number of ids that each row uses up, which the arithmetic in rowOfButton depends on.
constexpr int WELL_FILE_COLUMNS = 5;
constexpr int WELL_FILE_BUTTON_WIDTH = 60;
constexpr int BROWSE_WIDTH = 80;
constexpr int PATH_WIDTH = 200;
constexpr int SCROLL_STEP = 20;
// This and the next constant are distances from the id of the row's label: label 0, well path 1,
// well button 2, trajectory path 3, trajectory button 4.
constexpr int WELL_BROWSE = 2;
constexpr int TRAJECTORY_BROWSE = 4;

}  // namespace

ImportWellFileDialog::ImportWellFileDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Import Well Files", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER, "Import Well Files") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxStaticText(this, wxID_ANY, "Add some wells and browse the files:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT, BORDER);
    buttons->Add(new wxButton(this, ID_ADD, "Add...", wxDefaultPosition, wxSize(WELL_FILE_BUTTON_WIDTH, -1)),
                 0, wxLEFT, BORDER);
    buttons->Add(new wxButton(this, ID_CLEAR, "Clear", wxDefaultPosition, wxSize(WELL_FILE_BUTTON_WIDTH, -1)),
                 0, wxLEFT, BORDER);
    top->Add(buttons, 0, wxEXPAND | wxALL, BORDER);
    _scroll = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    _scroll->SetScrollRate(0, SCROLL_STEP);
    _grid = new wxFlexGridSizer(WELL_FILE_COLUMNS, BORDER, BORDER);
    // Columns 1 and 3 hold the path fields, so spare width goes to them.
    _grid->AddGrowableCol(1, 1);
    _grid->AddGrowableCol(3, 1);
    _scroll->SetSizer(_grid);
    top->Add(_scroll, 1, wxEXPAND | wxALL, BORDER);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, BORDER);
    SetSizer(top);
    // Needs _scroll and _grid in place; it adds the titles and the first empty row.
    reset();
    // Makes Enter and Escape act as OK and Cancel whichever control has the focus.
    std::array<wxAcceleratorEntry, 2> keys = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_RETURN, wxID_OK),
                                              wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    Bind(wxEVT_BUTTON, &ImportWellFileDialog::onAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &ImportWellFileDialog::onClear, this, ID_CLEAR);
    relayout();
}

// Entry i here and entry i of getTrajectoryPaths belong to the same row. A row that was not filled
// gives an empty string, so both lists have one entry per row and callers must expect blanks.
void ImportWellFileDialog::getWellPaths(wxArrayString& paths) const {
    paths.clear();
    for (const Row& row : _rows) paths.Add(row.well->GetValue());
}

void ImportWellFileDialog::getTrajectoryPaths(wxArrayString& paths) const {
    paths.clear();
    for (const Row& row : _rows) paths.Add(row.trajectory->GetValue());
}

void ImportWellFileDialog::onAdd(wxCommandEvent&) {
    addRow();
}

void ImportWellFileDialog::onClear(wxCommandEvent&) {
    reset();
}

// The first file accepted goes into the row whose button was pressed, replacing its path; further
// files go into rows added at the end of the list.
void ImportWellFileDialog::onBrowseWell(wxCommandEvent& event) {
    const int first = rowOfButton(event, WELL_BROWSE);
    if (first < 0) return;
    const wxArrayString paths = FileDialogs::openFiles(this, "Import well file", "*",
                                                       _rows[static_cast<size_t>(first)].well->GetValue());
    auto row = static_cast<size_t>(first);
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!fillRow(row, paths[i])) {
            MessageBoxes::show("Warning: Wrong format or file not found: " + paths[i].utf8_string(),
                               "Warning!");
            continue;
        }
        // A row is added only after a success with more files to come, so a rejected file leaves
        // its row to the next one. Picking A, B and C with B unreadable puts A in the pressed row
        // and C in one new row.
        if (i + 1 < paths.size()) row = addRow();
    }
}

void ImportWellFileDialog::onBrowseTrajectory(wxCommandEvent& event) {
    const int row = rowOfButton(event, TRAJECTORY_BROWSE);
    if (row < 0) return;
    wxTextCtrl* field = _rows[static_cast<size_t>(row)].trajectory;
    const wxString path = FileDialogs::openFile(this, "Import well trajectory file", "*", field->GetValue());
    // An empty path or a missing file leaves the field as it was.
    if (!path.empty() && wxFileExists(path)) field->ChangeValue(path);
}

// Creates label, well path, button, trajectory path and button in that order, which fixes both the
// grid cell and the id of each. Another control here would need a matching change to the column
// count and the browse offsets. Returns the index of the new row.
size_t ImportWellFileDialog::addRow() {
    const auto number = static_cast<int>(_rows.size()) + 1;
    Row row{};
    row.label = new wxStaticText(_scroll, nextId(), wxString::Format("Well #%i", number));
    _grid->Add(row.label, 0, wxALIGN_CENTER_VERTICAL);
    row.well = addPathField();
    auto* browseWell =
        new wxButton(_scroll, nextId(), "Browse...", wxDefaultPosition, wxSize(BROWSE_WIDTH, -1));
    _grid->Add(browseWell, 0, wxALIGN_CENTER_VERTICAL);
    row.trajectory = addPathField();
    auto* browseTrajectory =
        new wxButton(_scroll, nextId(), "Browse...", wxDefaultPosition, wxSize(BROWSE_WIDTH, -1));
    _grid->Add(browseTrajectory, 0, wxALIGN_CENTER_VERTICAL);
    browseWell->Bind(wxEVT_BUTTON, &ImportWellFileDialog::onBrowseWell, this);
    browseTrajectory->Bind(wxEVT_BUTTON, &ImportWellFileDialog::onBrowseTrajectory, this);
    _rows.push_back(row);
    relayout();
    return _rows.size() - 1;
}

wxTextCtrl* ImportWellFileDialog::addPathField() {
    auto* field =
        new wxTextCtrl(_scroll, nextId(), wxString(), wxDefaultPosition, wxSize(PATH_WIDTH, -1), wxTE_RIGHT);
    // Display only: paths arrive through the browse handlers, which check the file first.
    field->Disable();
    _grid->Add(field, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    return field;
}

// Drops the row pointers before Clear(true) destroys the windows they point to, and restarts the
// ids so that new rows are numbered from the beginning. One empty row is there afterwards.
void ImportWellFileDialog::reset() {
    _rows.clear();
    _controls = 0;
    _grid->Clear(true);
    relayout();
    // The titles fill the first grid line and use up ids 0 to 4, so the first well row starts at
    // 5.
    for (const char* title : {"", "Well File", "", "Trajectory File", ""})
        _grid->Add(new wxStaticText(_scroll, nextId(), title), 0, wxALIGN_CENTER_VERTICAL);
    addRow();
    relayout();
}

// Refreshes the scrolled area, then enlarges the dialog where its content needs more but does not
// shrink it: a client area of 500 x 300 with a minimum of 400 x 350 becomes 500 x 350.
void ImportWellFileDialog::relayout() {
    wxSizer* top = GetSizer();
    if (top == nullptr) return;
    _scroll->FitInside();
    const wxSize least = top->GetMinSize();
    SetMinClientSize(least);
    const wxSize now = GetClientSize();
    SetClientSize(wxSize(std::max(now.x, least.x), std::max(now.y, least.y)));
    Layout();
}

// Taking off the offset gives the label's id, a multiple of five. The trajectory button of the
// second row has id 14: 14 - 4 = 10, and 10 / 5 - 1 = 1. Ids from the title line, ids that are no
// multiple and rows past the end give -1.
int ImportWellFileDialog::rowOfButton(const wxCommandEvent& event, int offset) const {
    const int id = event.GetId() - offset;
    if (id < WELL_FILE_COLUMNS || id % WELL_FILE_COLUMNS != 0) return -1;
    const int row = id / WELL_FILE_COLUMNS - 1;
    return row < rowCount() ? row : -1;
}

// Both checks come before any change, so a refused file leaves the row untouched. On success the
// name read from the file replaces the "Well #n" text.
bool ImportWellFileDialog::fillRow(size_t row, const wxString& path) {
    std::string name;
    if (!wxFileExists(path) ||
        !readWellName(path.utf8_string(), wxFileName(path).GetFullName().utf8_string(), name))
        return false;
    _rows[row].label->SetLabel(wxString::FromUTF8(name));
    _rows[row].well->ChangeValue(path);
    return true;
}

}  // namespace ravol
