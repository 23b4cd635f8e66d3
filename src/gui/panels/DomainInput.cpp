#include "gui/panels/DomainInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

DomainInput::DomainInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Domain");
}

void DomainInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Domain:");
}

}  // namespace ravol
