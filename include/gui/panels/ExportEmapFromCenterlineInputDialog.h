#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The options of an erodibility map generated around the channel centerline: format and cells
/// order, the mean of the map and how far it extends from the channel points along X and Y
/// [multiples of the channel width]. Empty fields read as 1e30.
class ExportEmapFromCenterlineInputDialog : public ExportDialog {
public:
    explicit ExportEmapFromCenterlineInputDialog(wxWindow* parent);

    double getMean() const;
    double getExtensionX() const;
    double getExtensionY() const;

private:
    NumericControl* _mean = nullptr;
    NumericControl* _extensionX = nullptr;
    NumericControl* _extensionY = nullptr;
};

}  // namespace ravol
