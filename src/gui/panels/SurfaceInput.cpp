#include "gui/panels/SurfaceInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

SurfaceInput::SurfaceInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Surface");
}

void SurfaceInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Imported Topography:");
}

}  // namespace ravol
