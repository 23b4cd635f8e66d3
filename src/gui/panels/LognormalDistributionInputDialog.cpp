/*
 * Hands back the mean and deviation from the shared distribution dialog, adjusted to suit a
 * lognormal law, whose mean must be above zero. A mean of 0 or less becomes 1 with a warning, and
 * the deviation then goes through makeDeviationPositive.
 */
#include "gui/panels/LognormalDistributionInputDialog.h"

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"

namespace ravol {

LognormalDistributionInputDialog::LognormalDistributionInputDialog(const std::array<double, 2>& values,
                                                                   wxWindow* parent)
    : DistributionInputDialog(parent, "Lognormal Distribution Definition", "Lognormal Distribution DialogBox",
                              values) {}

void LognormalDistributionInputDialog::getValues(std::array<double, 2>& values) const {
    values[0] = _meanField->getDouble();
    values[1] = _deviationField->getDouble();
    if (values[0] <= 0.0) {
        values[0] = 1.0;
        MessageBoxes::show("Lognormal Distribution: Mean <= 0\nMean has been set to 1.", "Warning!");
    }
    makeDeviationPositive(values[1], "Lognormal");
}

}  // namespace ravol
