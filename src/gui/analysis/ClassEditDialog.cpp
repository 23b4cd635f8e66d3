/*
 * Gives the class-editing dialogs a shared frame: one vertical column of rows, closed by an OK and
 * Cancel row. A derived constructor adds its rows first and calls finish() last, because finish()
 * hands the column to the window and sizes the dialog to it.
 */
#include "gui/analysis/ClassEditDialog.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <array>

#include "gui/widgets/WindowLayout.h"

namespace ravol {

// Until finish() calls SetSizer(), no window owns the column.
ClassEditDialog::ClassEditDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION),
      _column(new wxBoxSizer(wxVERTICAL)) {}

// Key "A" with name "Sand" gives "A (Sand)"; an empty name, or a names list that is too short,
// leaves the key alone.
wxString ClassEditDialog::classLine(const std::vector<std::string>& keys,
                                    const std::vector<std::string>& names, size_t i) {
    const wxString key = wxString::FromUTF8(keys[i]);
    if (i >= names.size() || names[i].empty()) return key;
    return key + " (" + wxString::FromUTF8(names[i]) + ")";
}

void ClassEditDialog::addRow(wxWindow* item, int proportion) {
    _column->Add(item, proportion, wxEXPAND | wxALL, BORDER);
}

void ClassEditDialog::addRow(wxBoxSizer* row) {
    _column->Add(row, 0, wxEXPAND | wxALL, BORDER);
}

// The boxes come back in key order and belong to the dialog, so callers must not delete them.
std::vector<wxCheckBox*> ClassEditDialog::addChecks(const std::vector<std::string>& keys,
                                                    const std::vector<std::string>& names) {
    std::vector<wxCheckBox*> checks;
    for (size_t i = 0; i < keys.size(); ++i) {
        checks.push_back(new wxCheckBox(this, wxID_ANY, classLine(keys, names, i)));
        addRow(checks.back());
    }
    return checks;
}

void ClassEditDialog::readChecks(const std::vector<wxCheckBox*>& checks, std::vector<bool>& flags) {
    flags.clear();
    for (const wxCheckBox* check : checks) flags.push_back(check->GetValue());
}

void ClassEditDialog::finish() {
    _column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, BORDER);
    std::array<wxAcceleratorEntry, 2> keys = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_RETURN, wxID_OK),
                                              wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    SetSizer(_column);
    Fit();
    // Makes the fitted size the minimum too.
    _column->SetSizeHints(this);
    Centre(wxBOTH);
}

}  // namespace ravol
