/*
 * Runs a page with four exclusive radio buttons and two rows of controls whose use depends on
 * them. Project data comes in through load and setParams and goes out through collect and
 * getParams. The chosen button, together with the kernel's system type, decides in updateEnabling
 * which rows are usable, and the same decision is passed on to two linked pages. Those pages may
 * be null, in which case the page works alone.
 */
#include "gui/panels/GrainsizeInput.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/MassBalanceInput.h"
#include "gui/panels/PageLayout.h"
#include "gui/panels/SedimentInput.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// Indexed by Choice in buildRows, so the order of the texts must follow the order of the
// enumerators.
constexpr std::array<const char*, 4> CHOICE_LABELS = {
    "None", "Rouse Profile (Vardel 2020)", "Proxy (Ulkan 2023 n.p.)", "Optimized (Pelstan 2024 n.p.)"};

// The field starts disabled; updateEnabling turns it on together with the rest of its row.
NumericControl* newClassField(const PageLayout& layout, int id, bool real) {
    NumericControl* field = layout.field({.real = real}, 0.0, id);
    field->Disable();
    return field;
}

/// A grain-size class typed as a real, truncated; 2147483647 when it has no integer counterpart.
int32_t classValue(const NumericControl* field) {
    // A typed 3.9 gives 3. When the conversion fails the marker is returned outright, so whatever
    // toInt32 may have left in value does not matter.
    int32_t value = NumericControl::UNSET_INT;
    if (!NumericCast::toInt32(field->getDouble(), value)) return NumericControl::UNSET_INT;
    return value;
}

// False while the kernel offers no parameters, so the page then goes by its radio buttons alone.
bool turbiditeOrLobe() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbiditeOrLobe();
}

void enable(const std::vector<wxWindow*>& windows, bool on) {
    for (wxWindow* window : windows) window->Enable(on);
}

}  // namespace

GrainsizeInput::GrainsizeInput(wxWindow* parent) : BasePanel(parent) {
    buildRows();
    // One handler serves the whole id range. It relies on buildRows numbering the buttons upwards
    // from ID_NONE in Choice order, with ID_OPTIMIZED as the last.
    Bind(wxEVT_RADIOBUTTON, &GrainsizeInput::onGrainSizeRadio, this, ID_NONE, ID_OPTIMIZED);
    // Must come after buildRows, because it reads the buttons and the two widget lists filled
    // there.
    updateEnabling();
}

void GrainsizeInput::buildRows() {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Grain Size");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column);
    const auto label = [box](const char* text) { return new wxStaticText(box, wxID_ANY, text); };
    const auto stacked = wxSizerFlags().Border(wxALL, BORDER);

    column->Add(label("Variable Grain Size in PB/LAPs:"), stacked);
    for (int choice = NONE; choice < CHOICE_COUNT; ++choice) {
        // wxRB_GROUP on the first button opens the group and the following buttons join it, which
        // is what makes the choices exclusive.
        _choices[choice] = new wxRadioButton(box, ID_NONE + choice, CHOICE_LABELS[choice], wxDefaultPosition,
                                             wxDefaultSize, choice == NONE ? wxRB_GROUP : 0);
        column->Add(_choices[choice], stacked);
    }

    _threshold = newClassField(layout, ID_THRESHOLD, true);
    _quickC0 = new wxCheckBox(box, ID_QUICK_C0, "Quick Initial Concentration (Dornet 2020)");
    _quickC0->Disable();
    _rouseWidgets = {label("Rouse Threshold:"), _threshold, _quickC0};
    layout.row(_rouseWidgets);

    _minClass = newClassField(layout, ID_MIN_CLASS, false);
    _maxClass = newClassField(layout, ID_MAX_CLASS, false);
    _alpha = newClassField(layout, ID_ALPHA, true);
    KeywordLimits::limit({{_threshold, kw::GR_THRESHOLD},
                          {_minClass, kw::GR_PB_OPTIM_MIN},
                          {_maxClass, kw::GR_PB_OPTIM_MAX},
                          {_alpha, kw::GR_PB_OPTIM_ALPHA}});
    _optimizedWidgets = {label("Optimized Bounds:"),
                         label("Min. Class:"),
                         _minClass,
                         label("Max. Class:"),
                         _maxClass,
                         label("Alpha Power Value:"),
                         _alpha};
    layout.row(_optimizedWidgets);
    SetSizer(column);
}

