#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>

namespace ravol {

/// The colour buffer being drawn by the current OpenGL context, read back as an RGB image and saved
/// as a TIFF file. The rows come from the back buffer bottom first, with the default pack alignment
/// of 4 (each row 3 w bytes rounded up to a multiple of 4); the image holds them top row first.
class FrameCapture {
public:
    /// The w x h pixels from the origin of the back buffer, read before the buffers are swapped; an
    /// invalid image for an empty size.
    static wxImage read_back(int width, int height);
    /// Rows packed as the back buffer gives them (bottom row first, alignment 4) as an image.
    static wxImage from_rows(const unsigned char* rows, int width, int height);
    /// Row length of a read-back [bytes]: 3 w rounded up to a multiple of 4.
    static size_t row_stride(int width);
    /// Saves a lossless RGB TIFF, quietly; false when the image is invalid or cannot be written.
    static bool save_tiff(const wxImage& image, const wxString& path);
};

}  // namespace ravol
