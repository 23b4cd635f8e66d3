#pragma once

#include <wx/string.h>

namespace ravol {

/// The user's guide: the first entry of a folder whose name matches "ravol*usersguide*.pdf",
/// opened with the desktop's default application. Every failure is told in an "Error!" box.
class UsersGuide {
public:
    /// The path of the first matching entry in name order (files, folders and hidden entries
    /// alike, letters of either case), or an empty text when none matches.
    static wxString find(const wxString& folder);

    /// Opens the guide of the folder, which the messages name without "." or ".." steps. The working
    /// folder stays as it is.
    static void open(const wxString& folder);

private:
    /// Starts the desktop's opener on a regular file through an argument vector, never a shell;
    /// false when the file is not regular or the opener cannot start. An opener that fails later
    /// says so through the same box.
    static bool launch(const wxString& document);
};

}  // namespace ravol
