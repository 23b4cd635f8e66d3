#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Mass Balance (experimental)" box of the Grain Size tab: the sediment mass balance on
/// or off and its coefficient.
class MassBalanceInput : public BasePanel {
public:
    explicit MassBalanceInput(wxWindow* parent);
};

}  // namespace ravol
