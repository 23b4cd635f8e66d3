#pragma once

#include <array>
#include <string>

#include "gui/widgets/CheckedValueDialog.h"

namespace ravol {

/// A value dialog for the mean and the standard deviation of a distribution, two positive reals;
/// the values travel as {mean, standard deviation}.
class DistributionInputDialog : public CheckedValueDialog {
public:
    NumericControl* meanField() const { return _meanField; }
    NumericControl* deviationField() const { return _deviationField; }

protected:
    DistributionInputDialog(wxWindow* parent, const wxString& title, const wxString& name,
                            const std::array<double, 2>& values);

    /// A negative deviation is turned positive, with a warning naming the distribution.
    static void makeDeviationPositive(double& deviation, const std::string& distribution);

    NumericControl* _meanField;
    NumericControl* _deviationField;
};

}  // namespace ravol
