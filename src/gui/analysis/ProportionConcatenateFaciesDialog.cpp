/*
 * Lets the user tick several facies and type a name for the facies that replaces them. The
 * constructor lays out the rows, and getSelection reads the ticks and the name back; nothing is
 * merged here.
 */
#include "gui/analysis/ProportionConcatenateFaciesDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ravol {

ProportionConcatenateFaciesDialog::ProportionConcatenateFaciesDialog(const std::vector<std::string>& keys,
                                                                     const std::vector<std::string>& names,
                                                                     wxWindow* parent)
    : ClassEditDialog(parent, "Concatenate Facies Dialog") {
    addRow(new wxStaticText(
        this, wxID_ANY,
        "Resulting facies will be classified\nin the position of the first of the chosen facies.",
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL));
    // Kept for getSelection, which reads the ticks from these boxes.
    _checks = addChecks(keys, names);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "New facies"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // The dialog is the parent window and deletes the field, so the pointer is not owned here.
    _newName = new wxTextCtrl(this, wxID_ANY);
    row->Add(_newName, 1, wxALIGN_CENTER_VERTICAL);
    addRow(row);
    finish();
}

ProportionConcatenateFaciesDialog::~ProportionConcatenateFaciesDialog() = default;

// The name comes back as typed, in UTF-8, and may be empty.
void ProportionConcatenateFaciesDialog::getSelection(std::vector<bool>& flags, std::string& name) const {
    readChecks(_checks, flags);
    name = _newName->GetValue().utf8_string();
}

}  // namespace ravol
