#include "gui/shell/ToolkitBoxes.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace ravol {
namespace {

long iconFor(const std::string& title) {
    if (title == "Error!") return wxICON_ERROR;
    if (title == "Warning!" || title == "Warning" || title == "Alert") return wxICON_WARNING;
    // "Information!" and "Nota Bene" (advice the user may ignore) among them.
    return wxICON_INFORMATION;
}

}  // namespace

bool ToolkitBoxes::present(const MessageBoxRequest& request) {
    const long style = request.question ? wxYES_NO | wxICON_QUESTION : wxOK | iconFor(request.title);
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int answer =
        wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.title), style, parent);
    return request.question ? answer == wxYES : answer == wxOK;
}

}  // namespace ravol
