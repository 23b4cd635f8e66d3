#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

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

/// Runs `action` inside the loop of the modal dialog that `dialog` answers (null until it is up) once
/// it has the focus (at most 20 s on); when the dialog is still open once the input of the action and
/// the events it raised were handled, ends it with STILL_OPEN (a failure when that input never came
/// through within 20 s, or when no dialog came up).
class ModalAction {
public:
    ModalAction(std::function<wxDialog*()> dialog, std::function<void()> action)
        : _dialog(std::move(dialog)), _action(std::move(action)) {
        _ready.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onReady(); });
        _settled.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onSettled(); });
        _ready.Start(5);
    }
    ModalAction(const ModalAction&) = delete;
    ModalAction& operator=(const ModalAction&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    void onReady() {
        wxDialog* dialog = _dialog();
        if (dialog == nullptr) {
            if (Clock::now() < _deadline) return;
            _ready.Stop();
            ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        wxWindow* focus = wxWindow::FindFocus();
        const bool focused = focus != nullptr && wxGetTopLevelParent(focus) == dialog;
        // Without a window manager nobody hands a shown window the keyboard: ask for it once.
        if (!focused && !_presented && dialog->IsShownOnScreen()) {
            _presented = true;
            dialog->Raise();
        }
        if (!focused && Clock::now() < _deadline) return;
        _ready.Stop();
        dialog->Raise();
        _action();
        if (!dialog->IsModal()) return;
        sendInputMarks(*dialog, _marker);
        _deadline = Clock::now() + BOUND;
        _settled.Start(5);
    }
    void onSettled() {
        wxDialog* dialog = _dialog();
        if (dialog == nullptr || !dialog->IsModal()) {
            _settled.Stop();
            return;
        }
        if (!_marker.seen() && Clock::now() < _deadline) return;
        _settled.Stop();
        if (!_marker.seen()) ADD_FAILURE() << "the simulated input did not reach the dialog";
        pumpEvents();
        if (dialog->IsModal()) dialog->EndModal(STILL_OPEN);
    }

    static constexpr std::chrono::seconds BOUND{20};
    std::function<wxDialog*()> _dialog;
    std::function<void()> _action;
    InputMarkSeen _marker;
    wxTimer _ready;
    wxTimer _settled;
    Clock::time_point _deadline = Clock::now() + BOUND;
    bool _presented = false;
};

/// Shows the dialog modally, runs `action` inside its loop once the dialog has the focus (at most 20 s
/// on), and answers how the dialog ended; STILL_OPEN when it was still open once the input of the
/// action and the events it raised were handled (it is then closed; a failure when that input never
/// came through within 20 s).
inline int whileModal(wxDialog& dialog, const std::function<void()>& action) {
    const ModalAction acting([&dialog] { return &dialog; }, action);
    return dialog.ShowModal();
}

/// Lets the first modal dialog shown while it lives come up as the user sees it, and keeps how it ended.
class OpenedDialog : public wxModalDialogHook {
public:
    OpenedDialog() { Register(); }
    ~OpenedDialog() override { Unregister(); }
    /// The dialog while it is up; null before and after.
    wxDialog* dialog() const { return _ended == wxID_NONE ? _dialog : nullptr; }
    int ended() const { return _ended; }

protected:
    int Enter(wxDialog* dialog) override {
        if (_dialog == nullptr) _dialog = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == _dialog) _ended = dialog->GetReturnCode();
    }

private:
    wxDialog* _dialog = nullptr;
    int _ended = wxID_NONE;
};

/// Runs `open` (a click that shows a modal dialog, such as an "Edit..." button), then `action` inside
/// that dialog's loop as `whileModal` does; answers how the dialog ended, STILL_OPEN when it stayed
/// open.
inline int whileOpenedModal(const std::function<void()>& open, const std::function<void(wxDialog&)>& action) {
    OpenedDialog opened;
    const ModalAction acting([&opened] { return opened.dialog(); }, [&] { action(*opened.dialog()); });
    open();
    return opened.ended();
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
