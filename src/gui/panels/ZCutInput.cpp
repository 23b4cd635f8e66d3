#include "gui/panels/ZCutInput.h"

#include "gui/panels/PageTitle.h"

namespace ravol {

ZCutInput::ZCutInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Graphical ZCut");
}

}  // namespace ravol
