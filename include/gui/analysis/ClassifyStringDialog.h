#pragma once

#include <string>
#include <vector>

#include "gui/analysis/ClassEditDialog.h"

class wxCommandEvent;
class wxListBox;

namespace ravol {

/// Asks for a new order of the classes of a proportion viewer: a list moved line by line with Up and
/// Down, or reversed whole with Revert. Invariant: `_keys` follows the lines of `_list`.
class ClassifyStringDialog : public ClassEditDialog {
public:
    ClassifyStringDialog(const std::vector<std::string>& keys, const std::vector<std::string>& names,
                         wxWindow* parent);
    ~ClassifyStringDialog() override;

    /// The class keys in the order the user left them.
    std::vector<std::string> getKeys() const { return _keys; }

    void onUp(wxCommandEvent& event);
    void onDown(wxCommandEvent& event);
    void onRevert(wxCommandEvent& event);

private:
    /// Swaps line `s` with line `s + 1`, keys with them, and selects line `selected`.
    void swapLines(int s, int selected);

    wxListBox* _list = nullptr;
    std::vector<std::string> _keys;
};

}  // namespace ravol
