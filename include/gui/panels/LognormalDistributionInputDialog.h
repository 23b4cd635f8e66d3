#pragma once

#include "gui/panels/DistributionInputDialog.h"

namespace ravol {

/// Asks for the mean and the standard deviation of a lognormal distribution, whose mean must be
/// above 0.
class LognormalDistributionInputDialog : public DistributionInputDialog {
public:
    LognormalDistributionInputDialog(const std::array<double, 2>& values, wxWindow* parent);

    /// {mean, deviation} as typed; a mean at most 0 comes back as 1 and a negative deviation
    /// positive, each with its warning.
    void getValues(std::array<double, 2>& values) const;
};

}  // namespace ravol
