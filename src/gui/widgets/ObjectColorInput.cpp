/*
 * Shows a label and a button whose background is the current colour, and lets the user change that
 * colour through the toolkit's dialog. The colour belongs to the caller and is written in place
 * through a pointer, so it must outlive the panel. RGBColor holds parts from 0 to 1 and the
 * toolkit bytes from 0 to 255, and the code converts at each crossing.
 */
#include "gui/widgets/ObjectColorInput.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kernel/foundation/base/NumericCast.h"

namespace ravol {

ObjectColorInput::ObjectColorInput(wxWindow* parent, const wxString& label, RGBColor* colour,
                                   wxColourData* shared)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      _initialColour(*colour),
      _colour(colour),
      _shared(shared) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, label), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    _changeButton = new wxButton(this, 0, "Change");
    _changeButton->SetBackgroundColour(toolkitColour(*_colour));
    sizer->Add(_changeButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    _changeButton->Bind(wxEVT_BUTTON, &ObjectColorInput::onChange, this);
}

wxColour ObjectColorInput::toolkitColour(const RGBColor& colour) {
    // Saturation keeps a part above 1 from wrapping round: 1.2 gives 306, which is held at 255.
    return {NumericCast::saturateToByte(colour._red * 255), NumericCast::saturateToByte(colour._green * 255),
            NumericCast::saturateToByte(colour._blue * 255), wxALPHA_OPAQUE};
}

void ObjectColorInput::onChange(wxCommandEvent&) {
    // Without shared data the button does nothing and no dialog opens.
    if (_shared == nullptr) return;
    wxColourData& shared = *_shared;
    // The dialog opens on this button's colour, not on the one last left in the shared data by
    // another user of it.
    shared.SetColour(_changeButton->GetBackgroundColour());
    wxColourDialog dialog(this, &shared);
    if (dialog.ShowModal() != wxID_OK) return;
    // The whole data is copied back, so the custom colours defined in the dialog are offered again
    // next time.
    shared = dialog.GetColourData();
    const wxColour chosen = shared.GetColour();
    *_colour = RGBColor{chosen.Red() / 255.0, chosen.Green() / 255.0, chosen.Blue() / 255.0};
    _changeButton->SetBackgroundColour(chosen);
}

// Undoes the choices made since construction, in the caller's colour and on the button together.
void ObjectColorInput::updateColour() {
    *_colour = _initialColour;
    _changeButton->SetBackgroundColour(toolkitColour(*_colour));
}

}  // namespace ravol
