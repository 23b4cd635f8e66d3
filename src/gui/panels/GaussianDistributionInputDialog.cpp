/*
 * Hands back the mean and deviation typed into the two fields of the shared distribution dialog,
 * sending the deviation through the base class's makeDeviationPositive before the caller sees it.
 */
#include "gui/panels/GaussianDistributionInputDialog.h"

#include "gui/widgets/NumericControl.h"

namespace ravol {

GaussianDistributionInputDialog::GaussianDistributionInputDialog(const std::array<double, 2>& values,
                                                                 wxWindow* parent)
    : DistributionInputDialog(parent, "Normal Distribution Definition", "Normal Distribution DialogBox",
                              values) {}

void GaussianDistributionInputDialog::getValues(std::array<double, 2>& values) const {
    values[0] = _meanField->getDouble();
    values[1] = _deviationField->getDouble();
    makeDeviationPositive(values[1], "Normal");
}

}  // namespace ravol
