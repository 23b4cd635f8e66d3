#pragma once

#include "gui/widgets/ValueDialog.h"

namespace ravol {

/// Asks for the graphic refresh period: the number of iterations run between two refreshes of the
/// graphic windows. The period must be a whole number of at least 1 (2147483647, the unset
/// integer, is none): OK with anything else logs the field's error and leaves the dialog open.
class GlobalParametersInputDialog : public ValueDialog {
public:
    GlobalParametersInputDialog(int period, wxWindow* parent);

    /// The period typed, when it is valid; a period below 10 brings a note that a longer one
    /// may run faster. False, with the error logged, when the entry is no valid period.
    bool getRefreshPeriod(int& period);

    /// Refuses OK while the entry is no valid period.
    bool TransferDataFromWindow() override;

private:
    bool readPeriod(int& period) const;
    /// True when reading the entry as an integer has already logged why it is refused.
    bool fieldLoggedRefusal() const;

    NumericControl* _period_field;
};

}  // namespace ravol
