#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/gui/FindWindows.h"

namespace ravol::test {

/// Answers the modal dialogs in turn; each turn may change the dialog and gives its button. Cancel
/// once the turns run out.
class DialogTurns : public wxModalDialogHook {
public:
    explicit DialogTurns(std::vector<std::function<int(wxDialog*)>> turns) : _turns(std::move(turns)) {
        Register();
    }
    ~DialogTurns() override { Unregister(); }
    size_t shown() const { return _shown; }

protected:
    int Enter(wxDialog* dialog) override {
        return _shown < _turns.size() ? _turns[_shown++](dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::function<int(wxDialog*)>> _turns;
    size_t _shown = 0;
};

/// A turn that sets the dialog's first number fields to `values` in order and presses OK.
inline std::function<int(wxDialog*)> typeNumbers(std::vector<double> values) {
    return [values = std::move(values)](wxDialog* dialog) {
        const std::vector<NumericControl*> fields = findWindows<NumericControl>(dialog);
        for (size_t k = 0; k < values.size(); ++k) fields.at(k)->setValue(values[k]);
        return wxID_OK;
    };
}

}  // namespace ravol::test
