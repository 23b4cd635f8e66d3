#pragma once

#include "gui/panels/SingleValueDialog.h"

namespace ravol {

/// Asks for the parameter of a Poisson process, a positive real.
class PoissonInputDialog : public SingleValueDialog {
public:
    PoissonInputDialog(double value, wxWindow* parent);
};

}  // namespace ravol
