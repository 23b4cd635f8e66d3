#pragma once

#include <array>

#include "gui/widgets/CheckedValueDialog.h"

namespace ravol {

/// Asks for the two bounds of a uniform distribution, two signed reals unless the caller changes
/// the fields' flags; the values travel as {minimum, maximum}.
class UniformDistributionInputDialog : public CheckedValueDialog {
public:
    UniformDistributionInputDialog(const std::array<double, 2>& values, wxWindow* parent);

    NumericControl* minField() const { return _minField; }
    NumericControl* maxField() const { return _maxField; }

    /// {minimum, maximum} as typed; bounds given the wrong way round come back swapped, with a
    /// warning. An empty field reads as 1e30.
    void getValues(std::array<double, 2>& values) const;

private:
    NumericControl* _minField;
    NumericControl* _maxField;
};

}  // namespace ravol
