#pragma once

#include <string>

namespace ravol {

/// The surface that cuts the deposits shown in the graphic views, and how far it is moved up: a
/// display setting, never given to the kernel nor kept in the project.
struct ZCutParams {
    /// Added to the surface's elevations [m]
    double offset = 0.0;
    /// Full path of the surface grid file; empty when none is chosen.
    std::string file;
};

}  // namespace ravol
