#include "gui/panels/SedimentInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

SedimentInput::SedimentInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Sediment Load");
}

}  // namespace ravol
