#include "gui/panels/WellsInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

WellsInput::WellsInput(wxWindow* parent, FaciesColorMap& faciesColors)
    : BasePanel(parent), _facies_colors(faciesColors) {
    showPageTitle(this, "Wells");
}

void WellsInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Wells:");
}

}  // namespace ravol
