#pragma once

#include <wx/panel.h>

#include "gui/panels/PageRecord.h"
#include "gui/project/AggradationParams.h"

namespace ravol {

/// The "Aggradation" box of the Aggradation tab: how and how often the floodplain aggrades.
/// A plain panel named "Aggradation": it has no project and no automatic values.
class AggradationInput : public wxPanel, public PageRecord<AggradationParams> {
public:
    explicit AggradationInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices leave in use.
    void updateEnabling() {}
};

}  // namespace ravol
