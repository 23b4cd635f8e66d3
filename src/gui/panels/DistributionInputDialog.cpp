/*
 * Builds the dialog shared by distributions given by a mean and a standard deviation, with both
 * fields marked positive before their values are shown.
 */
#include "gui/panels/DistributionInputDialog.h"

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"

namespace ravol {

DistributionInputDialog::DistributionInputDialog(wxWindow* parent, const wxString& title,
                                                 const wxString& name, const std::array<double, 2>& values)
    : CheckedValueDialog(parent, title, name),
      _meanField(addField("Mean:")),
      _deviationField(addField("Standard deviation:")) {
    _meanField->setPositive(true);
    _deviationField->setPositive(true);
    _meanField->setValue(values[0]);
    _deviationField->setValue(values[1]);
    // Called last, once both fields have been added and filled.
    finish();
}

void DistributionInputDialog::makeDeviationPositive(double& deviation, const std::string& distribution) {
    // Changes the caller's value in place and says so: -2.5 becomes 2.5, while 0 passes without a
    // message.
    if (deviation >= 0.0) return;
    deviation = -deviation;
    MessageBoxes::show("A " + distribution + " Distribution: St. Dev < 0\nSt. Dev. is multiplied by -1.",
                       "Warning!");
}

}  // namespace ravol
