#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

namespace ravol {

/// A panel that shows one image file at its natural size; a file that cannot be read shows as a
/// blank 100 x 100 square instead.
class ImagePanel : public wxPanel {
public:
    ImagePanel(wxWindow* parent, const wxString& path, wxBitmapType type);

private:
    void makeBlank();
    void on_paint(wxPaintEvent& event);

    wxBitmap _bitmap;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace ravol
