#include "gui/panels/EquilibriumProfileInput.h"

#include "gui/panels/PageTitle.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

EquilibriumProfileInput::EquilibriumProfileInput(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Equilibrium Profile") {
    showPageTitle(this, "Equilibrium Profile");
}

void EquilibriumProfileInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Equilibrium Profile:");
}

void EquilibriumProfileInput::refreshElevation() {
    if (const iParameters* parameters = KernelAccess::parameters())
        _record.initialElevation = parameters->getDouble(kw::AG_EP_INIT_ELEV);
}

}  // namespace ravol
