/*
 * Edits the colours of a facies colour map on two notebook pages, one for facies and one for grain
 * sizes. The choosers receive pointers to the map's own colours, so nothing is copied back here:
 * OK and Cancel differ only in the modal result the caller gets. Apply redraws the graphic windows
 * of the registry, and Reset goes through the choosers kept from both pages. The keyboard offers
 * the same four actions.
 */
#include "gui/views/FaciesColorMapDialog.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>

#include "gui/views/GraphicWindowRegistry.h"
#include "gui/widgets/ObjectColorInput.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol {
namespace {

/// The tallest a page grows before it scrolls [pixels].
constexpr int PAGE_HEIGHT = 560;

}  // namespace

FaciesColorMapDialog::FaciesColorMapDialog(FaciesColorMap* colormap, const std::vector<std::string>& names,
                                           wxWindow* parent, GraphicWindowRegistry* registry,
                                           wxColourData* shared)
    : wxDialog(parent, wxID_ANY, "Change Colors Dialog", wxDefaultPosition, wxDefaultSize, wxCAPTION,
               "Change Colors Dialog"),
      _registry(registry),
      _colormap(colormap),
      _shared(shared) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* book = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    std::vector<wxString> labels;
    std::vector<RGBColor*> colours;
    for (size_t i = 0; i < _colormap->_map.size(); ++i) {
        wxString label = wxString::FromUTF8(_colormap->_map[i]._name);
        // The names may be fewer than the map's entries or partly empty: entry "F1" with the name
        // "Sand" reads "F1 (Sand)", and without one stays "F1".
        if (i < names.size() && !names[i].empty()) label += " (" + wxString::FromUTF8(names[i]) + ")";
        labels.push_back(label);
        // This address points into the map's container, so entries may not be added or removed
        // while the dialog lives.
        colours.push_back(&_colormap->_map[i]._color);
    }
    book->AddPage(build_page(book, labels, colours, _facies_inputs), "Facies Colors", true);
    labels.clear();
    colours.clear();
    // One chooser per grain entry the map holds: an edited map may have lost some of the 16.
    for (ColorEntry& entry : _colormap->_grmap) {
        labels.push_back(wxString::FromUTF8(entry._name));
        colours.push_back(&entry._color);
    }
    book->AddPage(build_page(book, labels, colours, _grain_inputs), "Grain Size Colors", false);
    sizer->Add(book, 0, wxEXPAND | wxALL, 5);
    build_buttons(sizer);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

// Labels and colours run in parallel, one row for each index. The page owns the choosers as their
// parent window; inputs only collects pointers to them for on_reset().
wxWindow* FaciesColorMapDialog::build_page(wxNotebook* book, const std::vector<wxString>& labels,
                                           const std::vector<RGBColor*>& colours,
                                           std::vector<ObjectColorInput*>& inputs) {
    auto* page = new wxScrolledWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                      "panel");
    page->SetScrollbars(SCROLL_UNIT, SCROLL_UNIT, SCROLL_UNITS, SCROLL_UNITS);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (size_t k = 0; k < labels.size(); ++k) {
        auto* input = new ObjectColorInput(page, labels[k], colours[k], _shared);
        inputs.push_back(input);
        sizer->Add(input, 1, wxEXPAND | wxALL, 2);
    }
    page->SetSizer(sizer);
    // The page shows every row it can within PAGE_HEIGHT and scrolls for the others.
    const wxSize rows = sizer->GetMinSize();
    // Rows 300 pixels high give a page of 300, rows of 900 a page of 560 that scrolls. The extra
    // width leaves room for the vertical scroll bar.
    page->SetMinSize(wxSize(rows.x + SCROLL_UNIT, std::min(rows.y, PAGE_HEIGHT)));
    return page;
}

void FaciesColorMapDialog::build_buttons(wxSizer* sizer) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto add = [this, row](int id, const wxString& label) {
        row->Add(new wxButton(this, id, label), 1, wxALL | wxALIGN_CENTER, 5);
    };
    add(wxID_OK, "OK");
    // Without a registry there is no window to redraw, so the button is left out; the A key makes
    // the same test.
    if (_registry != nullptr) add(ID_APPLY, "Apply");
    add(ID_RESET, "Reset");
    add(wxID_CANCEL, "Cancel");
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    // OK and Cancel need no binding: wxDialog handles these standard ids itself.
    Bind(wxEVT_BUTTON, &FaciesColorMapDialog::on_apply, this, ID_APPLY);
    Bind(wxEVT_BUTTON, &FaciesColorMapDialog::on_reset, this, ID_RESET);
    Bind(wxEVT_CHAR_HOOK, &FaciesColorMapDialog::on_key, this);
}

// The hook sees a key before the focused control does. Keys it handles stop here; the others, and
// those pressed with a modifier such as Ctrl or Shift, are skipped so that they reach their
// control.
void FaciesColorMapDialog::on_key(wxKeyEvent& event) {
    if (event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // EndModal is valid only while the dialog runs modally.
            if (IsModal()) EndModal(wxID_OK);
            break;
        case WXK_ESCAPE:
            if (IsModal()) EndModal(wxID_CANCEL);
            break;
        // Letter keys arrive as upper-case codes, so a plain "a" matches.
        case 'A':
            if (_registry != nullptr) _registry->rebuild_all(false);
            break;
        case 'R': {
            // on_reset() ignores its event, so an empty one will do.
            wxCommandEvent none;
            on_reset(none);
            break;
        }
        default:
            event.Skip();
    }
}

void FaciesColorMapDialog::on_apply(wxCommandEvent&) {
    if (_registry != nullptr) _registry->rebuild_all(false);
}

void FaciesColorMapDialog::on_reset(wxCommandEvent&) {
    for (ObjectColorInput* input : _facies_inputs) input->updateColour();
    for (ObjectColorInput* input : _grain_inputs) input->updateColour();
}

}  // namespace ravol
