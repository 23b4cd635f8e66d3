#pragma once

// Drawing and comparing the cases of the restart properties: settings as users type them, from a
// seed that gives the same case with every standard library, and the saved states they end with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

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

/// Every file of a saved state, by name, as `expected` holds it, byte for byte.
inline void expectSameStateFiles(const std::map<std::string, std::string>& expected,
                                 const std::map<std::string, std::string>& actual) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : expected) names.push_back(name);
    std::vector<std::string> actualNames;
    for (const auto& [name, bytes] : actual) actualNames.push_back(name);
    EXPECT_EQ(actualNames, names);
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        EXPECT_TRUE(found != actual.end() && found->second == bytes) << name << " differs";
    }
}

}  // namespace ravol::test::restart
