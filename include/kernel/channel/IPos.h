#pragma once

#include <cstdint>

namespace ravol {

/// The indices (i along x, j along y) of one grid cell.
struct IPos {
    int32_t i = 0;
    int32_t j = 0;
};

}  // namespace ravol
