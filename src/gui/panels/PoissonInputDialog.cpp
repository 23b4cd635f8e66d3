/*
 * Asks for one positive number; the restriction is set before the value, and finish() comes last.
 */
#include "gui/panels/PoissonInputDialog.h"

#include "gui/widgets/NumericControl.h"

namespace ravol {

PoissonInputDialog::PoissonInputDialog(double value, wxWindow* parent)
    : SingleValueDialog(parent, "Poisson Process Definition", "Poisson DialogBox", "Parameter:") {
    _field->setPositive(true);
    _field->setValue(value);
    finish();
}

}  // namespace ravol
