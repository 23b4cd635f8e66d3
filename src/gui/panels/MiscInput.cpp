#include "gui/panels/MiscInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

MiscInput::MiscInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Miscellaneous");
}

}  // namespace ravol
