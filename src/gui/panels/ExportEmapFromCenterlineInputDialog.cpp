/*
 * Collects the settings for building an erodibility map around a channel centerline: format, cells
 * order, mean and two extensions. The getters return the entries as the fields give them, with no
 * range check here.
 */
#include "gui/panels/ExportEmapFromCenterlineInputDialog.h"

#include "gui/console/KernelAccess.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/channel/MeanderCalculator.h"

namespace ravol {

ExportEmapFromCenterlineInputDialog::ExportEmapFromCenterlineInputDialog(wxWindow* parent)
    : ExportDialog(parent, "Build Erodibility Map from CenterLine") {
    addFormat();
    addCellsOrder();
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    // Without a calculator there is no default to propose, so the mean starts unset.
    const double mean = calculator != nullptr ? calculator->defaultErodCoef() : NumericControl::UNSET_REAL;
    _mean = addNumber("Mean of the generated map", ID_MEAN, mean, Kind::SCALE);
    // The extensions are multiples of the channel width: for a 50 m wide channel, the defaults 2
    // and 5 mean 100 m along X and 250 m along Y.
    _extensionX = addNumber("Extension from channel points along X\n(multiple of channel width)",
                            ID_EXTENSION_X, 2, Kind::LENGTH);
    _extensionY = addNumber("Extension from channel points along Y\n(multiple of channel width)",
                            ID_EXTENSION_Y, 5, Kind::LENGTH);
    finish();
}

double ExportEmapFromCenterlineInputDialog::getMean() const {
    return _mean->getDouble();
}

double ExportEmapFromCenterlineInputDialog::getExtensionX() const {
    return _extensionX->getDouble();
}

double ExportEmapFromCenterlineInputDialog::getExtensionY() const {
    return _extensionY->getDouble();
}

}  // namespace ravol
