#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxBoxSizer;
class wxCheckBox;

namespace ravol {

/// The frame of the dialogs that choose class edits of a proportion viewer: one column of rows with
/// a border of 5, OK and Cancel below them, a caption without close box; Enter confirms as OK does
/// and Escape cancels as Cancel does.
class ClassEditDialog : public wxDialog {
public:
    /// Key i alone, or "key (long name)" when the long-name list has a non-empty entry i.
    static wxString classLine(const std::vector<std::string>& keys, const std::vector<std::string>& names,
                              size_t i);

protected:
    ClassEditDialog(wxWindow* parent, const wxString& title);

    /// Adds a row holding `item`, stretched in height by `proportion`.
    void addRow(wxWindow* item, int proportion = 0);
    void addRow(wxBoxSizer* row);
    /// One unticked check box per class line, one per row.
    std::vector<wxCheckBox*> addChecks(const std::vector<std::string>& keys,
                                       const std::vector<std::string>& names);
    /// One flag per box, in order.
    static void readChecks(const std::vector<wxCheckBox*>& checks, std::vector<bool>& flags);
    /// Ends the rows with OK and Cancel, binds Enter and Escape, then fits and centres the dialog.
    void finish();

private:
    wxBoxSizer* _column;
};

}  // namespace ravol
