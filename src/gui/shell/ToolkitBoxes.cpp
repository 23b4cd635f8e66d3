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
    long style = wxOK | iconFor(request.title);
    if (request.question)
        style = request.ok_cancel ? wxOK | wxCANCEL | wxICON_WARNING : wxYES_NO | wxICON_QUESTION;
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int answer =
        wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.title), style, parent);
    return request.question && !request.ok_cancel ? answer == wxYES : answer == wxOK;
}

}  // namespace ravol
