// Snapshots and video frames of a canvas: the frame just drawn, read before the buffers are swapped.
#include <GL/gl.h>

#include <exception>

#include "gui/views/FrameCapture.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/widgets/FileDialogs.h"

namespace ravol {

void InterfaceCanvas::snapshot() {
    // A cancelled dialog still uses up its number.
    ++_snapshot_count;
    const wxString path = FileDialogs::saveFile(this, "Grab graphic window", "*.tif",
                                                wxString::Format("image%03i.tif", _snapshot_count));
    if (path.empty()) return;
    _snapshot_path = path;
    render();
    _snapshot_path.clear();
}

bool InterfaceCanvas::write_snapshot(const wxString& path) const {
    try {
        glFinish();
        return FrameCapture::save_tiff(FrameCapture::read_back(_state._width, _state._height), path);
    } catch (const std::exception&) {
        // No room for the pixels: the frame is skipped like one that cannot be written.
        return false;
    }
}

void InterfaceCanvas::write_frames() {
    if (!_snapshot_path.empty()) write_snapshot(_snapshot_path);
    if (!_state._video_mode) return;
    ++_video_frame;
    // Relative: the frames land in the working folder, the open project's folder.
    write_snapshot("shot_" + _number_text + wxString::Format("_%03i.tif", _video_frame));
}

}  // namespace ravol
