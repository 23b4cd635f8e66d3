#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Grain Size" box of the Grain Size tab: fixed or variable grain sizes.
class GrainsizeInput : public BasePanel {
public:
    explicit GrainsizeInput(wxWindow* parent);
};

}  // namespace ravol
