#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/SurfaceParams.h"

namespace ravol {

/// The "Surface" box of the Topography tab: the imported initial topography and the other
/// surfaces that shape the run.
class SurfaceInput : public BasePanel, public PageRecord<SurfaceParams> {
public:
    explicit SurfaceInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices leave in use.
    void updateEnabling() {}
};

}  // namespace ravol
