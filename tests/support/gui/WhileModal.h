#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// What `whileModal` answers when the action left the dialog open.
inline constexpr int STILL_OPEN = -100;

/// Notes the release of the Shift key that `whileModal` sends after the action: the X server
/// delivers the simulated input in order, so once it is seen every key of the action was handled.
class ShiftReleaseSeen : public wxEventFilter {
public:
    ShiftReleaseSeen() { wxEvtHandler::AddFilter(this); }
    ~ShiftReleaseSeen() override { wxEvtHandler::RemoveFilter(this); }
    ShiftReleaseSeen(const ShiftReleaseSeen&) = delete;
    ShiftReleaseSeen& operator=(const ShiftReleaseSeen&) = delete;

    bool seen() const { return _seen; }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT)
            _seen = true;
        return Event_Skip;
    }

private:
    bool _seen = false;
};

/// Shows the dialog modally, runs `action` inside its loop once the dialog has the focus (at most 20 s
/// on), and answers how the dialog ended; STILL_OPEN when it was still open once the input of the
/// action and the events it raised were handled (it is then closed). A text field does not pass the
/// Shift release on, so with the focus in one the answer comes after 3 s.
inline int whileModal(wxDialog& dialog, const std::function<void()>& action) {
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::seconds(20);
    const auto settling = std::chrono::seconds(3);
    ShiftReleaseSeen marker;
    wxTimer ready;
    wxTimer settled;
    auto deadline = Clock::now() + bound;
    ready.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* focus = wxWindow::FindFocus();
        const bool focused = focus != nullptr && wxGetTopLevelParent(focus) == &dialog;
        if (!focused && Clock::now() < deadline) return;
        ready.Stop();
        dialog.Raise();
        action();
        if (!dialog.IsModal()) return;
        wxUIActionSimulator().KeyUp(WXK_SHIFT);
        deadline = Clock::now() + settling;
        settled.Start(5);
    });
    settled.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsModal()) {
            settled.Stop();
            return;
        }
        if (!marker.seen() && Clock::now() < deadline) return;
        settled.Stop();
        pumpEvents();
        if (dialog.IsModal()) dialog.EndModal(STILL_OPEN);
    });
    ready.Start(5);
    return dialog.ShowModal();
}

}  // namespace ravol::test
