#pragma once

#include <cstdint>

namespace ravol {

/// One cell of a route: its indices (possibly in the margins, outside the grid) and its relative
/// surface elevation, water included [m].
struct PathCell {
    int32_t i = 0;
    int32_t j = 0;
    double z = 0.0;
};

}  // namespace ravol
