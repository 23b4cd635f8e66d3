#include "gui/panels/AggradationInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

AggradationInput::AggradationInput(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Aggradation") {
    showPageTitle(this, "Aggradation");
}

void AggradationInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Aggradation:");
}

}  // namespace ravol
