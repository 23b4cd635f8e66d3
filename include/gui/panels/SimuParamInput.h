#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Simulation" box of the Seed tab: the random seed.
class SimuParamInput : public BasePanel {
public:
    explicit SimuParamInput(wxWindow* parent);
};

}  // namespace ravol
