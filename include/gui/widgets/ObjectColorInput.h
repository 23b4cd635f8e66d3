#pragma once

#include <wx/panel.h>

#include "kernel/foundation/facies/RGBColor.h"

class wxButton;
class wxColour;
class wxColourData;

namespace ravol {

/// One row of a colour editor: a label and a "Change" button that shows the edited colour. The
/// button opens the colour dialog on colour data shared with the main window's other colour
/// dialogs, so that custom colours stay offered from one dialog to the next; a confirmed choice is
/// written straight into the caller's colour, whose components are in [0, 1].
class ObjectColorInput : public wxPanel {
public:
    /// `colour` belongs to the caller and must outlive the input; its value now is the one
    /// `updateColour` goes back to. `shared` is the colour data the dialogs share (not owned),
    /// null when there is none.
    ObjectColorInput(wxWindow* parent, const wxString& label, RGBColor* colour, wxColourData* shared);
    ~ObjectColorInput() override = default;

    /// The colour dialog; nothing happens without shared colour data.
    void onChange(wxCommandEvent& event);
    /// The edited colour back to its value at construction, and the button with it.
    void updateColour();

    /// A colour as the button shows it: each component times 255, truncated, within 0 and 255.
    static wxColour toolkitColour(const RGBColor& colour);

    wxButton* button() const { return _changeButton; }

private:
    RGBColor _initialColour;
    RGBColor* _colour = nullptr;
    wxColourData* _shared = nullptr;
    wxButton* _changeButton = nullptr;
};

}  // namespace ravol
