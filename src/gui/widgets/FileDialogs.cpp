/*
 * Shows the modal dialogs that pick files or a folder and returns the chosen paths, empty when the
 * user cancels. The public calls pack their arguments into a FileDialogRequest and pass it to ask,
 * which gives it to the installed answerer if there is one and to the wxWidgets dialog otherwise.
 * The answerer is shared by the whole program, so installing one changes the later calls from
 * every window.
 */
#include "gui/widgets/FileDialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <utility>

namespace ravol {
namespace {

using Kind = FileDialogRequest::Kind;

// Built at the first call, so it can be used before other globals are ready; it holds no callable
// until install sets one.
FileDialogAnswerer& answerer() {
    static FileDialogAnswerer installed;
    return installed;
}

/// The toolkit's style of each kind; none has wxFD_CHANGE_DIR.
long fileStyle(Kind kind) {
    switch (kind) {
        case Kind::OPEN_FILES:
            return wxFD_OPEN | wxFD_MULTIPLE;
        case Kind::SAVE_FILE:
            return wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        default:
            return wxFD_OPEN;
    }
}

}  // namespace

// An empty answerer brings the toolkit dialogs back, since ask tests it at each call.
void FileDialogs::install(FileDialogAnswerer answerer_) {
    answerer() = std::move(answerer_);
}

wxString FileDialogs::openFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                               const wxString& name) {
    return single(ask(parent, {Kind::OPEN_FILE, title, wildcard, "", name}));
}

wxArrayString FileDialogs::openFiles(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                     const wxString& name) {
    return ask(parent, {Kind::OPEN_FILES, title, wildcard, "", name});
}

wxString FileDialogs::saveFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                               const wxString& name) {
    return single(ask(parent, {Kind::SAVE_FILE, title, wildcard, "", name}));
}

wxString FileDialogs::chooseFolder(wxWindow* parent, const wxString& title, const wxString& folder) {
    return single(ask(parent, {Kind::FOLDER, title, "", folder, ""}));
}

wxArrayString FileDialogs::ask(wxWindow* parent, const FileDialogRequest& request) {
    const FileDialogAnswerer& installed = answerer();
    return installed ? installed(request) : showToolkitDialog(parent, request);
}

wxArrayString FileDialogs::showToolkitDialog(wxWindow* parent, const FileDialogRequest& request) {
    wxArrayString paths;
    // A folder has its own dialog class and must return here: fileStyle would give it the style of
    // opening one file.
    if (request.kind == Kind::FOLDER) {
        wxDirDialog dialog(parent, request.title, request.folder, wxDD_DEFAULT_STYLE);
        if (dialog.ShowModal() == wxID_OK) paths.Add(dialog.GetPath());
        return paths;
    }
    wxFileDialog dialog(parent, request.title, request.folder, request.name, request.wildcard,
                        fileStyle(request.kind));
    if (dialog.ShowModal() != wxID_OK) return paths;
    if (request.kind == Kind::OPEN_FILES) {
        dialog.GetPaths(paths);
    } else {
        paths.Add(dialog.GetPath());
    }
    return paths;
}

// Turns the empty list of a cancelled dialog into an empty string, so callers must test for that
// before using the path.
wxString FileDialogs::single(const wxArrayString& paths) {
    return paths.empty() ? wxString() : paths[0];
}

}  // namespace ravol
