#include "gui/views/FrameCapture.h"

#include <GL/gl.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace ravol {

wxImage FrameCapture::read_back(int width, int height) {
    if (width <= 0 || height <= 0) return wxImage();
    // (w + 1) x h x 3 bytes holds every padded row.
    std::vector<unsigned char> rows((static_cast<size_t>(width) + 1) * static_cast<size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    return from_rows(rows.data(), width, height);
}

wxImage FrameCapture::from_rows(const unsigned char* rows, int width, int height) {
    if (width <= 0 || height <= 0) return wxImage();
    wxImage image(width, height, false);
    const size_t stride = row_stride(width);
    const size_t line = static_cast<size_t>(width) * 3;
    unsigned char* data = image.GetData();
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const unsigned char* row = rows + (static_cast<size_t>(height) - 1 - y) * stride;
        std::copy(row, row + line, data + y * line);
    }
    return image;
}

size_t FrameCapture::row_stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
}

bool FrameCapture::save_tiff(const wxImage& image, const wxString& path) {
    if (!image.IsOk() || path.empty()) return false;
    // A frame that cannot be written is simply not there: no box in the middle of a run.
    const wxLogNull quiet;
    return image.SaveFile(path, wxBITMAP_TYPE_TIFF);
}

}  // namespace ravol
