#include "gui/panels/NexusInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

NexusInput::NexusInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Non-Expert User");
}

}  // namespace ravol
