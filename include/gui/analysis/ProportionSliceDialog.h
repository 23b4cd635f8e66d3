#pragma once

#include "gui/widgets/ValueDialog.h"

namespace ravol {

class NumericControl;

/// Asks for the lower and upper bounds of a proportion slice; both start at 0 and may be negative
/// (an elevation below sea level). The viewer checks them.
class ProportionSliceDialog : public ValueDialog {
public:
    ProportionSliceDialog(const wxString& minLabel, const wxString& maxLabel, wxWindow* parent);
    ~ProportionSliceDialog() override;

    /// The lower bound; 1e30 when the field is empty.
    double getMin() const;
    /// The upper bound; 1e30 when the field is empty.
    double getMax() const;

private:
    NumericControl* _minipt = nullptr;
    NumericControl* _maxipt = nullptr;
};

}  // namespace ravol
