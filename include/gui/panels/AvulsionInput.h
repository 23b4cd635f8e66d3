#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/AvulsionParams.h"

namespace ravol {

/// The "Avulsion" box of the Avulsions tab: local and regional avulsions.
class AvulsionInput : public BasePanel, public PageRecord<AvulsionParams> {
public:
    explicit AvulsionInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices leave in use.
    void updateEnabling() {}
};

}  // namespace ravol
