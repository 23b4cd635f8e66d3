/*
 * Lets the user pick a constant, uniform, normal or lognormal distribution and edit its numbers in
 * a dialog. The panel holds the numbers of the four kinds side by side, with _kind telling which
 * is in force. Picking another kind or pressing the edit button leads to ask, which opens the
 * matching dialog and changes the numbers if it is accepted. Afterwards refresh rebuilds the list
 * from the members, which are the true state; the list is just their display.
 */
#include "gui/panels/DistributionGeneratorInput.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include <cmath>

#include "gui/panels/GaussianDistributionInputDialog.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/LognormalDistributionInputDialog.h"
#include "gui/panels/RealInputDialog.h"
#include "gui/panels/UniformDistributionInputDialog.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {
namespace {

// These values are also the positions of the entries appended in refresh, and on_choice takes a
// position as a kind, so the two orders must agree.
constexpr int CONSTANT = 0;
constexpr int UNIFORM = 1;
constexpr int NORMAL = 2;
constexpr int LOGNORMAL = 3;

std::string pair(const std::array<double, 2>& values, const std::string& unit) {
    return NumberText::general(values[0]) + unit + " , " + NumberText::general(values[1]) + unit;
}

template <class Dialog>
bool askPair(Dialog& dialog, std::array<double, 2>& values) {
    // The values are written after an accepted dialog only, so cancelling leaves the panel's
    // numbers untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    dialog.getValues(values);
    return true;
}

}  // namespace

DistributionGeneratorInput::DistributionGeneratorInput(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name),
      _choice(new wxChoice(this, 0, wxDefaultPosition, wxSize(155, -1))),
      _editButton(new wxButton(this, 1, "Edit...", wxDefaultPosition, wxSize(60, -1))) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(_choice, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(_editButton, 0);
    SetSizerAndFit(row);
    refresh();
    _choice->Bind(wxEVT_CHOICE, &DistributionGeneratorInput::on_choice, this);
    _editButton->Bind(wxEVT_BUTTON, &DistributionGeneratorInput::on_edit, this);
}

void DistributionGeneratorInput::getParams(DistributionParams& params) const {
    // The numbers of the kinds not in force go along too, so they survive a save and are there
    // when the user switches back.
    params.kind = _kind;
    params.constant = _constant;
    params.min = _uniform[0];
    params.max = _uniform[1];
    params.mean = _normal[0];
    params.stdev = _normal[1];
    params.logMean = _lognormal[0];
    params.logStdev = _lognormal[1];
}

void DistributionGeneratorInput::setParams(const DistributionParams& params) {
    _kind = params.kind;
    _constant = params.constant;
    _uniform = {params.min, params.max};
    _normal = {params.mean, params.stdev};
    _lognormal = {params.logMean, params.logStdev};
    refresh();
}

std::string DistributionGeneratorInput::summaryText() const {
    switch (_kind) {
        case CONSTANT:
            return "constant (" + NumberText::general(_constant) + "m)";
        case UNIFORM:
            return "uniform (" + pair(_uniform, "m") + ")";
        case NORMAL:
            return "normal (" + pair(_normal, "m") + ")";
        case LOGNORMAL:
            return "lognormal (" + pair(_lognormal, "m") + ")";
        default:
            // An unknown kind gives an empty summary, just as refresh then selects no entry.
            return {};
    }
}

void DistributionGeneratorInput::on_choice(wxCommandEvent& event) {
    const int picked = event.GetSelection();
    // Picking the current kind again opens no dialog; its numbers are changed with the edit
    // button.
    if (picked == _kind) return;
    // The kind follows an accepted dialog. With kind 0 in force, picking 2 and cancelling leaves
    // _kind at 0, and the refresh moves the selection back from 2 to 0.
    if (ask(picked)) _kind = picked;
    refresh();
}

void DistributionGeneratorInput::on_edit(wxCommandEvent&) {
    // The answer can be ignored because the kind stays the same. With nothing selected the
    // position is -1, for which ask opens no dialog.
    ask(_choice->GetSelection());
    refresh();
}

bool DistributionGeneratorInput::ask(int kind) {
    switch (kind) {
        case CONSTANT:
            return askConstant();
        case UNIFORM: {
            UniformDistributionInputDialog dialog(_uniform, this);
            applyFlags(dialog.minField(), _uniform[0], &DistributionKeywords::min);
            applyFlags(dialog.maxField(), _uniform[1], &DistributionKeywords::max);
            return askPair(dialog, _uniform);
        }
        case NORMAL: {
            GaussianDistributionInputDialog dialog(_normal, this);
            // The mean and deviation get a lower bound of 0 whatever setPositive said; that
            // setting reaches the constant and uniform fields through applyFlags.
            limit(dialog.meanField(), &DistributionKeywords::mean, true);
            limit(dialog.deviationField(), &DistributionKeywords::stdev, true);
            return askPair(dialog, _normal);
        }
        case LOGNORMAL: {
            LognormalDistributionInputDialog dialog(_lognormal, this);
            limit(dialog.meanField(), &DistributionKeywords::logMean, true);
            limit(dialog.deviationField(), &DistributionKeywords::logStdev, true);
            return askPair(dialog, _lognormal);
        }
        default:
            return false;
    }
}

bool DistributionGeneratorInput::askConstant() {
    RealInputDialog dialog(_constant, "Value", this);
    applyFlags(dialog.field(), _constant, &DistributionKeywords::constant);
    if (dialog.ShowModal() != wxID_OK) return false;
    _constant = dialog.getValue();
    return true;
}

void DistributionGeneratorInput::applyFlags(NumericControl* field, double value,
                                            const char* DistributionKeywords::*keyword) const {
    // The flags and limits are set before the dialog is shown and before the value is put in
    // again, so that the value appears in its final form.
    field->setPositive(_positive);
    field->setReal(_real);
    limit(field, keyword, _positive);
    // Shown again so that an integer field shows its value as an integer
    field->setValue(value);
}

void DistributionGeneratorInput::limit(NumericControl* field, const char* DistributionKeywords::*keyword,
                                       bool positive) const {
    const char* name = _keywords.*keyword;
    // A keyword that was never given is a null pointer, which becomes an empty name here. The last
    // argument is 0 for a positive field and the lowest double value otherwise, meaning no bound
    // below.
    KeywordLimits::limit(field, name != nullptr ? name : "", positive ? 0.0 : -HUGE_VAL);
}

void DistributionGeneratorInput::refresh() {
    _choice->Clear();
    // The entry in force carries its numbers, such as "Uniform ( 1 , 3 )", and the others their
    // bare name, so the whole list is rebuilt after a change.
    _choice->Append(_kind == CONSTANT ? "Constant ( " + NumberText::general(_constant) + " )" : "Constant");
    _choice->Append(_kind == UNIFORM ? "Uniform ( " + pair(_uniform, "") + " )" : "Uniform");
    _choice->Append(_kind == NORMAL ? "Normal ( " + pair(_normal, "") + " )" : "Normal");
    _choice->Append(_kind == LOGNORMAL ? "Lognormal ( " + pair(_lognormal, "") + " )" : "Lognormal");
    // Clearing the list dropped the selection, so it is set again; a kind outside the four leaves
    // nothing selected.
    if (_kind >= CONSTANT && _kind <= LOGNORMAL) _choice->SetSelection(_kind);
}

}  // namespace ravol
