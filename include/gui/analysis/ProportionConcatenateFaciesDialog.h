#pragma once

#include <string>
#include <vector>

#include "gui/analysis/ClassEditDialog.h"

class wxTextCtrl;

namespace ravol {

/// Asks which classes of a proportion viewer merge into one new class, and its name.
class ProportionConcatenateFaciesDialog : public ClassEditDialog {
public:
    ProportionConcatenateFaciesDialog(const std::vector<std::string>& keys,
                                      const std::vector<std::string>& names, wxWindow* parent);
    ~ProportionConcatenateFaciesDialog() override;

    /// One flag per class in class order, true for a class to merge, and the new class's name.
    void getSelection(std::vector<bool>& flags, std::string& name) const;

private:
    std::vector<wxCheckBox*> _checks;
    wxTextCtrl* _newName = nullptr;
};

}  // namespace ravol
