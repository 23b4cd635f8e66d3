#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/GrainsizeParams.h"

namespace ravol {

/// The "Grain Size" box of the Grain Size tab: fixed or variable grain sizes.
class GrainsizeInput : public BasePanel, public PageRecord<GrainsizeParams> {
public:
    explicit GrainsizeInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices leave in use.
    void updateEnabling() {}
};

}  // namespace ravol
