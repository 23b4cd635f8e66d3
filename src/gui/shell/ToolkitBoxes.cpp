#include "gui/shell/ToolkitBoxes.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageSink.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

long iconFor(const std::string& title) {
    if (title == "Error!") return wxICON_ERROR;
    if (title == "Warning!" || title == "Warning" || title == "Alert") return wxICON_WARNING;
    // "Information!" and "Nota Bene" (advice the user may ignore) among them.
    return wxICON_INFORMATION;
}

/// The sentences by which a box sends the user to the Messages Window, which need no repeating there.
const std::string SENDS_TO_MESSAGES = "Look at the Message Window";

/// The lines of a box's text that the Messages Window does not show already: the lines logged
/// since the last box, the sentence that sends the user there and blank lines are left out.
std::string linesToLog(const std::string& text) {
    const std::vector<std::string> shown = take_recent_lines();
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const std::string said = trim(line, DATA_FILE_TRIM_SET);
        if (said.empty() || said.starts_with(SENDS_TO_MESSAGES)) continue;
        if (std::find(shown.begin(), shown.end(), said) != shown.end()) continue;
        kept += (kept.empty() ? "" : "\n") + trimRight(line, DATA_FILE_TRIM_SET);
    }
    return kept;
}

}  // namespace

void ToolkitBoxes::log(const MessageBoxRequest& request) {
    const bool error = request.title == "Error!";
    Tracer* tracer = KernelAccess::tracer();
    if (request.question || (!error && request.title != "Warning!") || tracer == nullptr) return;
    const std::string text = linesToLog(request.text);
    if (text.empty()) return;
    if (error)
        tracer->error(text);
    else
        tracer->warning(text);
    // The next box looks only at what was logged after this one: the same failure again is told again.
    take_recent_lines();
}

bool ToolkitBoxes::present(const MessageBoxRequest& request) {
    log(request);
    long style = wxOK | iconFor(request.title);
    if (request.question)
        style = request.ok_cancel ? wxOK | wxCANCEL | wxICON_WARNING : wxYES_NO | wxICON_QUESTION;
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int answer =
        wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.title), style, parent);
    return request.question && !request.ok_cancel ? answer == wxYES : answer == wxOK;
}

}  // namespace ravol
