#pragma once

#include <wx/dialog.h>

class wxBoxSizer;

namespace ravol {

/// A dialog with a caption only (no close box) that closes with its OK button or the Enter key:
/// the base of the About and citation dialogs.
class OkDialog : public wxDialog {
protected:
    OkDialog(wxWindow* parent, const wxString& title);

    /// Ends the rows with the OK button, binds Enter to OK, then fits and centres the dialog.
    void finish(wxBoxSizer* rows);
};

}  // namespace ravol
