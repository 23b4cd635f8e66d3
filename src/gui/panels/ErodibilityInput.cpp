#include "gui/panels/ErodibilityInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

ErodibilityInput::ErodibilityInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Erodibility");
}

void ErodibilityInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Erodibility:");
}

}  // namespace ravol
