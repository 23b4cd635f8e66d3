#pragma once

#include "gui/shell/OkDialog.h"

namespace ravol {

/// "How to Cite RAVOL?": the splash image above the reference to quote, which the user can select
/// and copy.
class HowToCiteDialog : public OkDialog {
public:
    /// Built centred on the screen, not yet shown.
    explicit HowToCiteDialog(wxWindow* parent);
};

}  // namespace ravol
