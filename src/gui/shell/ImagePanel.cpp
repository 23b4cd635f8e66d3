#include "gui/shell/ImagePanel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace ravol {
namespace {

constexpr int BLANK_SIDE = 100;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ImagePanel, wxPanel)
    EVT_PAINT(ImagePanel::on_paint)
wxEND_EVENT_TABLE()
    // clang-format on

    ImagePanel::ImagePanel(wxWindow* parent, const wxString& path, wxBitmapType type)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    const wxLogNull quiet;  // an unreadable image is not worth a message
    if (!wxFileExists(path) || !_bitmap.LoadFile(path, type)) makeBlank();
    SetSize(_bitmap.GetWidth(), _bitmap.GetHeight());
    SetMinSize(wxSize(_bitmap.GetWidth(), _bitmap.GetHeight()));
}

void ImagePanel::makeBlank() {
    _bitmap.Create(BLANK_SIDE, BLANK_SIDE);
    // A new bitmap holds whatever the server had there: paint it white.
    wxMemoryDC dc(_bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

void ImagePanel::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(_bitmap, 0, 0, false);
}

}  // namespace ravol
