#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Notes a paint of a window or of a window inside it.
class PaintSeen : public wxEventFilter {
public:
    explicit PaintSeen(const wxWindow* window) : _window(window) { wxEvtHandler::AddFilter(this); }
    ~PaintSeen() override { wxEvtHandler::RemoveFilter(this); }
    PaintSeen(const PaintSeen&) = delete;
    PaintSeen& operator=(const PaintSeen&) = delete;

    bool seen() const { return _seen; }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        for (const auto* w = dynamic_cast<const wxWindow*>(event.GetEventObject()); w != nullptr;
             w = w->GetParent()) {
            if (w == _window) _seen = true;
        }
        return Event_Skip;
    }

private:
    const wxWindow* _window;
    bool _seen = false;
};

/// Shows a window at the screen's corner, where the bare X server of the tests puts every window
/// (it has no window manager), above the others, and waits until the toolkit has painted it and the
/// server has drawn what it painted: a screenshot then reads the window and not what lay there before.
inline void showOnScreen(wxWindow* window) {
    PaintSeen painted(window);
    window->Move(0, 0);
    window->Show();
    window->Raise();
    window->Refresh();
    if (!pumpUntil([&] { return painted.seen(); }, 20.0)) ADD_FAILURE() << "the window was never painted";
    // Layout left to idle time may still move or resize children: paint what that invalidated.
    runIdle();
    window->Refresh();
    window->Update();
    pumpEvents();
    syncWithServer();
}

}  // namespace ravol::test
