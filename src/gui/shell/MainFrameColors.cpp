// The facies colours of the Edit menu: the colour dialog, the defaults, and the colour-map files.
#include <wx/colourdata.h>

#include <algorithm>

#include "gui/console/FaciesColorFile.h"
#include "gui/console/MessageBoxes.h"
#include "gui/shell/MainFrame.h"
#include "gui/views/FaciesColorMapDialog.h"
#include "gui/widgets/FileDialogs.h"
#include "kernel/foundation/base/NumericCast.h"

namespace ravol {
namespace {

/// A colour component as a custom colour keeps it: times 255, truncated, its low 8 bits.
unsigned char low_byte(double component) {
    // A component of 1.0 gives 255 and 0.5 gives 127. One above 1 wraps round instead of stopping
    // at 255: 1.5 makes 382, whose low 8 bits are 126.
    return static_cast<unsigned char>(NumericCast::saturateToInt32(component * 255) & 0xFF);
}

}  // namespace

void MainFrame::load_custom_colours() {
    // The colour data has NUM_CUSTOM custom slots, so facies past that number get none. With fewer
    // facies than slots, the remaining slots keep what they held.
    const size_t count = std::min(_facies_colors._map.size(), static_cast<size_t>(wxColourData::NUM_CUSTOM));
    for (size_t i = 0; i < count; ++i) {
        const RGBColor& c = _facies_colors._map[i]._color;
        _colour_data.SetCustomColour(static_cast<int>(i), wxColour(low_byte(c._red), low_byte(c._green),
                                                                   low_byte(c._blue), wxALPHA_OPAQUE));
    }
}

void MainFrame::on_change_colors(wxCommandEvent&) {
    // The dialog edits _facies_colors in place through the pointer it is given, so Cancel needs
    // this copy to undo the edits.
    const FaciesColorMap before = _facies_colors;
    FaciesColorMapDialog dialog(&_facies_colors, _facies_colors._names, this, &_gws, &_colour_data);
    if (dialog.ShowModal() == wxID_CANCEL) {
        _facies_colors = before;
    } else {
        load_custom_colours();
    }
    // Rebuilt on both outcomes, so that after Cancel too the views are drawn from the colours now
    // in force.
    _gws.rebuild_all(false);
}

void MainFrame::on_restore_colors(wxCommandEvent&) {
    _facies_colors.resetToDefaults();
    // The custom colours are a copy of the map, so they have to be filled again whenever the map
    // is replaced.
    load_custom_colours();
    _gws.rebuild_all(false);
}

void MainFrame::on_load_facies_colors(wxCommandEvent&) {
    const wxString path = FileDialogs::openFile(this, "Load Facies Colormap");
    if (path.empty()) return;
    std::string alert;
    // A load that is refused leaves every colour as it was.
    if (FaciesColorFile::load(_facies_colors, path.utf8_string(), alert) != FaciesColorFile::Load::LOADED) {
        MessageBoxes::show(alert, "Alert");
        return;
    }
    load_custom_colours();
    _gws.rebuild_all(false);
}

void MainFrame::on_save_facies_colors(wxCommandEvent&) {
    const wxString path = FileDialogs::saveFile(this, "Save Facies Colormap");
    if (path.empty()) return;
    // The save answers with the reason it failed; an empty text means that the file was written.
    const std::string failure = FaciesColorFile::save(_facies_colors, path.utf8_string());
    if (!failure.empty()) MessageBoxes::show("Error: Cannot save the facies colormap.\n" + failure, "Error!");
}

}  // namespace ravol
