#pragma once

#include <wx/dialog.h>

class wxBoxSizer;
class wxSizer;

namespace ravol {

class NumericControl;

/// The frame of the small dialogs that ask for numbers: a caption and a resizable border, rows
/// of a label and a numeric field, OK and Cancel below them; Enter confirms as OK does and Escape
/// cancels as Cancel does.
class ValueDialog : public wxDialog {
protected:
    ValueDialog(wxWindow* parent, const wxString& title, const wxString& name);

    /// Adds a row: the label, an empty numeric field named "NC" and, when given, a text after it.
    NumericControl* addField(const wxString& label, wxWindowID id = wxID_ANY,
                             const wxString& after = wxString());
    /// Adds a row: the label and `control` beside it, which takes the rest of the row.
    wxSizer* addRow(const wxString& label, wxWindow* control);
    /// Adds a row led by a window of the dialog (a check box) instead of a label.
    wxSizer* addRow(wxWindow* lead, wxWindow* control);
    /// Ends the rows with OK and Cancel, binds Enter and Escape, then fits and centres the dialog.
    void finish();

private:
    wxBoxSizer* _rows;
};

}  // namespace ravol
