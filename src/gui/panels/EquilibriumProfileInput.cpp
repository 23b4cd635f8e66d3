#include "gui/panels/EquilibriumProfileInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

EquilibriumProfileInput::EquilibriumProfileInput(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Equilibrium Profile") {
    showPageTitle(this, "Equilibrium Profile");
}

}  // namespace ravol
