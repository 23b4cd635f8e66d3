#pragma once

#include <wx/window.h>

#include <functional>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Runs `change` and draws the window as it left it: once the server has carried out the toolkit's
/// requests (a window is mapped at once on the bare X server of the tests, which has no window
/// manager), the toolkit reads the server's answers, lays out what idle time lays out, then paints
/// the whole window at once and the server draws it. A screenshot then reads the window as the change
/// left it. The toolkit reports no paint for a window that its native children cover entirely, hence
/// no wait for one.
inline void paintedAfter(wxWindow* window, const std::function<void()>& change) {
    change();
    syncWithServer();
    pumpEvents();
    runIdle();
    window->Refresh();
    window->Update();
    pumpEvents();
    syncWithServer();
}

/// Shows a window at the screen's corner, where the bare X server of the tests puts every window,
/// above the others, painted on the screen.
inline void showOnScreen(wxWindow* window) {
    paintedAfter(window, [window] {
        window->Move(0, 0);
        window->Show();
        window->Raise();
    });
}

}  // namespace ravol::test
