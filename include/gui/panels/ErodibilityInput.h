#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/ErodibilityParams.h"

namespace ravol {

/// The "Erodibility" box of the Channel tab: one erodibility coefficient everywhere, or an
/// erodibility map.
class ErodibilityInput : public BasePanel, public PageRecord<ErodibilityParams> {
public:
    explicit ErodibilityInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices leave in use.
    void updateEnabling() {}
    /// Shows the automatic coefficient again while its Auto toggle is down.
    void refreshAutoValue() {}
};

}  // namespace ravol
