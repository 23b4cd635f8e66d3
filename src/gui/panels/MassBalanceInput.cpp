#include "gui/panels/MassBalanceInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

MassBalanceInput::MassBalanceInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Mass Balance (experimental)");
}

}  // namespace ravol
