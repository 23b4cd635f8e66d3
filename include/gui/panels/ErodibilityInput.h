#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Erodibility" box of the Channel tab: one erodibility coefficient everywhere, or an
/// erodibility map.
class ErodibilityInput : public BasePanel {
public:
    explicit ErodibilityInput(wxWindow* parent);
};

}  // namespace ravol
