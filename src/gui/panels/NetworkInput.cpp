#include "gui/panels/NetworkInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

NetworkInput::NetworkInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Channel");
}

void NetworkInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Channel:");
}

}  // namespace ravol
