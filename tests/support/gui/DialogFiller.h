#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <utility>

namespace ravol::test {

/// While it lives, every modal dialog is handed to `fill` instead of being shown, then answers
/// `answer`, as if the user had typed and pressed that button.
class DialogFiller : public wxModalDialogHook {
public:
    explicit DialogFiller(std::function<void(wxDialog*)> fill, int answer = wxID_OK)
        : _fill(std::move(fill)), _answer(answer) {
        Register();
    }
    ~DialogFiller() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        _fill(dialog);
        return _answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> _fill;
    int _answer;
};

}  // namespace ravol::test
