#include "gui/panels/AvulsionInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

AvulsionInput::AvulsionInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Avulsion");
}

void AvulsionInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Avulsions:");
}

}  // namespace ravol
