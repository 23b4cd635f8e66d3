/*
 * Edits the sediment load: a mean concentration and a percentage for each grain size class. The
 * percentages are typed or filled from a template button, whose table depends on the system type
 * in force. Either way the total under the fields is recomputed. Storing and totalling both read a
 * field through share, so the total shown is the sum of what getParams would store.
 */
#include "gui/panels/SedimentInput.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

constexpr int NARROW_BORDER = 2;
constexpr int SEDIMENT_LABEL_WIDTH = 220;
constexpr int SEDIMENT_BUTTON_WIDTH = 100;
constexpr int CLASS_WIDTH = 40;
constexpr int TOTAL_WIDTH = 80;

using Shares = std::array<int32_t, SedimentParams::CLASS_COUNT>;

// A position here is also the row in both template tables and the offset of the button's id, so a
// template must be added or moved in all of them together.
constexpr std::array<const char*, SedimentInput::TEMPLATE_COUNT> TEMPLATE_NAMES = {"Standard", "Sandy",
                                                                                   "Fine Grained", "Muddy"};

/// The templates' shares of classes 1 to 15 [%]; every row sums to 100. A turbiditic flow carries
/// finer sediment than a river, so its "Sandy" load is the river's "Standard" one.
constexpr std::array<Shares, SedimentInput::TEMPLATE_COUNT> FLUVIAL_TEMPLATES = {{
    {0, 0, 0, 0, 2, 3, 6, 13, 27, 26, 10, 8, 5, 0, 0},
    {0, 0, 0, 0, 2, 2, 4, 13, 20, 18, 16, 12, 8, 3, 2},
    {0, 0, 0, 0, 0, 10, 13, 33, 18, 10, 8, 5, 3, 0, 0},
    {0, 2, 3, 5, 10, 24, 29, 22, 2, 2, 1, 0, 0, 0, 0},
}};
// Has the same template and class order as the fluvial table, because templates() returns either
// one to the same caller.
constexpr std::array<Shares, SedimentInput::TEMPLATE_COUNT> TURBIDITE_TEMPLATES = {{
    {0, 1, 2, 3, 4, 8, 17, 25, 22, 8, 5, 3, 2, 0, 0},
    {0, 0, 0, 0, 2, 3, 6, 13, 27, 26, 10, 8, 5, 0, 0},
    {0, 0, 0, 0, 0, 10, 13, 50, 22, 5, 0, 0, 0, 0, 0},
    {2, 2, 3, 6, 10, 24, 29, 22, 2, 0, 0, 0, 0, 0, 0},
}};

/// The templates of the system type in force; the fluvial ones without a kernel.
const std::array<Shares, SedimentInput::TEMPLATE_COUNT>& templates() {
    // Asked again at each click, so a change of system type counts from the next template loaded;
    // shares already in the fields stay.
    const iParameters* parameters = KernelAccess::parameters();
    const bool fluvial = parameters == nullptr || parameters->isFluvial();
    return fluvial ? FLUVIAL_TEMPLATES : TURBIDITE_TEMPLATES;
}

/// A class share typed as a real, truncated; 0 when the field is empty, not wholly a number or out
/// of the integer range.
int32_t share(const NumericControl* field) {
    int32_t value = 0;
    // The validity test comes first, so text that is no number never reaches the conversion. For
    // example, 12.7 gives 12 and an empty field 0.
    if (!field->isValid() || !NumericCast::toInt32(field->getDouble(), value)) return 0;
    return value;
}

wxStaticText* fixedLabel(wxWindow* parent, const wxString& text, int width, long style = 0) {
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxSize(width, -1), style);
}

}  // namespace

SedimentInput::SedimentInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Sediment Load");
    const PageLayout layout(column->GetStaticBox(), column);
    buildConcentrationRow(layout);
    buildTemplateRow(layout);
    buildClassRows(layout);
    SetSizer(column);
    // The ranges end just before the next group's first id, so the ids must keep the order
    // templates, classes, total. onTemplate indexes its table without a bounds check and relies on
    // this.
    Bind(wxEVT_BUTTON, &SedimentInput::onTemplate, this, ID_FIRST_TEMPLATE, ID_FIRST_CLASS - 1);
    Bind(wxEVT_TEXT, &SedimentInput::onClassChanged, this, ID_FIRST_CLASS, ID_TOTAL - 1);
}

