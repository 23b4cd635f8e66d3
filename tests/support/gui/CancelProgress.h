#pragma once

#include <wx/eventfilter.h>
#include <wx/progdlg.h>

#include <string>
#include <utility>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Presses Cancel on the progress display once it shows `steps` done, from the events the display
/// lets through while the kernel works; the display is saved as the screenshot `screenshot` then.
class CancelProgress : public wxEventFilter {
public:
    CancelProgress(int steps, std::string screenshot) : _steps(steps), _screenshot(std::move(screenshot)) {
        wxEvtHandler::AddFilter(this);
    }
    ~CancelProgress() override { wxEvtHandler::RemoveFilter(this); }
    CancelProgress(const CancelProgress&) = delete;
    CancelProgress& operator=(const CancelProgress&) = delete;

    int FilterEvent(wxEvent&) override {
        if (_pressedAt >= 0) return Event_Skip;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
            wxWindow* cancel = progress != nullptr ? progress->FindWindow(wxID_CANCEL) : nullptr;
            if (cancel == nullptr || progress->GetValue() < _steps) continue;
            _pressedAt = progress->GetValue();
            _range = progress->GetRange();
            _title = progress->GetTitle().utf8_string();
            saveScreenshot(progress, _screenshot);
            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(cancel);
            cancel->ProcessWindowEvent(press);
            break;
        }
        return Event_Skip;
    }
    /// The display's value when Cancel was pressed, or -1.
    int pressedAt() const { return _pressedAt; }
    int range() const { return _range; }
    const std::string& title() const { return _title; }

    /// True while a progress display is on screen.
    static bool displayShown() {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<wxGenericProgressDialog*>(window) != nullptr) return true;
        }
        return false;
    }

private:
    int _steps;
    std::string _screenshot;
    int _pressedAt = -1;
    int _range = 0;
    std::string _title;
};

}  // namespace ravol::test
