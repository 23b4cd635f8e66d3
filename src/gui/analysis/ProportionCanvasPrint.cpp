// Printing and copying a proportion viewer: the window's layout of diagrams on a printed page, or
// as a picture of the window's client size on the clipboard.
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <exception>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionPrintout.h"
#include "gui/console/MessageBoxes.h"

namespace ravol {
namespace {

const char* const PRINT_FAILED = "Error during printing.";
const char* const COPY_FAILED = "Data could not be copied to clipboard.";

/// Puts the bitmap on the clipboard and leaves it there after the program ends; false when the
/// clipboard cannot be opened or refuses it.
bool toClipboard(const wxBitmap& bitmap) {
    wxClipboardLocker locker;
    if (!locker) return false;
    if (!wxTheClipboard->SetData(new wxBitmapDataObject(bitmap))) return false;
    // Without a clipboard manager there is nothing to flush to; the copy holds while we run.
    wxTheClipboard->Flush();
    return true;
}

}  // namespace

void ProportionCanvas::onPrint(wxCommandEvent&) {
    if (_props.empty() || !_updated) return;
    wxPrintDialogData data;
    wxPrinter printer(&data);
    ProportionPrintout printout(*this, _title);
    // A cancelled dialog ends here too: the user is told the page did not go out.
    if (!printer.Print(this, &printout, true)) MessageBoxes::show(PRINT_FAILED, "Warning");
}

void ProportionCanvas::onCopy(wxCommandEvent&) {
    const wxSize client = GetClientSize();
    wxBitmap bitmap;
    if (client.x > 0 && client.y > 0) bitmap.Create(client);
    if (!bitmap.IsOk() || !copyPicture(bitmap) || !toClipboard(bitmap))
        MessageBoxes::show(COPY_FAILED, "Warning");
}

bool ProportionCanvas::copyPicture(wxBitmap& bitmap) {
    wxMemoryDC dc(bitmap);
    if (!dc.IsOk()) return false;
    // A blank page under the diagrams: the window's background colour is not part of the copy.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    try {
        if (!_props.empty()) drawProportions(dc, bitmap.GetWidth(), bitmap.GetHeight());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace ravol
