/*
 * Asks for the two bounds of a uniform distribution and hands them back in ascending order.
 */
#include "gui/panels/UniformDistributionInputDialog.h"

#include <utility>

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"

namespace ravol {

UniformDistributionInputDialog::UniformDistributionInputDialog(const std::array<double, 2>& values,
                                                               wxWindow* parent)
    : CheckedValueDialog(parent, "Uniform Distribution Definition", "Uniform Distribution DialogBox"),
      _minField(addField("Minimum:")),
      _maxField(addField("Maximum:")) {
    _minField->setValue(values[0]);
    _maxField->setValue(values[1]);
    finish();
    CentreOnScreen(wxBOTH);
}

// The swap affects the returned array only. The fields keep their order, so each further call with
// reversed bounds shows the message again. Entering 5 and 2 returns 2 and 5; equal bounds pass
// silently.
void UniformDistributionInputDialog::getValues(std::array<double, 2>& values) const {
    values[0] = _minField->getDouble();
    values[1] = _maxField->getDouble();
    if (values[0] <= values[1]) return;
    std::swap(values[0], values[1]);
    MessageBoxes::show("Uniform Distribution: Minimum > Maximum\nMinimum and Maximum are interchanged",
                       "Warning!");
}

}  // namespace ravol
