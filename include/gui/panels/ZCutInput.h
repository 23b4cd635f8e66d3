#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Graphical ZCut" box of the Topography tab: the elevation cut that the graphic views
/// apply; the views read it, the kernel never does.
class ZCutInput : public BasePanel {
public:
    explicit ZCutInput(wxWindow* parent);
};

}  // namespace ravol
