#include "gui/panels/SimuParamInput.h"

#include "gui/panels/PageTitle.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

SimuParamInput::SimuParamInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Simulation");
}

void SimuParamInput::refreshSeed() {
    if (const iParameters* parameters = KernelAccess::parameters())
        _record.seed = parameters->getInt(kw::SIM_SEED);
}

}  // namespace ravol
