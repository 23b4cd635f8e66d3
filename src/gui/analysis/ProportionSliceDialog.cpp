/*
 * Asks for two slice bounds in labelled fields that start at 0, and hands back whatever numbers
 * the fields hold, without comparing or ordering them.
 */
#include "gui/analysis/ProportionSliceDialog.h"

#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {
namespace {

void makeBound(NumericControl* field) {
    field->setReal(true);
    field->setPositive(false);
    field->setValue(0);
}

}  // namespace

ProportionSliceDialog::ProportionSliceDialog(const wxString& minLabel, const wxString& maxLabel,
                                             wxWindow* parent)
    : ValueDialog(parent, "Proportion Slice Dialog", "dialogBox") {
    _minipt = addField(minLabel);
    _maxipt = addField(maxLabel);
    // The checks come before makeBound, which uses the pointer without a test of its own, as do
    // getMin and getMax.
    RAVOL_CHECK(_minipt != NULL);
    RAVOL_CHECK(_maxipt != NULL);
    makeBound(_minipt);
    makeBound(_maxipt);
    finish();
}

ProportionSliceDialog::~ProportionSliceDialog() = default;

double ProportionSliceDialog::getMin() const {
    return _minipt->getDouble();
}

double ProportionSliceDialog::getMax() const {
    return _maxipt->getDouble();
}

}  // namespace ravol
