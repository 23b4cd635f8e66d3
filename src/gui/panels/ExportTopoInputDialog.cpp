/*
 * Asks which topography to export, with the iteration prefilled by the caller, and whether to
 * include the water depth.
 */
#include "gui/panels/ExportTopoInputDialog.h"

#include <wx/checkbox.h>

#include "gui/widgets/NumericControl.h"

namespace ravol {

ExportTopoInputDialog::ExportTopoInputDialog(uint32_t iteration, wxWindow* parent)
    : ExportDialog(parent, "Export Topography") {
    addFormat();
    addCellsOrder();
    _useIteration = new wxCheckBox(this, ID_USE_ITERATION, "Topography at iteration:");
    _iteration = number(ID_ITERATION, iteration, Kind::COUNT);
    // The check box takes the place of the row's label, so the option and its number share one
    // line.
    addRow(_useIteration, _iteration);
    _waterDepth = addCheck("Include Water Depth", ID_WATER_DEPTH, false);
    finish();
}

bool ExportTopoInputDialog::getUseIteration() const {
    return _useIteration->GetValue();
}

// The number is read whether or not the box is ticked, so check getUseIteration first. An invalid
// entry gives 0.
uint32_t ExportTopoInputDialog::getIteration() const {
    return readIterations(_iteration);
}

bool ExportTopoInputDialog::getIncludeWaterDepth() const {
    return _waterDepth->GetValue();
}

}  // namespace ravol
