#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <cstddef>
#include <functional>
#include <utility>

namespace ravol::test {

/// While it lives, hands the first `dialogs` modal dialogs to `fill` instead of showing them, then
/// answers `answer`, as if the user had typed and pressed that button. A dialog beyond them (one that
/// comes back because its input did not pass) fails the test and gets Cancel, which ends it instead of
/// asking again without end. A filler that answers Cancel takes every dialog: none comes back.
class DialogFiller : public wxModalDialogHook {
public:
    explicit DialogFiller(std::function<void(wxDialog*)> fill, int answer = wxID_OK, size_t dialogs = 1)
        : _fill(std::move(fill)), _answer(answer), _dialogs(dialogs) {
        Register();
    }
    ~DialogFiller() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (_answer != wxID_CANCEL && _shown == _dialogs) {
            ADD_FAILURE() << "one dialog too many: \"" << dialog->GetTitle().utf8_string() << "\" after the "
                          << _dialogs << " expected";
            return wxID_CANCEL;
        }
        ++_shown;
        _fill(dialog);
        return _answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> _fill;
    int _answer;
    size_t _dialogs;
    size_t _shown = 0;
};

}  // namespace ravol::test
