#include "gui/panels/NumberInputDialog.h"

#include <cmath>

#include "gui/widgets/NumericControl.h"

namespace ravol {

NumberInputDialog::NumberInputDialog(unsigned int value, const wxString& label, wxWindow* parent)
    : SingleValueDialog(parent, "Number Input Dialog", "Number DialogBox", label + ":", 0) {
    _field->setReal(false);
    _field->setPositive(true);
    // Whole numbers from 0 to the largest the field holds, the unset integer aside.
    _field->setRange(0.0, HUGE_VAL);
    _field->setValue(value);
    finish();
}

}  // namespace ravol
