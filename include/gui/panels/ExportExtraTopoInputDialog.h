#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The options of the topography extended by margin cells: how many margins, and whether the
/// modified topography is written instead of the true one.
class ExportExtraTopoInputDialog : public ExportDialog {
public:
    explicit ExportExtraTopoInputDialog(wxWindow* parent);

    /// 2147483647 when empty or out of range.
    int32_t getMarginCount() const;
    bool getDumpModified() const;

private:
    NumericControl* _margins;
    wxCheckBox* _dumpModified;
};

}  // namespace ravol
