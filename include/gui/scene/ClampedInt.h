#pragma once

#include <algorithm>
#include <cmath>

namespace ravol {

/// A value of the views as a whole number for a label or a pixel: truncated toward zero, held
/// within a billion either way; 0 for a value that is not a number, as the sizes of a view without
/// extent (no domain, a collapsed range) are.
inline int clampedInt(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

}  // namespace ravol
