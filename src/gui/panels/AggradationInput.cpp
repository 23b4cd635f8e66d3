/*
 * Shows the aggradation settings as a page and carries them between its controls and
 * AggradationParams. What is offered and enabled depends on the type, held in _type, and on the
 * kind of system, which is asked from the kernel each time instead of being stored. Loading goes
 * through setParams, which refills both choice lists before the enabling is worked out; collecting
 * goes through getParams. The type and the filling facies are read from members and not from the
 * lists, because a list may be unable to show the value held.
 */
#include "gui/panels/AggradationInput.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <array>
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
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/AggradationMode.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// The modes as plain integers, to compare with _type and to serve as positions in the tables and
// in the type choice. A change of the enumeration's values must therefore be matched by the order
// of the tables.
constexpr int32_t NONE = static_cast<int32_t>(AggradationMode::NONE);
constexpr int32_t DRAPING = static_cast<int32_t>(AggradationMode::DRAPING);
constexpr int32_t OVERBANK = static_cast<int32_t>(AggradationMode::OVERBANK);
constexpr int32_t GHOST = static_cast<int32_t>(AggradationMode::GHOST);
constexpr int32_t INCISION = static_cast<int32_t>(AggradationMode::INCISION);
/// The choice entries and summary headings, indexed by type; the last two only beyond fluvial systems.
constexpr std::array<const char*, 5> TYPE_NAMES = {"None", "Draping", "Overbank Flow", "Ghost Migration",
                                                   "Erosive"};
constexpr std::array<const char*, 5> HEADINGS = {"No aggradation",
                                                 "Draping: ", "Overbank: ", "Ghost Migration: ", "Erosion: "};
// How many entries, counted from the start of TYPE_NAMES, are offered outside turbidite and lobe
// systems: None, Draping and Overbank Flow.
constexpr size_t FLUVIAL_TYPES = 3;

// Without a kernel the page offers what a fresh store, fluvial, would.
bool fluvial() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters == nullptr || parameters->isFluvial();
}

bool systemIsTurbiditeOrLobe() {
    const iParameters* parameters = KernelAccess::parameters();
    // Without a kernel the answer is false, which agrees with fluvial answering true.
    return parameters != nullptr && parameters->isTurbiditeOrLobe();
}

bool turbidite() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbidite();
}

}  // namespace

AggradationInput::AggradationInput(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Aggradation") {
    // The rows come first because the steps after them use the controls made there.
    buildRows();
    fillTypeChoice();
    fillFillingFaciesChoice();
    updateEnabling();
    _typeChoice->Bind(wxEVT_CHOICE, &AggradationInput::onTypeChoice, this);
    _faciesChoice->Bind(wxEVT_CHOICE, &AggradationInput::onFillingFaciesChoice, this);
}

void AggradationInput::buildRows() {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Aggradation");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column);
    _typeChoice = new wxChoice(box, ID_TYPE);
    layout.row("Aggradation Type:", {_typeChoice});
    _occurrence = new TimeProcessInput(box);
    // The process input serves several pages, so it is told which keywords belong to its values;
    // they are found through the member that it edits.
    _occurrence->setKeywords(
        keywordsOf<TimeProcessKeywords>(AggradationParams::keywordFields(), &AggradationParams::occurrence));
    layout.row("Occurrence:", {_occurrence});
    _thickness = new DistributionGeneratorInput(box);
    _thickness->setPositive(true);
    _thickness->setKeywords(
        keywordsOf<DistributionKeywords>(AggradationParams::keywordFields(), &AggradationParams::thickness));
    layout.row("Thickness (m):", {_thickness});
    _wetlandField = layout.field(POSITIVE_REAL);
    // The row itself is kept, like the turbidite one below, so that updateEnabling can show or
    // hide its label and field together.
    _wetlandRow = layout.row("Wetland Proportion (%):", {_wetlandField});
    _intensityField = layout.field(POSITIVE_REAL);
    layout.row("Draping/Pelagic Intensity\n(m/10000 it):", {_intensityField});
    _faciesChoice = new wxChoice(box, ID_FILLING_FACIES);
    layout.row("Filling Facies : ", {_faciesChoice});
    _decreaseField = layout.field(POSITIVE_REAL);
    _randomizedBox = new wxCheckBox(box, wxID_ANY, "Randomized");
    layout.row("Thickness Exponential\nDecrease (m):", {_decreaseField, _randomizedBox});
    _leveeWidthField = layout.field(POSITIVE_REAL);
    layout.row("Levee width\n(Multiple of Channel Width):", {_leveeWidthField});
    _turbiditeField = layout.field(POSITIVE_REAL, 1.0);
    _turbiditeRow = layout.row("Turbidite Aggradation\nHeight Coefficient:", {_turbiditeField});
    KeywordLimits::limit({{_wetlandField, kw::AG_OB_PEAT},
                          {_intensityField, kw::AG_OB_PEL_DRAP_INT},
                          {_decreaseField, kw::AG_EXP_DEC_THICK},
                          {_leveeWidthField, kw::AG_LV_WIDTH},
                          {_turbiditeField, kw::AG_TURB_HEIGHT_COEF}});
    SetSizer(column);
}

