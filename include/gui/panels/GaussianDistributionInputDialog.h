#pragma once

#include "gui/panels/DistributionInputDialog.h"

namespace ravol {

/// Asks for the mean and the standard deviation of a normal distribution.
class GaussianDistributionInputDialog : public DistributionInputDialog {
public:
    GaussianDistributionInputDialog(const std::array<double, 2>& values, wxWindow* parent);

    /// {mean, deviation} as typed; a negative deviation comes back positive with a warning.
    void getValues(std::array<double, 2>& values) const;
};

}  // namespace ravol
