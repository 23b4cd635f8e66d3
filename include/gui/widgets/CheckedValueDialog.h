#pragma once

#include <string>
#include <vector>

#include "gui/widgets/ValueDialog.h"

namespace ravol {

/// A value dialog whose OK takes only what every field in force reads as a value it holds: a field
/// empty, holding a text that is no number (a whole one where whole numbers are asked), a negative
/// number where none is taken or a number out of its range keeps the dialog open behind one box
/// that names each such field and its text, as the parameter pages refuse theirs.
class CheckedValueDialog : public ValueDialog {
public:
    /// Refuses the fields that hold no value of theirs, in one box; false then.
    bool TransferDataFromWindow() override;

protected:
    using ValueDialog::ValueDialog;

private:
    /// Why each field in force cannot give its value, each naming the field and its text.
    std::vector<std::string> refusals() const;
};

}  // namespace ravol