void AggradationInput::getParams(AggradationParams& params) const {
    // The type comes from the member because the choice shows None for a type that the system does
    // not offer.
    params.type = _type;
    _occurrence->getParams(params.occurrence);
    _thickness->getParams(params.thickness);
    // Outside fluvial systems the proportion in params is left as it was, as setParams does not
    // show it there either. For the other numbers, the value already in params is handed over as
    // the fallback.
    if (fluvial()) params.peatlandProportion = _wetlandField->valueOr(params.peatlandProportion);
    params.drapingIntensity = _intensityField->valueOr(params.drapingIntensity);
    params.thicknessDecrease = _decreaseField->valueOr(params.thicknessDecrease);
    params.leveeWidth = _leveeWidthField->valueOr(params.leveeWidth);
    params.turbiditeHeightCoef = _turbiditeField->valueOr(params.turbiditeHeightCoef);
    params.drapingFacies = _faciesCode;
    params.randomizeLambda = _randomizedBox->GetValue();
}

void AggradationInput::setParams(const AggradationParams& params) {
    // The type and, further down, the facies code must be set before the lists are refilled, since
    // the fills pick their selection from these members.
    _type = params.type;
    _occurrence->setParams(params.occurrence);
    _thickness->setParams(params.thickness);
    if (fluvial()) _wetlandField->setValue(params.peatlandProportion);
    _intensityField->setValue(params.drapingIntensity);
    _faciesCode = params.drapingFacies;
    _decreaseField->setValue(params.thicknessDecrease);
    _leveeWidthField->setValue(params.leveeWidth);
    _randomizedBox->SetValue(params.randomizeLambda);
    _turbiditeField->setValue(params.turbiditeHeightCoef);
    // The lists are rebuilt and not merely reselected: the kind of system decides how many types
    // there are and what the facies entry is called.
    fillTypeChoice();
    fillFillingFaciesChoice();
    updateEnabling();
}

// A type outside the table is summarised as no aggradation, without the event lines.
void AggradationInput::summary(wxStaticText* label) const {
    // The upper bound also protects the table lookup at the end: a type of 7 is not below 5, so
    // the heading for NONE is taken.
    const bool known = _type > NONE && _type < static_cast<int32_t>(HEADINGS.size());
    std::vector<std::string> lines;
    if (known) {
        lines.push_back("Occurence = " + _occurrence->summaryText());
        // The occurrence is read into a scratch copy just to learn its kind; with kind 0 the
        // thickness line is left out.
        TimeProcessParams occurrence;
        _occurrence->getParams(occurrence);
        if (occurrence.kind != 0) lines.push_back("Thickness = " + _thickness->summaryText());
    }
    lines.push_back("Extension = " + _decreaseField->summaryText("m"));
    const bool isFluvial = fluvial();
    if (isFluvial) lines.push_back("Wetland = " + _wetlandField->summaryText("%"));
    // The same field is named after draping in fluvial systems and after pelagic deposits in the
    // others.
    lines.push_back((isFluvial ? "Draping Intensity = " : "Pelagic Intensity = ") +
                    _intensityField->summaryText("m/10000it"));
    label->SetLabel(
        PageLayout::summary(std::string("Aggradation: ") + HEADINGS.at(known ? _type : NONE), lines));
}

