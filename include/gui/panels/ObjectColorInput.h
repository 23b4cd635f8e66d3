#pragma once

#include <wx/panel.h>

#include "kernel/foundation/facies/RGBColor.h"

class wxButton;
class wxColour;

namespace ravol {

/// One row of a colour editor: a label and a "Change" button that shows the edited colour. The
/// button opens the colour dialog on the main window's shared colour data, so that custom colours
/// stay offered from one dialog to the next; a confirmed choice is written straight into the
/// caller's colour, whose components are in [0, 1].
class ObjectColorInput : public wxPanel {
public:
    /// `colour` belongs to the caller and must outlive the input; its value now is the one
    /// `updateColour` goes back to.
    ObjectColorInput(wxWindow* parent, const wxString& label, RGBColor* colour);
    ~ObjectColorInput() override = default;

    /// The colour dialog; nothing happens unless the application's top window is the main window.
    void onChange(wxCommandEvent& event);
    /// The edited colour back to its value at construction, and the button with it.
    void updateColour();

    /// A colour as the button shows it: each component times 255, truncated, within 0 and 255.
    static wxColour toolkitColour(const RGBColor& colour);

    wxButton* button() const { return _changeButton; }

private:
    RGBColor _initialColour;
    RGBColor* _colour = nullptr;
    wxButton* _changeButton = nullptr;
};

}  // namespace ravol
