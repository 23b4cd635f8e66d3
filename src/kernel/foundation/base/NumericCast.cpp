/*
 * Converts doubles to 32-bit integers and bytes without an out-of-range cast, which C++ leaves
 * undefined. The bool forms refuse what does not fit and leave `result` untouched; the saturating
 * ones turn NaN into 0.
 */
#include "kernel/foundation/base/NumericCast.h"

namespace ravol::NumericCast {

namespace {

// Both bounds are exactly representable as doubles.
constexpr double INT32_LOW = -2147483648.0;
constexpr double INT32_HIGH_EXCLUSIVE = 2147483648.0;

bool fitsInt32(double truncated) {
    return truncated >= INT32_LOW && truncated < INT32_HIGH_EXCLUSIVE;
}

}  // namespace

bool toInt32(double value, int32_t& result) {
    if (!std::isfinite(value)) return false;
    // Truncated before the range test, so 2147483647.9 still fits as 2147483647.
    const double truncated = std::trunc(value);
    if (!fitsInt32(truncated)) return false;
    result = static_cast<int32_t>(truncated);
    return true;
}

bool roundToInt32(double value, int32_t& result) {
    if (!std::isfinite(value)) return false;
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return toInt32(std::round(value), result);
}

bool roundToWhole(double value, double& result) {
    int32_t whole = 0;
    if (!roundToInt32(value, whole)) return false;
    result = whole;
    return true;
}

int32_t saturateRoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    return saturateToInt32(std::round(value));
}

uint8_t saturateToByte(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 255.0) return 255;
    // The fraction is dropped: 254.9 gives 254.
    return static_cast<uint8_t>(value);
}

}  // namespace ravol::NumericCast
