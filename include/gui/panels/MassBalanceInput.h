#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/MassBalanceParams.h"

namespace ravol {

/// The "Mass Balance (experimental)" box of the Grain Size tab: the sediment mass balance on
/// or off and its coefficient.
class MassBalanceInput : public BasePanel, public PageRecord<MassBalanceParams> {
public:
    explicit MassBalanceInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
};

}  // namespace ravol
