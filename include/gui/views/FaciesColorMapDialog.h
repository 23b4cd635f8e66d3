#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "kernel/foundation/facies/RGBColor.h"

class wxColourData;
class wxNotebook;

namespace ravol {

class FaciesColorMap;
class GraphicWindowRegistry;
class ObjectColorInput;

/// Edits a facies colour map in place: a page of one colour chooser per facies entry and a page of
/// one per grain-size entry. Apply (only with a registry) redraws every graphic window, Reset
/// brings back the colours the map had when the dialog opened; undoing a cancelled edit is the
/// caller's task. Keys without modifiers: Enter OK, Escape Cancel, A Apply, R Reset.
class FaciesColorMapDialog : public wxDialog {
public:
    /// Button identifiers of Apply and Reset.
    static constexpr int ID_APPLY = 0;
    static constexpr int ID_RESET = 1;

    /// `names` are the facies long names; an entry without one is labelled by its abbreviation.
    /// `shared` is the colour data every row's colour dialog opens on (not owned); without it the
    /// rows' buttons change nothing.
    FaciesColorMapDialog(FaciesColorMap* colormap, const std::vector<std::string>& names, wxWindow* parent,
                         GraphicWindowRegistry* registry, wxColourData* shared);
    ~FaciesColorMapDialog() override = default;

    void on_apply(wxCommandEvent& event);
    void on_reset(wxCommandEvent& event);

    const std::vector<ObjectColorInput*>& facies_inputs() const { return _facies_inputs; }
    const std::vector<ObjectColorInput*>& grain_inputs() const { return _grain_inputs; }

private:
    /// A scrolled page of the notebook holding one chooser per label, each editing its colour.
    wxWindow* build_page(wxNotebook* book, const std::vector<wxString>& labels,
                         const std::vector<RGBColor*>& colours, std::vector<ObjectColorInput*>& inputs);
    void build_buttons(wxSizer* sizer);
    void on_key(wxKeyEvent& event);

    GraphicWindowRegistry* _registry = nullptr;
    FaciesColorMap* _colormap = nullptr;
    wxColourData* _shared = nullptr;
    std::vector<ObjectColorInput*> _facies_inputs;
    std::vector<ObjectColorInput*> _grain_inputs;
};

}  // namespace ravol
