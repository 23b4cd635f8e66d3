#pragma once

#include <wx/button.h>
#include <wx/choice.h>

#include <string>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FindWindows.h"

namespace ravol::test {

/// Picks an entry of a choice as the user does: the selection moves, then the event is sent.
inline void pick(wxChoice* choice, int entry) {
    choice->SetSelection(entry);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(entry);
    choice->ProcessWindowEvent(event);
}

/// Presses a button as the user does.
inline void press(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

/// The kinds of number a numeric field holds beyond whole positive ones, as the characters that
/// write them: "." when it reads a fraction ("0.5"), "-" when it reads a negative number ("-1"). The
/// field shows its former text again.
inline std::string takes(NumericControl& field) {
    const wxString former = field.GetValue();
    std::string taken;
    field.ChangeValue("0.5");
    if (field.getDouble() == 0.5) taken += '.';
    field.ChangeValue("-1");
    if (field.getInt() == -1) taken += '-';
    field.ChangeValue(former);
    return taken;
}

/// The modal dialogs opened while it lives: each shows its title and field texts, gets `typed`
/// (one text per field, null for a field left as shown) and answers `button`.
class DialogAnswer {
public:
    struct Seen {
        std::string title;
        std::vector<std::string> shown;
    };

    DialogAnswer(std::vector<const char*> typed, int button)
        : _typed(std::move(typed)),
          _filler(
              [this](wxDialog* dialog) {
                  Seen seen{dialog->GetTitle().utf8_string(), {}};
                  const std::vector<NumericControl*> fields = findWindows<NumericControl>(dialog);
                  for (size_t i = 0; i < fields.size(); ++i) {
                      seen.shown.push_back(fields[i]->GetValue().utf8_string());
                      if (i < _typed.size() && _typed[i] != nullptr) fields[i]->ChangeValue(_typed[i]);
                  }
                  _seen.push_back(seen);
              },
              button) {}

    const std::vector<Seen>& seen() const { return _seen; }

private:
    std::vector<const char*> _typed;
    std::vector<Seen> _seen;
    DialogFiller _filler;
};

}  // namespace ravol::test
