#pragma once

#include <wx/utils.h>
#include <wx/window.h>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Shows a window at the screen's corner, where the bare X server of the tests puts every window
/// (it has no window manager), above the others, and waits until the server has painted it: a
/// screenshot then reads the window and not what lay there before.
inline void showOnScreen(wxWindow* window) {
    window->Move(0, 0);
    window->Show();
    window->Raise();
    for (int round = 0; round < 20; ++round) {
        window->Refresh();
        window->Update();
        pumpEvents();
        wxMilliSleep(25);
    }
}

}  // namespace ravol::test
