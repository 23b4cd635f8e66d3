/*
 * Runs a small page on which one check box governs one coefficient field. Values come in through
 * load and setParams and go out through getParams and collect, while enableCoefficient keeps the
 * field and its label in step with the box. Another page can withdraw the whole option through
 * setAvailable.
 */
#include "gui/panels/MassBalanceInput.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

MassBalanceInput::MassBalanceInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Mass Balance (experimental)");
    const PageLayout layout(column->GetStaticBox(), column);
    _activate = new wxCheckBox(layout.box(), ID_ACTIVATE, "Activate Mass Balance");
    _coefficientLabel = layout.label("Intensity coefficient:");
    _coefficient = layout.field({}, 0.0, ID_COEFFICIENT);
    KeywordLimits::limit(_coefficient, kw::MASS_BAL_COEF);
    _coefficient->Disable();
    column->Add(_activate, 0, wxALL, BORDER);
    layout.row({_coefficientLabel, _coefficient});
    SetSizer(column);
    _activate->Bind(wxEVT_CHECKBOX, &MassBalanceInput::onActivate, this);
}

void MassBalanceInput::getParams(MassBalanceParams& params) const {
    params.active = _activate->GetValue();
    // Read even when the box is clear, so the coefficient outlives switching the option off. The
    // value already in params is the fallback.
    params.coefficient = _coefficient->valueOr(params.coefficient);
}

void MassBalanceInput::setParams(const MassBalanceParams& params) {
    _activate->SetValue(params.active);
    _coefficient->setValue(params.coefficient);
    // SetValue on a check box raises no event, so onActivate does not run and the refresh has to
    // be made here.
    enableCoefficient();
}

void MassBalanceInput::summary(wxStaticText* label) const {
    const std::string state =
        _activate->GetValue() ? "Activated : " + _coefficient->summaryText() : std::string("Deactivated");
    label->SetLabel(PageLayout::summary("MassBalance:", {state}));
}

// Withdrawing the option also clears its tick. Making it available again only unlocks the box, so
// the user has to tick it anew.
void MassBalanceInput::setAvailable(bool available) {
    _activate->Enable(available);
    if (available) return;
    _activate->SetValue(false);
    enableCoefficient();
}

void MassBalanceInput::onActivate(wxCommandEvent&) {
    enableCoefficient();
}

void MassBalanceInput::enableCoefficient() {
    const bool active = _activate->GetValue();
    _coefficientLabel->Enable(active);
    _coefficient->Enable(active);
}

void MassBalanceInput::load(const ProjectGroups& groups) {
    setParams(groups.massBalance);
}

void MassBalanceInput::collect(ProjectGroups& groups) {
    getParams(groups.massBalance);
}

}  // namespace ravol
