#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The options of an erodibility map export: format and cells order.
class ExportEmapInputDialog : public ExportDialog {
public:
    explicit ExportEmapInputDialog(wxWindow* parent);
};

}  // namespace ravol
