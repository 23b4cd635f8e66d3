#include "gui/panels/EquilibriumProfileInput.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <string>

#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/NumericControl.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/project/ProjectGroups.h"
#include "gui/shell/KernelAccess.h"
#include "gui/shell/WindowLayout.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// The row labels and the note share this width.
constexpr int PROFILE_LABEL_WIDTH = 180;
constexpr int PROFILE_FIELD_WIDTH = 100;
constexpr int PERIODIC_CHANGES = 1;
constexpr int POISSON_CHANGES = 2;
const char* const FLATTENING_NOTE = "Flattening surface used";

wxStaticText* label(wxWindow* parent, const wxString& text, wxWindowID id = wxID_ANY) {
    return new wxStaticText(parent, id, text, wxDefaultPosition, wxSize(PROFILE_LABEL_WIDTH, -1));
}

void addProfileRow(wxSizer* column, std::initializer_list<wxWindow*> windows) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows) row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, BORDER);
    column->Add(row);
}

}  // namespace

EquilibriumProfileInput::EquilibriumProfileInput(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Equilibrium Profile");
    wxStaticBox* box = column->GetStaticBox();
    _elevation =
        new NumericControl(box, ID_ELEVATION, 0.0, wxDefaultPosition, wxSize(PROFILE_FIELD_WIDTH, -1));
    _elevation->setReal(true);
    _elevation->setExponent(true);
    _note = label(box, "", ID_NOTE);
    _changes = new TimeProcessInput(box, ID_CHANGES);
    // The base level may fall as well as rise.
    _variation = new DistributionGeneratorInput(box, ID_VARIATION);
    addProfileRow(column, {label(box, "Elevation (m):"), _elevation, _note});
    addProfileRow(column, {label(box, "Changes:"), _changes});
    addProfileRow(column, {label(box, "Variation (m):"), _variation});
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
    std::string text =
        "Equilibrium Profile: \n      Elevation = " + NumberText::general(_elevation->getDouble()) +
        "m\n      Changes =  " + _changes->summaryText();
    TimeProcessParams changes;
    _changes->getParams(changes);
    if (changes.kind == PERIODIC_CHANGES || changes.kind == POISSON_CHANGES)
        text += "\n      Variation = " + _variation->summaryText();
    label->SetLabel(wxString::FromUTF8(text));
}

void EquilibriumProfileInput::refreshElevation() {
    if (const iSimulator* simulator = KernelAccess::simulator())
        _elevation->setValue(simulator->getEquilibriumProfileElevation());
}

void EquilibriumProfileInput::setFlattening(bool used) {
    for (wxWindow* input : std::initializer_list<wxWindow*>{_elevation, _changes, _variation})
        input->Enable(!used);
    _note->SetLabel(used ? FLATTENING_NOTE : "");
    if (!used) return;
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
