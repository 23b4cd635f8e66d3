#include "gui/shell/ToolkitBoxes.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <string>

#include "gui/console/KernelAccess.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

long iconFor(const std::string& title) {
    if (title == "Error!") return wxICON_ERROR;
    if (title == "Warning!" || title == "Warning" || title == "Alert") return wxICON_WARNING;
    // "Information!" and "Nota Bene" (advice the user may ignore) among them.
    return wxICON_INFORMATION;
}

/// The sentence by which a box sends the user to the Messages Window, which needs no repeating there.
const std::string SENDS_TO_MESSAGES = "\nLook at the Message Window for more details.\n";

/// A failure a box tells goes to the Messages Window too, where the box may send the user.
void logFailure(const MessageBoxRequest& request) {
    const bool error = request.title == "Error!";
    Tracer* tracer = KernelAccess::tracer();
    if (request.question || (!error && request.title != "Warning!") || tracer == nullptr) return;
    std::string text = request.text;
    const size_t see = text.find(SENDS_TO_MESSAGES);
    if (see != std::string::npos) text.replace(see, SENDS_TO_MESSAGES.size(), "\n");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (error)
        tracer->error(text);
    else
        tracer->warning(text);
}

}  // namespace

bool ToolkitBoxes::present(const MessageBoxRequest& request) {
    logFailure(request);
    long style = wxOK | iconFor(request.title);
    if (request.question)
        style = request.ok_cancel ? wxOK | wxCANCEL | wxICON_WARNING : wxYES_NO | wxICON_QUESTION;
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int answer =
        wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.title), style, parent);
    return request.question && !request.ok_cancel ? answer == wxYES : answer == wxOK;
}

}  // namespace ravol