// Only stores the pointers; the linked pages take their state from this page at the next
// updateEnabling.
void GrainsizeInput::setLinkedPages(MassBalanceInput* massBalancePage, SedimentInput* sedimentPage) {
    _massBalancePage = massBalancePage;
    _sedimentPage = sedimentPage;
}

// The present rouseThreshold and optimAlpha are handed to valueOr as fallbacks, so params must
// already hold meaningful values on entry.
void GrainsizeInput::getParams(GrainsizeParams& params) const {
    params.quickC0 = _quickC0->GetValue();
    params.rouseThreshold = _threshold->valueOr(params.rouseThreshold);
    // The choice is spread over three flags: Rouse gives pb alone, Proxy gives pb and pbProxy,
    // Optimized gives pb and pbOptim, and None leaves all three false. setParams decodes the same
    // pattern.
    params.pb = selected(ROUSE) || selected(PROXY) || selected(OPTIMIZED);
    params.pbProxy = selected(PROXY);
    params.pbOptim = selected(OPTIMIZED);
    params.optimMinClass = classValue(_minClass);
    params.optimMaxClass = classValue(_maxClass);
    params.optimAlpha = _alpha->valueOr(params.optimAlpha);
}

// The buttons are exclusive: with several flags set, the last one set wins.
void GrainsizeInput::setParams(const GrainsizeParams& params) {
    _quickC0->SetValue(params.quickC0);
    _threshold->setValue(params.rouseThreshold);
    // pb decides first: when it is false, None is chosen whatever the other two flags say. Setting
    // a button from code raises no radio event, so the enabled state stays as it was until
    // updateEnabling runs.
    if (!params.pb) _choices[NONE]->SetValue(true);
    if (params.pb && !params.pbProxy && !params.pbOptim) _choices[ROUSE]->SetValue(true);
    if (params.pb && params.pbProxy) _choices[PROXY]->SetValue(true);
    if (params.pb && params.pbOptim) _choices[OPTIMIZED]->SetValue(true);
    _minClass->setValue(params.optimMinClass);
    _maxClass->setValue(params.optimMaxClass);
    _alpha->setValue(params.optimAlpha);
}

// Built from the live controls, so it shows edits that have not been collected yet.
void GrainsizeInput::summary(wxStaticText* label) const {
    label->SetLabel(PageLayout::summary(
        "Grain size Control:",
        {std::string("Initial Concentration Calculation (") + (_quickC0->GetValue() ? "quick" : "slow") + ")",
         "Rouse Threshold = " + _threshold->summaryText(),
         "Variable Grain Size in PB/LAPs: " + choiceSummary().utf8_string()}));
}

// The Rouse row and the sediment inputs are open for the Rouse choice, and also for a turbidite or
// lobe system under another choice. With None chosen in a lobe system, for example, the Rouse row,
// the sediment inputs and the mass balance page are all usable, while the optimized bounds are
// not.
void GrainsizeInput::updateEnabling() {
    const bool rouseInUse = selected(ROUSE) || turbiditeOrLobe();
    enable(_rouseWidgets, rouseInUse);
    enable(_optimizedWidgets, selected(OPTIMIZED));
    // Leaving None also clears the mass balance tick, and coming back to None does not restore it.
    if (_massBalancePage != nullptr) _massBalancePage->setAvailable(selected(NONE));
    if (_sedimentPage != nullptr) _sedimentPage->enableInputs(rouseInUse);
}

void GrainsizeInput::onGrainSizeRadio(wxCommandEvent&) {
    updateEnabling();
}

bool GrainsizeInput::selected(Choice choice) const {
    return _choices[choice]->GetValue();
}

wxString GrainsizeInput::choiceSummary() const {
    if (selected(NONE)) return "Deactivated";
    if (selected(ROUSE)) return "Activated";
    if (selected(PROXY)) return "Proxy";
    // Covers the state where no button is set, so the bounds are quoted only for a confirmed
    // Optimized choice.
    if (!selected(OPTIMIZED)) return "Unknown";
    return wxString::FromUTF8("Optimized [Min = " + _minClass->summaryText() + " / Max = " +
                              _maxClass->summaryText() + " / Alpha = " + _alpha->summaryText() + "]");
}

void GrainsizeInput::load(const ProjectGroups& groups) {
    setParams(groups.grainsize);
}

void GrainsizeInput::collect(ProjectGroups& groups) {
    getParams(groups.grainsize);
}

// The flag plays no part. Running the update again picks up a system type that has changed in the
// kernel since the last click.
void GrainsizeInput::enableWidgets(bool /*started*/) {
    updateEnabling();
}

}  // namespace ravol
