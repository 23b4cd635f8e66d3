#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The options of a regular 3-D block export: format, the box of grid indices (shown from 1,
/// read back from 0), the elevation range and vertical step [m], the cells order, the variables
/// written (facies, grain size, age) and the text of undefined cells.
class ExportSimuInputDialog : public ExportDialog {
public:
    /// The last indices are 0-based; the fields show the whole grid, 1 to last + 1.
    ExportSimuInputDialog(int32_t lastX, int32_t lastY, double lower, double upper, wxWindow* parent);

    /// 0-based; 2147483647 when empty or out of range.
    int32_t getXMin() const;
    int32_t getXMax() const;
    int32_t getYMin() const;
    int32_t getYMax() const;
    /// [m]; 1e30 when empty.
    double getZMin() const;
    double getZMax() const;
    double getZStep() const;
    bool getDumpFacies() const;
    bool getDumpGrainSize() const;
    bool getDumpAge() const;
    wxString getUndefinedText() const;

private:
    NumericControl* _xMin = nullptr;
    NumericControl* _xMax = nullptr;
    NumericControl* _yMin = nullptr;
    NumericControl* _yMax = nullptr;
    NumericControl* _zMin = nullptr;
    NumericControl* _zMax = nullptr;
    NumericControl* _zStep = nullptr;
    wxCheckBox* _dumpFacies = nullptr;
    wxCheckBox* _dumpGrainSize = nullptr;
    wxCheckBox* _dumpAge = nullptr;
    wxTextCtrl* _undefinedText = nullptr;
};

}  // namespace ravol
