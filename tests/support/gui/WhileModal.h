#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// What `whileModal` answers when the action left the dialog open.
inline constexpr int STILL_OPEN = -100;

/// Notes the input that `whileModal` sends after the action: the release of the Shift key, then a
/// move of the pointer onto the dialog. The X server delivers the simulated input in order, so once
/// either is seen every key of the action was handled; a text field keeps the Shift release to itself,
/// the pointer's move still comes through.
class InputMarkSeen : public wxEventFilter {
public:
    InputMarkSeen() { wxEvtHandler::AddFilter(this); }
    ~InputMarkSeen() override { wxEvtHandler::RemoveFilter(this); }
    InputMarkSeen(const InputMarkSeen&) = delete;
    InputMarkSeen& operator=(const InputMarkSeen&) = delete;

    bool seen() const { return _seen; }
    /// The point of the screen where the pointer's move ends.
    void pointerEndsAt(const wxPoint& screen) { _pointerEnd = screen; }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT) _seen = true;
        if (type == wxEVT_MOTION) {
            const auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            const wxPoint at = static_cast<wxMouseEvent&>(event).GetPosition();
            if (window != nullptr && window->ClientToScreen(at) == _pointerEnd) _seen = true;
        }
        return Event_Skip;
    }

private:
    bool _seen = false;
    wxPoint _pointerEnd = wxDefaultPosition;
};

/// Sends the marks that `InputMarkSeen` waits for: the Shift release, then the pointer onto the dialog's
/// client area, through a neighbouring point so that it moves wherever it was.
inline void sendInputMarks(wxDialog& dialog, InputMarkSeen& marks) {
    const wxPoint end = dialog.ClientToScreen(wxPoint(2, 2));
    marks.pointerEndsAt(end);
    wxUIActionSimulator input;
    input.KeyUp(WXK_SHIFT);
    input.MouseMove(end + wxPoint(1, 1));
    input.MouseMove(end);
}

/// Shows the dialog modally, runs `action` inside its loop once the dialog has the focus (at most 20 s
/// on), and answers how the dialog ended; STILL_OPEN when it was still open once the input of the
/// action and the events it raised were handled (it is then closed; a failure when that input never
/// came through within 20 s).
inline int whileModal(wxDialog& dialog, const std::function<void()>& action) {
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::seconds(20);
    InputMarkSeen marker;
    wxTimer ready;
    wxTimer settled;
    auto deadline = Clock::now() + bound;
    bool presented = false;
    ready.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* focus = wxWindow::FindFocus();
        const bool focused = focus != nullptr && wxGetTopLevelParent(focus) == &dialog;
        // Without a window manager nobody hands a shown window the keyboard: ask for it once.
        if (!focused && !presented && dialog.IsShownOnScreen()) {
            presented = true;
            dialog.Raise();
        }
        if (!focused && Clock::now() < deadline) return;
        ready.Stop();
        dialog.Raise();
        action();
        if (!dialog.IsModal()) return;
        sendInputMarks(dialog, marker);
        deadline = Clock::now() + bound;
        settled.Start(5);
    });
    settled.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsModal()) {
            settled.Stop();
            return;
        }
        if (!marker.seen() && Clock::now() < deadline) return;
        settled.Stop();
        if (!marker.seen()) ADD_FAILURE() << "the simulated input did not reach the dialog";
        pumpEvents();
        if (dialog.IsModal()) dialog.EndModal(STILL_OPEN);
    });
    ready.Start(5);
    return dialog.ShowModal();
}

/// Shows `text` in the toolkit's generic box, with the title, buttons and icon of `style`, and saves
/// its screenshot as `name`: the box as the user sees it, for the eye.
inline void screenshotOfBox(wxWindow* parent, const std::string& text, const std::string& title, long style,
                            const std::string& name) {
    wxGenericMessageDialog box(parent, wxString::FromUTF8(text), wxString::FromUTF8(title), style);
    whileModal(box, [&] {
        saveScreenshot(&box, name);
        box.EndModal(wxID_CANCEL);
    });
}

}  // namespace ravol::test
