/*
 * Locates documentation files in the doc folder next to the executable's own folder, unless
 * another folder has been set.
 */
#include "gui/widgets/DocFolder.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace ravol {

wxString DocFolder::_override;

wxString DocFolder::path() {
    if (!_override.empty()) return _override;
    const wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    return executable.GetPath(wxPATH_GET_VOLUME) + "/../doc/";
}

wxString DocFolder::file(const wxString& name) {
    return path() + name;
}

// The folder must end with a separator, because file() appends the name directly; an empty one
// restores the default.
void DocFolder::setPathForTests(const wxString& folder) {
    _override = folder;
}

}  // namespace ravol
