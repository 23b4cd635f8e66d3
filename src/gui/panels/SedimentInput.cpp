#include "gui/panels/SedimentInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

SedimentInput::SedimentInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Sediment Load");
}

void SedimentInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Sediment Load:");
}

}  // namespace ravol
