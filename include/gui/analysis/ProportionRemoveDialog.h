#pragma once

#include <string>
#include <vector>

#include "gui/analysis/ClassEditDialog.h"

namespace ravol {

/// Asks which classes of a proportion viewer go to the removed share: one check box per class.
class ProportionRemoveDialog : public ClassEditDialog {
public:
    ProportionRemoveDialog(const std::vector<std::string>& keys, const std::vector<std::string>& names,
                           wxWindow* parent);
    ~ProportionRemoveDialog() override;

    /// One flag per class in class order, true for a class to remove.
    void getChecked(std::vector<bool>& flags) const;

private:
    std::vector<wxCheckBox*> _checks;
};

}  // namespace ravol
