#include "gui/panels/GrainsizeInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

GrainsizeInput::GrainsizeInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Grain Size");
}

void GrainsizeInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Grain Size:");
}

}  // namespace ravol
