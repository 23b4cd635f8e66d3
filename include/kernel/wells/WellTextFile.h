#pragma once

#include <string>

namespace ravol {

class Core;

/// The keyword well file: a head (X_WELL, Y_WELL, Z_TOP), a bottom elevation (Z_BOTTOM) and, after the
/// "Ascii" section line, one row per sample from the top down. A vertical file gives each sample's depth
/// below Z_TOP, a deviated file its bottom point (XS_BOT, YS_BOT, ZS_BOT columns). The attribute is a
/// facies code (standard), a word (discrete) or a number (continuous). Lengths and elevations in [m],
/// ages in [iterations]. Failures leave their text in `message` (the core's message).
class WellTextFile {
public:
    /// Empties the core and fills it from the file; the samples read before a failure stay.
    static bool read(Core& core, const std::string& path, std::string& message);
    /// Writes the core, vertical or deviated, standard or not, under one line of header text.
    /// The file is written aside and renamed into place, so that a failure keeps what stood there.
    static bool write(const Core& core, const std::string& path, const std::string& header,
                      std::string& message);
};

}  // namespace ravol
