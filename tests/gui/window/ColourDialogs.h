#pragma once

#include <dlfcn.h>
#include <wx/colordlg.h>
#include <wx/modalhook.h>

#include <functional>
#include <utility>
#include <vector>

namespace ravol::test {

/// Answers the modal dialogs opened while it lives without showing them. A colour dialog gets the
/// next colour of the list (an invalid colour, and every dialog once they run out, stands for
/// Cancel) after `onColour` has seen its data; any other dialog goes to `other`, whose answer ends it.
class ColourDialogs : public wxModalDialogHook {
public:
    explicit ColourDialogs(std::vector<wxColour> picks, std::function<int(wxDialog*)> other = nullptr)
        : _picks(std::move(picks)), _other(std::move(other)) {
        Register();
    }
    ~ColourDialogs() override { Unregister(); }

    /// Sees (and may change) each colour dialog's data before it is answered.
    std::function<void(wxColourData&)> onColour;
    int colourDialogs() const { return static_cast<int>(_next); }

protected:
    int Enter(wxDialog* dialog) override {
        auto* colours = dynamic_cast<wxColourDialog*>(dialog);
        if (colours == nullptr) return _other ? _other(dialog) : wxID_CANCEL;
        wxColourData& data = colours->GetColourData();
        if (onColour) onColour(data);
        const wxColour pick = _next < _picks.size() ? _picks[_next] : wxNullColour;
        ++_next;
        if (!pick.IsOk()) return wxID_CANCEL;
        data.SetColour(pick);
        choose(colours, pick);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    /// The toolkit's dialog reads its colour back from its native colour selection once it ends:
    /// the pick goes there too, through the GTK calls looked up at run time.
    static void choose(wxColourDialog* dialog, const wxColour& pick) {
        using Selection = void* (*)(void*);
        using SetRgba = void (*)(void*, const double*);
        static const auto selection = reinterpret_cast<Selection>(
            dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
        static const auto set =
            reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
        if (selection == nullptr || set == nullptr) return;
        const double rgba[4] = {pick.Red() / 255.0, pick.Green() / 255.0, pick.Blue() / 255.0, 1.0};
        set(selection(dialog->GetHandle()), rgba);
    }

    std::vector<wxColour> _picks;
    size_t _next = 0;
    std::function<int(wxDialog*)> _other;
};

}  // namespace ravol::test
