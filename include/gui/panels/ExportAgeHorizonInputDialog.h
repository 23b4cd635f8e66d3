#pragma once

#include "gui/panels/ExportDialog.h"

namespace ravol {

/// The age [iterations] of the horizon to export.
class ExportAgeHorizonInputDialog : public ExportDialog {
public:
    ExportAgeHorizonInputDialog(uint32_t age, wxWindow* parent);

    /// 0 when empty or below 1.
    uint32_t getAge() const;

private:
    NumericControl* _age;
};

}  // namespace ravol
