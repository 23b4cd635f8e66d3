#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/SedimentParams.h"

namespace ravol {

/// The "Sediment Load" box of the Grain Size tab.
class SedimentInput : public BasePanel, public PageRecord<SedimentParams> {
public:
    explicit SedimentInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
};

}  // namespace ravol
