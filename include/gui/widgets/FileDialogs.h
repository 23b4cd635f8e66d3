#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

namespace ravol {

/// One file or folder dialog as a command asks for it.
struct FileDialogRequest {
    enum class Kind { OPEN_FILE, OPEN_FILES, SAVE_FILE, FOLDER };
    Kind kind = Kind::OPEN_FILE;
    wxString title;
    /// The file filter of the file dialogs, "*" for every file.
    wxString wildcard = "*";
    /// The folder the dialog starts in; empty for the toolkit's choice.
    wxString folder;
    /// The proposed file name of the file dialogs.
    wxString name;
};

/// Answers a dialog with the chosen paths; none stands for Cancel.
using FileDialogAnswerer = std::function<wxArrayString(const FileDialogRequest&)>;

/// The single place that opens the file and folder dialogs of the window. None of them changes the
/// working folder, against which the project names its journals. Tests install an answerer that
/// chooses the paths instead of a user.
class FileDialogs {
public:
    /// Replaces the toolkit's dialogs by an answerer; an empty one restores them.
    static void install(FileDialogAnswerer answerer);

    /// Each answers the chosen path, or an empty text (no path) when the dialog was cancelled.
    static wxString openFile(wxWindow* parent, const wxString& title, const wxString& wildcard = "*",
                             const wxString& name = "");
    static wxArrayString openFiles(wxWindow* parent, const wxString& title, const wxString& wildcard = "*",
                                   const wxString& name = "");
    /// Asks before an existing file is overwritten.
    static wxString saveFile(wxWindow* parent, const wxString& title, const wxString& wildcard = "*",
                             const wxString& name = "");
    static wxString chooseFolder(wxWindow* parent, const wxString& title, const wxString& folder = "");

private:
    static wxArrayString ask(wxWindow* parent, const FileDialogRequest& request);
    static wxArrayString showToolkitDialog(wxWindow* parent, const FileDialogRequest& request);
    static wxString single(const wxArrayString& paths);
};

}  // namespace ravol
