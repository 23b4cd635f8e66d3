#include "gui/panels/ZCutInput.h"

#include "gui/panels/PageRecord.h"
#include "gui/panels/PageTitle.h"

namespace ravol {

ZCutInput::ZCutInput(wxWindow* parent) : BasePanel(parent) {
    showPageTitle(this, "Graphical ZCut");
}

void ZCutInput::summary(wxStaticText* label) const {
    showSummaryHeading(label, "Graphical ZCut option:");
}

}  // namespace ravol
