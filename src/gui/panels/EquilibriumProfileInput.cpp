/*
 * Edits the equilibrium profile settings: an initial elevation, a time process for the changes and
 * a distribution for their variation. The two nested inputs read and write their own part of
 * EquilibriumProfileParams, while load and collect move the whole set between the project groups
 * and the controls. setFlattening locks the inputs and writes a note beside the elevation. That
 * note is also the record of the state, since flatteningUsed tests its text.
 */
#include "gui/panels/EquilibriumProfileInput.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/project/KeywordField.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// The row labels and the note share this width.
constexpr int PROFILE_LABEL_WIDTH = 180;
constexpr int PROFILE_FIELD_WIDTH = 100;
// This and the next constant are the values of TimeProcessParams::kind for which summary lists the
// variation.
constexpr int PERIODIC_CHANGES = 1;
constexpr int POISSON_CHANGES = 2;
const char* const FLATTENING_NOTE = "Flattening surface used";

}  // namespace

EquilibriumProfileInput::EquilibriumProfileInput(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Equilibrium Profile");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column, PageLayout::Rows::COMPACT, PROFILE_LABEL_WIDTH);
    _elevation = layout.field(SIGNED_REAL, 0.0, ID_ELEVATION, PROFILE_FIELD_WIDTH);
    KeywordLimits::limit(_elevation, kw::AG_EP_INIT_ELEV);
    // An empty note means that flattening is off, so the panel starts with its inputs editable.
    _note = layout.label("", ID_NOTE);
    _changes = new TimeProcessInput(box, ID_CHANGES);
    // The member pointer selects the keywords that belong to the changes of this group, because
    // TimeProcessInput itself is not tied to one parameter set.
    _changes->setKeywords(keywordsOf<TimeProcessKeywords>(EquilibriumProfileParams::keywordFields(),
                                                          &EquilibriumProfileParams::changes));
    // The base level may fall as well as rise.
    _variation = new DistributionGeneratorInput(box, ID_VARIATION);
    _variation->setKeywords(keywordsOf<DistributionKeywords>(EquilibriumProfileParams::keywordFields(),
                                                             &EquilibriumProfileParams::variation));
    layout.row("Elevation (m):", {_elevation, _note});
    layout.row("Changes:", {_changes});
    layout.row("Variation (m):", {_variation});
    SetSizer(column);
}

void EquilibriumProfileInput::getParams(EquilibriumProfileParams& params) const {
    params.initialElevation = _elevation->getDouble();
    _changes->getParams(params.changes);
    _variation->getParams(params.variation);
}

void EquilibriumProfileInput::setParams(const EquilibriumProfileParams& params) {
    _elevation->setValue(params.initialElevation);
    _changes->setParams(params.changes);
    _variation->setParams(params.variation);
}

void EquilibriumProfileInput::summary(wxStaticText* label) const {
    std::vector<std::string> lines = {"Elevation = " + _elevation->summaryText("m"),
                                      "Changes =  " + _changes->summaryText()};
    // The kind is read from the control, not from stored parameters, so the summary follows what
    // is on screen. With any other kind the variation line is left out.
    TimeProcessParams changes;
    _changes->getParams(changes);
    if (changes.kind == PERIODIC_CHANGES || changes.kind == POISSON_CHANGES)
        lines.push_back("Variation = " + _variation->summaryText());
    label->SetLabel(PageLayout::summary("Equilibrium Profile: ", lines));
}

void EquilibriumProfileInput::refreshElevation() {
    // Without a simulator the field keeps its current value.
    if (const iSimulator* simulator = KernelAccess::simulator())
        _elevation->setValue(simulator->getEquilibriumProfileElevation());
}

void EquilibriumProfileInput::setFlattening(bool used) {
    // The list type is spelled out because the three pointers have different classes and share
    // just the wxWindow base.
    for (wxWindow* input : std::initializer_list<wxWindow*>{_elevation, _changes, _variation})
        input->Enable(!used);
    // This text is what flatteningUsed tests, so FLATTENING_NOTE must not become empty.
    _note->SetLabel(used ? FLATTENING_NOTE : "");
    // Switching flattening off unlocks the inputs but does not bring back the values they held
    // before it was switched on.
    if (!used) return;
    // While locked, the elevation shows the kernel's own parameter. If there are no kernel
    // parameters, the value already in the field stays.
    if (const iParameters* parameters = KernelAccess::parameters())
        _elevation->setValue(parameters->getDouble(kw::AG_EP_INIT_ELEV));
    _changes->setParams(TimeProcessParams{0, 100, 100});
}

bool EquilibriumProfileInput::flatteningUsed() const {
    return !_note->GetLabel().empty();
}

void EquilibriumProfileInput::load(const ProjectGroups& groups) {
    setParams(groups.equilibriumProfile);
}

void EquilibriumProfileInput::collect(ProjectGroups& groups) {
    getParams(groups.equilibriumProfile);
}

}  // namespace ravol
