#include "gui/panels/NumberInputDialog.h"

#include "gui/widgets/NumericControl.h"

namespace ravol {

NumberInputDialog::NumberInputDialog(unsigned int value, const wxString& label, wxWindow* parent)
    : SingleValueDialog(parent, "Number Input Dialog", "Number DialogBox", label + ":", 0) {
    _field->setReal(false);
    _field->setPositive(true);
    _field->setValue(value);
    finish();
}

}  // namespace ravol
