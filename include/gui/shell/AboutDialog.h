#pragma once

#include "gui/shell/OkDialog.h"

namespace ravol {

/// "About this software": the makers' logos and names, the Ravol logo beside the program's title and
/// release date, the web site, the contact address and the libraries the program uses.
class AboutDialog : public OkDialog {
public:
    /// Built centred on the screen, not yet shown.
    explicit AboutDialog(wxWindow* parent);
};

}  // namespace ravol
