/*
 * Finds the users guide in a folder and opens it with the desktop's own viewer. open() normalises
 * the folder, find() picks the document and launch() starts xdg-open without waiting for it. A
 * failure to start is reported by open(), a later one by the Opener when the process ends.
 */
#include "gui/shell/UsersGuide.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <filesystem>
#include <system_error>

#include "gui/console/MessageBoxes.h"

namespace ravol {
namespace {

const char* const PATTERN = "ravol*usersguide*.pdf";

void reportUnopened(const wxString& document) {
    MessageBoxes::show(
        ("The Ravol users guide cannot be opened. Please open the PDF file by yourself:\n" + document)
            .utf8_string(),
        "Error!");
}

/// Waits for the desktop's opener: one that ends with a failure is reported.
class Opener : public wxProcess {
public:
    explicit Opener(const wxString& document) : _document(document) {}

    void OnTerminate(int, int status) override {
        if (status != 0) reportUnopened(_document);
        // wxWidgets leaves a process object that overrides OnTerminate to delete itself.
        delete this;
    }

private:
    wxString _document;
};

}  // namespace

wxString UsersGuide::find(const wxString& folder) {
    wxDir dir;
    if (!wxDirExists(folder) || !dir.Open(folder)) return "";
    wxString first;
    wxString name;
    const int entries = wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN;
    for (bool more = dir.GetFirst(&name, "", entries); more; more = dir.GetNext(&name)) {
        // The match ignores case, so "Ravol_UsersGuide.pdf" is found. Of several matches the
        // smallest name wins, whatever order the folder is read in.
        if (wxMatchWild(PATTERN, name.Lower(), false) && (first.empty() || name < first)) first = name;
    }
    if (first.empty()) return "";
    return folder.EndsWith("/") ? folder + first : folder + "/" + first;
}

void UsersGuide::open(const wxString& lookedUp) {
    // The folder as the user would type it: "bin/../doc/" read as "doc/".
    const wxString folder =
        wxString::FromUTF8(std::filesystem::path(lookedUp.utf8_string()).lexically_normal().string());
    const wxString document = find(folder);
    if (document.empty()) {
        MessageBoxes::show(("The Ravol users guide has not been found here:\n" + folder).utf8_string(),
                           "Error!");
        return;
    }
    if (!launch(document)) reportUnopened(document);
}

bool UsersGuide::launch(const wxString& document) {
    std::error_code unreadable;
    // With the error code given, a path that cannot be examined yields false rather than an
    // exception.
    if (!std::filesystem::is_regular_file(document.utf8_string(), unreadable)) return false;
    const wchar_t* const argv[] = {L"xdg-open", document.wc_str(), nullptr};
    auto* opener = new Opener(document);
    // Zero means that nothing was started and OnTerminate will not come, so the opener is deleted
    // here; otherwise it deletes itself.
    if (wxExecute(argv, wxEXEC_ASYNC, opener) != 0) return true;
    delete opener;
    return false;
}

}  // namespace ravol
