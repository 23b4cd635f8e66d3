/*
 * Base for dialogs closed by a single OK button: the caller fills a vertical sizer and hands it to
 * finish() last, which adds the button, lays out and centres the dialog.
 */
#include "gui/shell/OkDialog.h"

#include <wx/accel.h>
#include <wx/sizer.h>

#include "gui/widgets/WindowLayout.h"

namespace ravol {

OkDialog::OkDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION) {}

void OkDialog::finish(wxBoxSizer* rows) {
    rows->Add(CreateStdDialogButtonSizer(wxOK), 1, wxALIGN_CENTER | wxALL, BORDER);
    // Return acts as OK whichever control has the focus.
    wxAcceleratorEntry enter(wxACCEL_NORMAL, WXK_RETURN, wxID_OK);
    SetAcceleratorTable(wxAcceleratorTable(1, &enter));
    SetSizer(rows);
    Fit();
    rows->SetSizeHints(this);
    Centre(wxBOTH);
}

}  // namespace ravol
