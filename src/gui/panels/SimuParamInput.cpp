#include "gui/panels/SimuParamInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

SimuParamInput::SimuParamInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Simulation");
}

}  // namespace ravol
