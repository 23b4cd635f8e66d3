#pragma once

#include "gui/panels/SingleValueDialog.h"

namespace ravol {

/// Asks for one real, signed unless the caller changes the field's flags (the constant of a value
/// distribution).
class RealInputDialog : public SingleValueDialog {
public:
    RealInputDialog(double value, const wxString& label, wxWindow* parent);
};

}  // namespace ravol
