#include "gui/panels/AutoNumericControl.h"

#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include "gui/panels/BasePanel.h"
#include "gui/widgets/NumericControl.h"

namespace ravol {
namespace {

constexpr int AUTO_BUTTON_ID = 0;
const wxSize AUTO_BUTTON_SIZE(80, 34);

}  // namespace

AutoNumericControl::AutoNumericControl(BasePanel* owner, wxWindowID id, double value, const wxPoint& pos,
                                       const wxSize& size, long style, const wxValidator& validator,
                                       const wxString& name)
    : wxPanel(owner, wxID_ANY, pos, size, style, "panel"),
      _owner(owner),
      _field(new NumericControl(this, id, value, wxDefaultPosition, size, style, validator, name)),
      _autoButton(new wxToggleButton(this, AUTO_BUTTON_ID, "Auto", wxDefaultPosition, AUTO_BUTTON_SIZE)),
      _given(value) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(_field, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(_autoButton, 0, wxALIGN_CENTER);
    SetSizer(row);
    _autoButton->Bind(wxEVT_TOGGLEBUTTON, &AutoNumericControl::onToggle, this);
}

void AutoNumericControl::setReal(bool real) {
    _field->setReal(real);
    refreshAutoValue();
}

void AutoNumericControl::setPositive(bool positive) {
    _field->setPositive(positive);
    refreshAutoValue();
}

void AutoNumericControl::setRange(double low, double high) {
    _field->setRange(low, high);
}

double AutoNumericControl::getDouble() const {
    return _field->getDouble();
}

bool AutoNumericControl::isValid() const {
    return _field->isValid();
}

std::string AutoNumericControl::summaryText(const std::string& unit) const {
    return _field->summaryText(unit);
}

void AutoNumericControl::setValue(double value) {
    _given = value;
    _field->setValue(value);
    _autoButton->SetValue(false);
    _field->Enable(true);
}

void AutoNumericControl::refreshAutoValue() {
    if (_autoButton->GetValue()) showAutoValue();
}

void AutoNumericControl::onToggle(wxCommandEvent&) {
    const bool automatic = _autoButton->GetValue();
    _field->Enable(!automatic);
    if (automatic) {
        showAutoValue();
    } else if (!_field->isValid()) {
        // Back in force, the field holds a number: the automatic one, else the value last given.
        _field->setValue(_given);
    }
    tellShown();
}

void AutoNumericControl::tellShown() {
    // The value shown changed without a text typed: the owner hears of it as of a text, so that the
    // values worked out from this field follow it. It comes from this panel: the field would take it
    // for a text of the user's and forget what its value cannot be worked out from.
    wxCommandEvent event(wxEVT_TEXT, _field->GetId());
    event.SetEventObject(_field);
    event.SetString(_field->GetValue());
    ProcessWindowEvent(event);
}

void AutoNumericControl::showAutoValue() {
    if (const std::string unknown = _owner->autoValueUnknown(_field->GetId()); !unknown.empty()) {
        _field->showUnknown(unknown);
        return;
    }
    _field->setValue(_owner->autoValue(_field->GetId()));
}

std::string AutoNumericControl::unreadSource() const {
    return _field->unreadSource();
}

}  // namespace ravol
