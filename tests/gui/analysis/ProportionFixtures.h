#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <utility>
#include <vector>

#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol::test {

inline const RGBColor RED{1, 0, 0};
inline const RGBColor YELLOW{1, 1, 0};
inline const RGBColor BLUE{0, 0, 1};
inline const RGBColor GREEN{0, 1, 0};

/// The four sand facies CL, PB, SP and CSI in red, yellow, blue and green.
inline FaciesColorMap fourFacies() {
    FaciesColorMap map(true);
    map.addFacies("CL", "Channel Lag", RED);
    map.addFacies("PB", "Point Bar / LAPs", YELLOW);
    map.addFacies("SP", "Sand Plug", BLUE);
    map.addFacies("CSI", "Crevasse Splay I", GREEN);
    return map;
}

/// Answers the modal dialogs in turn; each turn may change the dialog and gives its button. Cancel
/// once the turns run out.
class Turns : public wxModalDialogHook {
public:
    explicit Turns(std::vector<std::function<int(wxDialog*)>> turns) : _turns(std::move(turns)) {
        Register();
    }
    ~Turns() override { Unregister(); }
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

}  // namespace ravol::test
