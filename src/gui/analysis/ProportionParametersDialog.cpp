/*
 * Collects the settings of a proportion computation: curves along two axes, levels, limits,
 * closure and display. Number of levels, thickness, minimum and maximum are optional, each with a
 * check box that enables its field. The handlers of these boxes release one another so that the
 * four are not all in force together, since a count, a thickness and two limits could contradict
 * each other. The setUse methods go through setBox and so through the same handlers as a click,
 * which makes the order of these calls matter.
 */
#include "gui/analysis/ProportionParametersDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "gui/widgets/NumericControl.h"

namespace ravol {

// Rows that do not apply are hidden, not left out: the curve counts without a matrix, and the
// limits and closure when their label is empty. Their fields still exist, so setters and getters
// work in each case.
ProportionParametersDialog::ProportionParametersDialog(const wxString& title, const wxString& minLabel,
                                                       const wxString& maxLabel, const wxString& closureLabel,
                                                       bool matrix, int32_t source, wxWindow* parent)
    : ValueDialog(parent, title, "dialogBox"), _source(source) {
    _nox = newField(false, true);
    addRow("Number of curve along Ox", _nox)->ShowItems(matrix);
    _noy = newField(false, true);
    addRow("Number of curve along Oy", _noy)->ShowItems(matrix);
    _nl = newField(false, true);
    _gnl = addCheckedRow("Number of levels", _nl, &ProportionParametersDialog::on_check_nl);
    _th = newField(true, true);
    _gth = addCheckedRow("Level thickness", _th, &ProportionParametersDialog::on_check_th);
    _min = newField(true, false);
    _gmin = addCheckedRow(minLabel, _min, &ProportionParametersDialog::on_check_min);
    // The sizer around the box is its row, so the field disappears along with the box.
    _gmin->GetContainingSizer()->ShowItems(!minLabel.empty());
    _max = newField(true, false);
    _gmax = addCheckedRow(maxLabel, _max, &ProportionParametersDialog::on_check_max);
    _gmax->GetContainingSizer()->ShowItems(!maxLabel.empty());
    _closure = newField(true, false);
    addRow(closureLabel, _closure)->ShowItems(!closureLabel.empty());
    const wxString entries[] = {"Facies", source == 1 ? "Attributes" : "Grain Size"};
    _chdisp = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, entries);
    _chdisp->SetSelection(0);
    addRow("Display with", _chdisp);
    // One curve each way is the starting value, which also stands when the two rows are hidden.
    _nox->setValue(1);
    _noy->setValue(1);
    // The boxes start unchecked, and the fields must match until follow takes over.
    for (NumericControl* field : {_nl, _th, _min, _max}) field->Disable();
    finish();
}

// Fields made with real set are read through getDouble, the others through getInt.
NumericControl* ProportionParametersDialog::newField(bool real, bool positive) {
    auto* field = new NumericControl(this, wxID_ANY, 0.0);
    field->setReal(real);
    field->setPositive(positive);
    if (real) field->fitFullReal();
    field->setValue(0);
    return field;
}

wxCheckBox* ProportionParametersDialog::addCheckedRow(const wxString& label, NumericControl* field,
                                                      Handler handler) {
    auto* box = new wxCheckBox(this, wxID_ANY, label);
    addRow(box, field);
    box->Bind(wxEVT_CHECKBOX, handler, this);
    return box;
}

// wxCheckBox::SetValue sends no event, so the handler is called directly; otherwise the field
// would not follow and no conflict would be resolved. The box is set first because the handlers
// read its state and not the event.
void ProportionParametersDialog::setBox(wxCheckBox* box, bool use, Handler handler) {
    box->SetValue(use);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(use ? 1 : 0);
    (this->*handler)(event);
}

void ProportionParametersDialog::follow(wxCheckBox* box, NumericControl* field) {
    field->Enable(box->GetValue());
}

// Thickness gives way only when all four boxes are checked. For instance, 10 levels of thickness 2
// need a range of 20, which limits of 0 and 15 would contradict.
void ProportionParametersDialog::on_check_nl(wxCommandEvent&) {
    if (_gnl->GetValue() && _gth->GetValue() && _gmin->GetValue() && _gmax->GetValue())
        setBox(_gth, false, &ProportionParametersDialog::on_check_th);
    follow(_gnl, _nl);
}

