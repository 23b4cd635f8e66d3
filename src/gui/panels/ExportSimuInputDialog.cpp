/*
 * Collects the part of a simulation to export, its vertical step, the variables to dump and the
 * text for undefined values. The caller gives the last grid indices counted from 0, the dialog
 * shows them counted from 1, and the getters convert them back. Elevations and the step pass
 * through unchanged.
 */
#include "gui/panels/ExportSimuInputDialog.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "gui/widgets/NumericControl.h"

namespace ravol {

ExportSimuInputDialog::ExportSimuInputDialog(int32_t lastX, int32_t lastY, double lower, double upper,
                                             wxWindow* parent)
    : ExportDialog(parent, "Export Simulation") {
    addFormat();
    _xMin = number(ID_X_MIN, 1, Kind::COUNT);
    // The conversion to double comes before the addition, so the largest int32_t does not
    // overflow. A lastX of 99 is shown as 100.
    _xMax = number(ID_X_MAX, double(lastX) + 1, Kind::COUNT);
    addRange("X-grid indices from", _xMin, _xMax);
    _yMin = number(ID_Y_MIN, 1, Kind::COUNT);
    _yMax = number(ID_Y_MAX, double(lastY) + 1, Kind::COUNT);
    addRange("Y-grid indices from", _yMin, _yMax);
    // The ELEVATION kind is needed because the lower and upper limits may be negative.
    _zMin = number(ID_Z_MIN, lower, Kind::ELEVATION);
    _zMax = number(ID_Z_MAX, upper, Kind::ELEVATION);
    addRange("Vertical elevation from", _zMin, _zMax);
    _zStep = addNumber("Vertical discretization step", ID_Z_STEP, 0.1, Kind::LENGTH);
    // Must be called along with addFormat, since choosing a format writes to this field.
    addCellsOrder();
    _dumpFacies = addCheck("Dump facies variable", ID_DUMP_FACIES, true);
    _dumpGrainSize = addCheck("Dump grain size variable", ID_DUMP_GRAIN_SIZE, true);
    _dumpAge = addCheck("Dump age variable", ID_DUMP_AGE, true);
    _undefinedText = new wxTextCtrl(this, ID_UNDEFINED_TEXT, "NA");
    addRow("Value for NA", _undefinedText);
    finish();
}

int32_t ExportSimuInputDialog::getXMin() const {
    return readIndex(_xMin);
}

// An untouched field gives back the lastX passed to the constructor, such as 99 for a displayed
// 100. Callers should expect UNSET_INT for an entry that does not convert.
int32_t ExportSimuInputDialog::getXMax() const {
    return readIndex(_xMax);
}

int32_t ExportSimuInputDialog::getYMin() const {
    return readIndex(_yMin);
}

int32_t ExportSimuInputDialog::getYMax() const {
    return readIndex(_yMax);
}

double ExportSimuInputDialog::getZMin() const {
    return _zMin->getDouble();
}

double ExportSimuInputDialog::getZMax() const {
    return _zMax->getDouble();
}

double ExportSimuInputDialog::getZStep() const {
    return _zStep->getDouble();
}

bool ExportSimuInputDialog::getDumpFacies() const {
    return _dumpFacies->GetValue();
}

bool ExportSimuInputDialog::getDumpGrainSize() const {
    return _dumpGrainSize->GetValue();
}

bool ExportSimuInputDialog::getDumpAge() const {
    return _dumpAge->GetValue();
}

// The text is returned as typed, so it may be empty.
wxString ExportSimuInputDialog::getUndefinedText() const {
    return _undefinedText->GetValue();
}

}  // namespace ravol
