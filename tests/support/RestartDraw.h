#pragma once

// Drawing the cases of the restart properties: settings as users type them, from a seed that gives
// the same case with every standard library.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "kernel/foundation/base/NumberText.h"

namespace ravol::test::restart {

/// Draws from a fully specified engine with its own arithmetic, so that a seed gives the same case
/// with every standard library.
class Draw {
public:
    explicit Draw(uint64_t seed) : _engine(seed) {}

    uint64_t below(uint64_t n) { return _engine() % n; }
    int64_t integer(int64_t low, int64_t high) { return low + static_cast<int64_t>(below(high - low + 1)); }
    double real(double low, double high) {
        return low + (high - low) * static_cast<double>(_engine() >> 11) * 0x1.0p-53;
    }
    /// A real rounded to `step`, as users type them.
    double typed(double low, double high, double step) { return std::round(real(low, high) / step) * step; }
    bool chance(double p) { return real(0.0, 1.0) < p; }

private:
    std::mt19937_64 _engine;
};

/// A value as users type it: ten significant digits at most.
inline std::string text(double value) {
    return NumberText::general(value, 10);
}

}  // namespace ravol::test::restart
