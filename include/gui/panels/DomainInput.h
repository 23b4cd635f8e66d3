#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/DomainParams.h"

namespace ravol {

/// The "Domain" box of the Initialization tab: lags, size, location, rotation and elevation of
/// the simulation grid, and the flattening surface.
class DomainInput : public BasePanel, public PageRecord<DomainParams> {
public:
    explicit DomainInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
};

}  // namespace ravol
