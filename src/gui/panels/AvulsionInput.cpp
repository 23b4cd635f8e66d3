#include "gui/panels/AvulsionInput.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/panels/NumericControl.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/project/ProjectGroups.h"
#include "gui/shell/WindowLayout.h"

namespace ravol {
namespace {

const char* const SUMMARY_INDENT = "      ";

/// A stretching row whose items stand centred; a row without a label starts at its control.
void addAvulsionRow(wxWindow* box, wxSizer* column, const wxString& label, wxWindow* control) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (!label.empty())
        row->Add(new wxStaticText(box, wxID_ANY, label, wxDefaultPosition, wxSize(LABEL_WIDTH, -1)), 0,
                 wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    row->Add(control, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    column->Add(row, 1, wxEXPAND | wxALL, BORDER);
}

TimeProcessInput* newProcess(wxWindow* box) {
    return new TimeProcessInput(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                "Time Process Input Panel");
}

/// A probability: a signed real that may be written with an exponent.
NumericControl* newProbability(wxWindow* box) {
    auto* field = new NumericControl(box, wxID_ANY, 0.0, wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    field->setExponent(true);
    return field;
}

}  // namespace

AvulsionInput::AvulsionInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Avulsion");
    wxStaticBox* box = column->GetStaticBox();
    _regionalProcess = newProcess(box);
    addAvulsionRow(box, column, "Regional Avulsion:", _regionalProcess);
    _localProcess = newProcess(box);
    addAvulsionRow(box, column, "Local Avulsion:", _localProcess);
    _leveeBreachBox = new wxCheckBox(box, wxID_ANY, "Levee Breaches During Overbank Flow");
    addAvulsionRow(box, column, "", _leveeBreachBox);
    _noSplayBox = new wxCheckBox(box, ID_NO_SPLAY, "Don't generate splays");
    addAvulsionRow(box, column, "", _noSplayBox);
    _csiToCsiiField = newProbability(box);
    addAvulsionRow(box, column, "Probability for Transition\nfrom CSI to CSII:", _csiToCsiiField);
    _newCsChannelField = newProbability(box);
    addAvulsionRow(box, column, "Probability for Adding\na New CS Channel:", _newCsChannelField);
    SetSizer(column);
    updateEnabling();
    _noSplayBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateEnabling(); });
}

void AvulsionInput::getParams(AvulsionParams& params) const {
    params.leveeBreachOverbank = _leveeBreachBox->GetValue();
    _localProcess->getParams(params.local);
    _regionalProcess->getParams(params.regional);
    params.noSplay = _noSplayBox->GetValue();
    params.csiToCsiiProbability = _csiToCsiiField->getDouble();
    params.newCsChannelProbability = _newCsChannelField->getDouble();
}

void AvulsionInput::setParams(const AvulsionParams& params) {
    _leveeBreachBox->SetValue(params.leveeBreachOverbank);
    _localProcess->setParams(params.local);
    _regionalProcess->setParams(params.regional);
    _noSplayBox->SetValue(params.noSplay);
    _csiToCsiiField->setValue(params.csiToCsiiProbability);
    _newCsChannelField->setValue(params.newCsChannelProbability);
}

void AvulsionInput::summary(wxStaticText* label) const {
    const bool noSplay = _noSplayBox->GetValue();
    const char* overbank = !_leveeBreachBox->GetValue() ? "No" : noSplay ? "Yes (No splay)" : "Yes";
    std::string text = "Avulsions: \n";
    text += std::string(SUMMARY_INDENT) + "Regional = " + _regionalProcess->summaryText() + "\n";
    text += std::string(SUMMARY_INDENT) + "Levee breaches during Overbank Flow = " + overbank + "\n";
    text += std::string(SUMMARY_INDENT) +
            (noSplay ? "Other levee breaches (No splay) = " : "Other levee breaches = ") +
            _localProcess->summaryText();
    label->SetLabel(wxString::FromUTF8(text));
}

void AvulsionInput::updateEnabling() {
    const bool splays = !_noSplayBox->GetValue();
    _csiToCsiiField->Enable(splays);
    _newCsChannelField->Enable(splays);
}

void AvulsionInput::load(const ProjectGroups& groups) {
    setParams(groups.avulsion);
}

void AvulsionInput::collect(ProjectGroups& groups) {
    getParams(groups.avulsion);
}

void AvulsionInput::enableWidgets(bool /*started*/) {
    updateEnabling();
}

}  // namespace ravol
