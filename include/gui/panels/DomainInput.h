#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Domain" box of the Initialization tab: lags, size, location, rotation and elevation of
/// the simulation grid, and the flattening surface.
class DomainInput : public BasePanel {
public:
    explicit DomainInput(wxWindow* parent);
};

}  // namespace ravol