// Here the number of levels gives way, and one checked limit is enough. The nested call to
// on_check_nl finds its own box unchecked, so it only disables the field and the chain ends.
void ProportionParametersDialog::on_check_th(wxCommandEvent&) {
    if (_gth->GetValue() && _gnl->GetValue() && (_gmin->GetValue() || _gmax->GetValue()))
        setBox(_gnl, false, &ProportionParametersDialog::on_check_nl);
    follow(_gth, _th);
}

// Checking a limit while both count and thickness are in force releases the thickness;
// on_check_max does the same for the other limit.
void ProportionParametersDialog::on_check_min(wxCommandEvent&) {
    if (_gmin->GetValue() && _gnl->GetValue() && _gth->GetValue())
        setBox(_gth, false, &ProportionParametersDialog::on_check_th);
    follow(_gmin, _min);
}

void ProportionParametersDialog::on_check_max(wxCommandEvent&) {
    if (_gmax->GetValue() && _gnl->GetValue() && _gth->GetValue())
        setBox(_gth, false, &ProportionParametersDialog::on_check_th);
    follow(_gmax, _max);
}

void ProportionParametersDialog::setNox(int32_t value) {
    _nox->setValue(value);
}
int32_t ProportionParametersDialog::getNox() const {
    return _nox->getInt();
}
void ProportionParametersDialog::setNoy(int32_t value) {
    _noy->setValue(value);
}
int32_t ProportionParametersDialog::getNoy() const {
    return _noy->getInt();
}
// Changes the number only; whether it is in force is up to the check box, set with setUseNl.
// Thickness and both limits work the same way.
void ProportionParametersDialog::setNl(int32_t value) {
    _nl->setValue(value);
}
// Returns the field's number even while its box is unchecked, so ask useNl first.
int32_t ProportionParametersDialog::getNl() const {
    return _nl->getInt();
}
void ProportionParametersDialog::setTh(double value) {
    _th->setValue(value);
}
double ProportionParametersDialog::getTh() const {
    return _th->getDouble();
}
void ProportionParametersDialog::setMin(double value) {
    _min->setValue(value);
}
double ProportionParametersDialog::getMin() const {
    return _min->getDouble();
}
void ProportionParametersDialog::setMax(double value) {
    _max->setValue(value);
}
double ProportionParametersDialog::getMax() const {
    return _max->getDouble();
}
void ProportionParametersDialog::setClosure(double value) {
    _closure->setValue(value);
}
double ProportionParametersDialog::getClosure() const {
    return _closure->getDouble();
}

// The order of the setUse calls shows in the result. From unchecked boxes, levels, thickness, then
// minimum ends with thickness released, while minimum, thickness, then levels keeps all three.
void ProportionParametersDialog::setUseNl(bool use) {
    setBox(_gnl, use, &ProportionParametersDialog::on_check_nl);
}
bool ProportionParametersDialog::useNl() const {
    return _gnl->GetValue();
}
void ProportionParametersDialog::setUseTh(bool use) {
    setBox(_gth, use, &ProportionParametersDialog::on_check_th);
}
bool ProportionParametersDialog::useTh() const {
    return _gth->GetValue();
}
void ProportionParametersDialog::setUseMin(bool use) {
    setBox(_gmin, use, &ProportionParametersDialog::on_check_min);
}
bool ProportionParametersDialog::useMin() const {
    return _gmin->GetValue();
}
void ProportionParametersDialog::setUseMax(bool use) {
    setBox(_gmax, use, &ProportionParametersDialog::on_check_max);
}
bool ProportionParametersDialog::useMax() const {
    return _gmax->GetValue();
}

// Gives 0 for facies, 1 for grain size and 2 for attributes. The second entry means 2 when _source
// is 1 and 1 otherwise; an empty selection counts as facies.
int32_t ProportionParametersDialog::getDisplayMode() const {
    if (_chdisp->GetSelection() != 1) return 0;
    return _source == 1 ? 2 : 1;
}

}  // namespace ravol
