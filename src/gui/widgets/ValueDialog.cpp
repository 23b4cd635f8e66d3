/*
 * Lays out a dialog as a column of rows, each a leading window and a control, closed by OK and
 * Cancel buttons. Rows are added first and finish is called once after the last, since it adds the
 * buttons, hands the sizer to the dialog and computes the size from what is there. The windows are
 * children of the dialog, which destroys them.
 */
#include "gui/widgets/ValueDialog.h"

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <array>

#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"

namespace ravol {
namespace {

void addText(wxWindow* parent, wxSizer* row, const wxString& text) {
    row->Add(new wxStaticText(parent, wxID_ANY, text), 0, wxALIGN_CENTER | wxALL, BORDER);
}

}  // namespace

ValueDialog::ValueDialog(wxWindow* parent, const wxString& title, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxRESIZE_BORDER, name),
      _rows(new wxBoxSizer(wxVERTICAL)) {}

// The returned field stays owned by the dialog. The text after it, such as a unit, is added when
// it is not empty.
NumericControl* ValueDialog::addField(const wxString& label, wxWindowID id, const wxString& after) {
    auto* field = new NumericControl(this, id, wxString());
    wxSizer* row = addRow(label, field);
    if (!after.empty()) addText(this, row, after);
    return field;
}

wxSizer* ValueDialog::addRow(const wxString& label, wxWindow* control) {
    return addRow(new wxStaticText(this, wxID_ANY, label), control);
}

// The lead keeps its own width and the control takes the rest when the dialog is widened. The row
// is returned so that more can be appended to it.
wxSizer* ValueDialog::addRow(wxWindow* lead, wxWindow* control) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(lead, 0, wxALIGN_CENTER | wxALL, BORDER);
    row->Add(control, 1, wxALIGN_CENTER | wxALL, BORDER);
    _rows->Add(row, 1, wxEXPAND | wxALL, BORDER);
    return row;
}

void ValueDialog::finish() {
    _rows->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 1, wxALIGN_CENTER | wxALL, BORDER);
    // Return and Escape act as OK and Cancel even while a field has the focus.
    std::array<wxAcceleratorEntry, 2> keys = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_RETURN, wxID_OK),
                                              wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    SetSizer(_rows);
    Fit();
    // Sets the smallest size from the rows, so resizing cannot hide them; centring comes last
    // because it needs the final size.
    _rows->SetSizeHints(this);
    Centre(wxBOTH);
}

}  // namespace ravol
