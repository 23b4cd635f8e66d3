#pragma once

#include "gui/panels/SingleValueDialog.h"

namespace ravol {

/// Asks for a positive whole number (a time process's period, the iteration to run until); the
/// caller truncates `getValue` to an unsigned integer.
class NumberInputDialog : public SingleValueDialog {
public:
    NumberInputDialog(unsigned int value, const wxString& label, wxWindow* parent);
};

}  // namespace ravol
