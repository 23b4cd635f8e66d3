#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace ravol {

/// Checked conversions of reals from outside input into integers.
/// Converting a non-finite or out-of-range real to an integer is undefined behaviour in C++;
/// these refuse or saturate instead.
namespace NumericCast {

/// True and the truncated value when `value` is finite and its truncation fits in int32.
bool toInt32(double value, int32_t& result);

/// Rounds half away from zero; false when not finite or out of int32 range.
bool roundToInt32(double value, int32_t& result);

/// `roundToInt32`, the whole number kept as a real; `result` is left as it was on failure.
bool roundToWhole(double value, double& result);

/// Truncates, saturating at the int32 bounds; NaN gives 0. Inline: the deposition of every unit
/// and the grid index of every channel point go through it.
inline int32_t saturateToInt32(double value) {
    // Both bounds are exactly representable; between them the conversion truncates toward zero.
    constexpr double low = -2147483648.0;
    constexpr double highExclusive = 2147483648.0;
    if (std::isnan(value)) return 0;
    if (value < low) return std::numeric_limits<int32_t>::min();
    if (value >= highExclusive) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

/// Rounds half away from zero, saturating at the int32 bounds; NaN gives 0.
int32_t saturateRoundToInt32(double value);

/// Truncates into [0, 255]; NaN gives 0.
uint8_t saturateToByte(double value);

}  // namespace NumericCast
}  // namespace ravol
