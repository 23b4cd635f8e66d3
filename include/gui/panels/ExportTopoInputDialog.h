#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The options of a topography export: format and cells order, the current surface or the
/// surface at a past iteration, with or without the water depth.
class ExportTopoInputDialog : public ExportDialog {
public:
    ExportTopoInputDialog(uint32_t iteration, wxWindow* parent);

    bool getUseIteration() const;
    /// 0 when empty or below 1.
    uint32_t getIteration() const;
    bool getIncludeWaterDepth() const;

private:
    wxCheckBox* _useIteration = nullptr;
    NumericControl* _iteration = nullptr;
    wxCheckBox* _waterDepth = nullptr;
};

}  // namespace ravol