void SedimentInput::buildConcentrationRow(const PageLayout& layout) {
    wxWindow* box = layout.box();
    wxSizer* column = layout.column();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(fixedLabel(box, "Global Mean Concentration:", SEDIMENT_LABEL_WIDTH), 0, wxLEFT | wxRIGHT,
             BORDER);
    _concentration = layout.field(POSITIVE_REAL, 0.0, ID_CONCENTRATION);
    KeywordLimits::limit(_concentration, kw::SED_LOAD_MEAN);
    row->Add(_concentration, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    column->Add(row, 0, wxEXPAND | wxALL, BORDER);
}

void SedimentInput::buildTemplateRow(const PageLayout& layout) {
    wxWindow* box = layout.box();
    wxSizer* column = layout.column();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _templateLabel = fixedLabel(box, "Load Sediment Template:", SEDIMENT_LABEL_WIDTH);
    row->Add(_templateLabel, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    for (int k = 0; k < TEMPLATE_COUNT; ++k) {
        // The id encodes k, from which onTemplate finds the row.
        _templates[k] = new wxButton(box, ID_FIRST_TEMPLATE + k, TEMPLATE_NAMES[k], wxDefaultPosition,
                                     wxSize(SEDIMENT_BUTTON_WIDTH, -1));
        row->Add(_templates[k], 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    }
    column->Add(row, 1, wxEXPAND | wxALL, BORDER);
}

// Each class field stands under its number, finest class at the left.
void SedimentInput::buildClassRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    wxSizer* column = layout.column();
    auto* numbers = new wxBoxSizer(wxHORIZONTAL);
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    for (int k = 0; k < SedimentParams::CLASS_COUNT; ++k) {
        _classLabels[k] = fixedLabel(box, NumberText::integer(k + 1), CLASS_WIDTH, wxALIGN_CENTRE_HORIZONTAL);
        // Numbers and fields lie in two separate sizers; giving every item proportion 1 in both
        // keeps each number above its field.
        numbers->Add(_classLabels[k], 1, wxALIGN_CENTER);
        _classes[k] = layout.field(POSITIVE_INT, 0.0, ID_FIRST_CLASS + k, CLASS_WIDTH);
        // Keywords count from 0 while the labels count from 1: the field labelled 1 has the suffix
        // "_0" and the one labelled 15 has "_14".
        KeywordLimits::limit(_classes[k], std::string(kw::SED_LOAD_VOL) + "_" + NumberText::integer(k));
        fields->Add(_classes[k], 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, NARROW_BORDER);
    }
    column->Add(numbers, 0, wxEXPAND | wxALL, NARROW_BORDER);
    column->Add(fields, 1, wxEXPAND | wxALL, BORDER);
    // Without wxST_NO_AUTORESIZE the label would shrink or grow with each new total and lose its
    // centring.
    _total = new wxStaticText(box, ID_TOTAL, "", wxDefaultPosition, wxSize(TOTAL_WIDTH, -1),
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // The total sits among these labels, so enableInputs greys it with them.
    _bottomLabels = {
        new wxStaticText(box, wxID_ANY, "Finest class"), _total,
        new wxStaticText(box, wxID_ANY, "Coarsest class", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT)};
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(_bottomLabels[0], 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, NARROW_BORDER);
    bottom->Add(_bottomLabels[1], 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, NARROW_BORDER);
    bottom->Add(_bottomLabels[2], 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, NARROW_BORDER);
    column->Add(bottom, 0, wxEXPAND | wxALL, NARROW_BORDER);
}

void SedimentInput::getParams(SedimentParams& params) const {
    params.meanConcentration = _concentration->getDouble();
    // Goes through share, so a field that cannot be read is stored as 0.
    for (int k = 0; k < SedimentParams::CLASS_COUNT; ++k) params.classPercentages[k] = share(_classes[k]);
}

void SedimentInput::setParams(const SedimentParams& params) {
    _concentration->setValue(params.meanConcentration);
    showShares(params.classPercentages);
}

void SedimentInput::summary(wxStaticText* label) const {
    std::string shares = "Grain Size Proportions (%): {";
    for (int k = 0; k < SedimentParams::CLASS_COUNT; ++k) {
        shares += _classes[k]->summaryText();
        // Every class but the last is followed by a comma; the last closes the brace.
        shares += k + 1 < SedimentParams::CLASS_COUNT ? ", " : "}";
    }
    label->SetLabel(PageLayout::summary(
        "Sediment Load:", {"Global Mean Concentration = " + _concentration->summaryText(), shares}));
}

// Switches everything about the classes and templates but leaves the mean concentration as it is.
void SedimentInput::enableInputs(bool enabled) {
    _templateLabel->Enable(enabled);
    for (wxButton* button : _templates) button->Enable(enabled);
    for (wxStaticText* number : _classLabels) number->Enable(enabled);
    for (NumericControl* field : _classes) field->Enable(enabled);
    for (wxStaticText* label : _bottomLabels) label->Enable(enabled);
}

void SedimentInput::onTemplate(wxCommandEvent& event) {
    // The first button gives index 0, the "Standard" row, and the fourth index 3, "Muddy".
    showShares(templates()[event.GetId() - ID_FIRST_TEMPLATE]);
}

void SedimentInput::onClassChanged(wxCommandEvent&) {
    refreshTotal();
}

void SedimentInput::showShares(const ClassShares& shares) {
    for (int k = 0; k < SedimentParams::CLASS_COUNT; ++k) _classes[k]->setValue(shares[k]);
    // Refreshed explicitly once all the fields are filled, so the total is right whether or not
    // setValue raises text events.
    refreshTotal();
}

void SedimentInput::refreshTotal() {
    // Summed in 64 bits because a field may hold up to 2147483647, and fifteen of those make
    // 32212254705, beyond a 32-bit integer. Shares of 30, 50 and 20 show as "100%"; the sum is
    // displayed here, not enforced.
    int64_t total = 0;
    for (const NumericControl* field : _classes) total += share(field);
    _total->SetLabel(wxString::FromUTF8(NumberText::integer(total) + "%"));
}

void SedimentInput::load(const ProjectGroups& groups) {
    setParams(groups.sediment);
}

void SedimentInput::collect(ProjectGroups& groups) {
    getParams(groups.sediment);
}

}  // namespace ravol
