#include "gui/panels/MassBalanceInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

MassBalanceInput::MassBalanceInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Mass Balance (experimental)");
}

void MassBalanceInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Mass Balance:");
}

}  // namespace ravol
