#pragma once

#include "gui/panels/BasePanel.h"

class wxStaticText;

namespace ravol {

/// The "Graphical ZCut" box of the Topography tab: the elevation cut that the graphic views
/// apply; the views read it, the kernel never does.
class ZCutInput : public BasePanel {
public:
    explicit ZCutInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
};

}  // namespace ravol
