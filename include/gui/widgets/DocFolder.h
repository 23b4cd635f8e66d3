#pragma once

#include <wx/string.h>

namespace ravol {

/// The "doc" folder beside the executable's folder, where the splash image, the logos, the icon
/// and the user's guide are looked up at run time.
class DocFolder {
public:
    /// The folder, ending with a separator: the executable's folder followed by "/../doc/".
    static wxString path();
    /// A file of the folder.
    static wxString file(const wxString& name);
    /// Tests put the folder elsewhere (an empty text restores the executable's).
    static void setPathForTests(const wxString& folder);

private:
    static wxString _override;
};

}  // namespace ravol
