#include "gui/panels/ErodibilityInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

ErodibilityInput::ErodibilityInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Erodibility");
}

}  // namespace ravol
