#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>

namespace ravol::test {

/// What `whileModal` answers when the action left the dialog open.
inline constexpr int STILL_OPEN = -100;

/// Shows the dialog modally, runs `action` inside its loop once it is up, and answers how the
/// dialog ended; STILL_OPEN when it was still open 3 seconds later (it is then closed).
inline int whileModal(wxDialog& dialog, const std::function<void()>& action) {
    wxTimer act;
    wxTimer giveUp;
    act.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        dialog.Raise();
        action();
        giveUp.StartOnce(3000);
    });
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(STILL_OPEN); });
    act.StartOnce(300);
    return dialog.ShowModal();
}

}  // namespace ravol::test
