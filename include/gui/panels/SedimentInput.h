#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Sediment Load" box of the Grain Size tab.
class SedimentInput : public BasePanel {
public:
    explicit SedimentInput(wxWindow* parent);
};

}  // namespace ravol
