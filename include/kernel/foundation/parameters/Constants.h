#pragma once

#include <climits>
#include <cstdint>
#include <string>

namespace ravol {

/// Integer type of counts and indices in the kernel's invariant texts.
using MP_int = int32_t;

/// Geometric tolerance for lengths, cross products and squared norms.
inline constexpr double MP_EPSILON = 1e-6;
/// Largest finite real; also the undefined value of a real.
inline constexpr double MP_MAX_REAL_VALUE = 1e30;
/// Smallest finite real.
inline constexpr double MP_MIN_REAL_VALUE = -1e30;

/// Marks a missing or unset real value throughout the program.
inline constexpr double UNDEFINED_REAL = 1e30;
/// Marks a missing integer value.
inline constexpr int32_t UNDEFINED_INT = INT_MAX;
/// Marks a missing unsigned value.
inline constexpr uint32_t UNDEFINED_UINT = 2147483647u;
/// Marks a missing text value.
inline const std::string UNDEFINED_TEXT = "??";

/// True unless the value is the undefined marker of its type.
inline constexpr bool isDefined(double value) {
    return value != UNDEFINED_REAL;
}
inline constexpr bool isDefined(int32_t value) {
    return value != UNDEFINED_INT;
}

/// Acceleration of gravity [m/s2].
inline constexpr double GRAVITY = 9.81;

}  // namespace ravol