void AggradationInput::updateEnabling() {
    const bool isFluvial = fluvial();
    const bool events = _type != NONE;
    const bool flows = _type == OVERBANK || _type == INCISION;
    // These cases switch off the exponential decrease, its randomizing and the levee width. With
    // no aggradation the system decides: the three are disabled when it is fluvial and stay open
    // when it is not.
    const bool drapes = _type == DRAPING || _type == GHOST || (_type == NONE && isFluvial);
    _occurrence->Enable(events);
    _thickness->Enable(events);
    _decreaseField->Enable(!drapes);
    _randomizedBox->Enable(!drapes);
    _leveeWidthField->Enable(!drapes);
    // The filling facies can be chosen for draping alone, though getParams returns the code held
    // whatever the type.
    _faciesChoice->Enable(_type == DRAPING);
    // This asks for a turbidite system proper; in a lobe system the row can be visible while its
    // field stays disabled.
    _turbiditeField->Enable(flows && turbidite());
    _wetlandField->Enable(flows);
    _intensityField->Enable(flows);
    // For the other types both fields are already disabled above, and the rows keep the visibility
    // they had, so the page does not jump while the user goes through the types.
    if (!flows) return;
    // Wetland and turbidite rows stand in for each other. The last argument makes the search
    // recursive, as the rows lie in the sizer nested below the panel's own.
    GetSizer()->Show(_wetlandRow, isFluvial, true);
    GetSizer()->Show(_turbiditeRow, !isFluvial, true);
    // Showing or hiding a sizer item does not move its neighbours; the new layout closes the gap.
    Layout();
}

void AggradationInput::fillTypeChoice() {
    _typeChoice->Clear();
    const size_t offered = systemIsTurbiditeOrLobe() ? TYPE_NAMES.size() : FLUVIAL_TYPES;
    for (size_t type = 0; type < offered; ++type) _typeChoice->Append(TYPE_NAMES.at(type));
    // Type 3 in a fluvial system is not below the 3 entries offered, so None is selected. _type
    // itself stays 3, and both getParams and the enabling go on using it.
    const bool shown = _type >= 0 && static_cast<size_t>(_type) < offered;
    _typeChoice->SetSelection(shown ? _type : NONE);
}

void AggradationInput::fillFillingFaciesChoice() {
    _faciesChoice->Clear();
    // The codes run parallel to the entries of the list: clear and append both together, or
    // onFillingFaciesChoice would look up the wrong code.
    _faciesCodes.clear();
    _faciesChoice->Append("Undefined");
    _faciesCodes.push_back(toCode(FaciesCode::UNDEFINED));
    const bool pelagic = systemIsTurbiditeOrLobe();
    _faciesChoice->Append(pelagic ? "Pelagic" : "Draping");
    _faciesCodes.push_back(toCode(pelagic ? FaciesCode::PELAGIC : FaciesCode::DRAPING));
    // A held code that is not the second entry's shows as Undefined, and _faciesCode is not
    // changed by that.
    _faciesChoice->SetSelection(_faciesCodes.at(1) == _faciesCode ? 1 : 0);
}

void AggradationInput::onTypeChoice(wxCommandEvent& event) {
    // The position in the list is the type itself, as the entries are appended in type order.
    _type = event.GetSelection();
    updateEnabling();
}

void AggradationInput::onFillingFaciesChoice(wxCommandEvent& event) {
    const int entry = event.GetSelection();
    // The selection is -1 when nothing is selected, hence the test before the lookup.
    if (entry >= 0 && static_cast<size_t>(entry) < _faciesCodes.size()) _faciesCode = _faciesCodes.at(entry);
}

void AggradationInput::load(const ProjectGroups& groups) {
    setParams(groups.aggradation);
}

void AggradationInput::collect(ProjectGroups& groups) {
    getParams(groups.aggradation);
}

void AggradationInput::enableWidgets(bool /*started*/) {
    // The started state does not matter here, but the kind of system may have changed since the
    // last call, so the enabling is worked out again.
    updateEnabling();
}

}  // namespace ravol
