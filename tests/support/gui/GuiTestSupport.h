#pragma once

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxTextCtrl;
class wxWindow;

namespace ravol::test {

/// The main window's File menu: the file history's first entry, the newest recent project.
inline constexpr int NEWEST_RECENT = 5051;

/// Runs the events waiting in the toolkit's queue, paints included.
void pumpEvents();

/// Runs the events waiting in the toolkit's queue, then one round of idle events.
void runIdle();

/// Runs events and idle rounds until `done` answers true or `seconds` pass; answers `done`.
bool pumpUntil(const std::function<bool()>& done, double seconds);

/// Waits until the X server has carried out every request the toolkit sent it (drawing included).
void syncWithServer();

/// Types `text` into a field on screen as the user does, key by key at the keyboard, after emptying
/// it; answers the field's text once it holds what was typed, or after a few seconds what it holds.
std::string typeInto(wxTextCtrl& field, const std::string& text);

/// A dialog that hides and destroys itself, events pumped, when it goes.
using OwnedDialog = std::unique_ptr<wxDialog, void (*)(wxDialog*)>;
OwnedDialog owned(wxDialog* dialog);

/// What the screen shows of a window (widgets and OpenGL canvas alike), read from the X server.
wxImage screenshot(wxWindow* window);

/// Saves the screenshot of a window as "<name>.png" in the build's screenshot folder; answers the
/// image.
wxImage saveScreenshot(wxWindow* window, const std::string& name);

/// The columns of an image that hold at least one pixel of exactly this colour, left to right.
std::vector<int> columnsOf(const wxImage& image, unsigned char r, unsigned char g, unsigned char b);

/// The number of distinct colours of an image.
size_t countColours(const wxImage& image);

/// Answers the modal dialogs opened while it lives without showing them: they get the given answers
/// in turn, then Cancel, which ends a dialog that would otherwise come back until its input passes;
/// every dialog's class, title and message are recorded.
class ModalAnswers : public wxModalDialogHook {
public:
    struct Seen {
        std::string className;
        std::string title;
        std::string message;
    };

    explicit ModalAnswers(std::vector<int> answers = {});
    ~ModalAnswers() override;

    const std::vector<Seen>& seen() const { return _seen; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::vector<int> _answers;
    size_t _next = 0;
    std::vector<Seen> _seen;
};

}  // namespace ravol::test
