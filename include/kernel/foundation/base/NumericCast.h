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

/// Truncates, saturating at the int32 bounds; NaN gives 0.
int32_t saturateToInt32(double value);

/// Rounds half away from zero, saturating at the int32 bounds; NaN gives 0.
int32_t saturateRoundToInt32(double value);

/// Truncates into [0, 255]; NaN gives 0.
uint8_t saturateToByte(double value);

}  // namespace NumericCast
}  // namespace ravol
