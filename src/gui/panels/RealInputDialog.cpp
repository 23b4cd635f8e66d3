/*
 * Asks for one number under the caller's label, adding no sign or range restriction itself.
 */
#include "gui/panels/RealInputDialog.h"

#include "gui/widgets/NumericControl.h"

namespace ravol {

RealInputDialog::RealInputDialog(double value, const wxString& label, wxWindow* parent)
    : SingleValueDialog(parent, "Number Input Dialog", "Number DialogBox", label + ":") {
    _field->setValue(value);
    finish();
}

}  // namespace ravol
