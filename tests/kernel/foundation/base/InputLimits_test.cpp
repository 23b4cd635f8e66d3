/*
 * Checks the range test for numeric input: check() returns an empty string for an allowed value
 * and otherwise a sentence with the name, the value and the limits. isWithin() must give the same
 * verdict as a bool, and firstRefusal() applies the test to a list of fields.
 */
#include "kernel/foundation/base/InputLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ravol {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Below the smallest normal double, about 2.2e-308, yet not zero.
constexpr double SUBNORMAL = 1e-310;

TEST(InputLimitsTest, ARefusalSaysWhyInWordsThatFitTheValue) {
    struct Case {
        double value;
        double low;
        double high;
        const char* refusal;
    };
    // Both limits are allowed, and -0.0 counts as 0. With six digits 0.0100000001 would print as
    // 0.01, equal to its upper limit. A subnormal value gets its own wording just when it lies
    // inside the limits: with [0.01, 1] it is simply out of range.
    const Case cases[] = {
        {2, 2, 100000, ""},
        {100000, 2, 100000, ""},
        {0, 0, 1, ""},
        {-0.0, 0, 1, ""},
        {1, 2, 100000, "N = 1 is out of [2, 100000]"},
        {100000.5, 2, 100000, "N = 100000.5 is out of [2, 100000]"},
        // Six digits would make these look inside their limits.
        {2147483648.0, -2147483647, 2147483647, "N = 2147483648 is out of [-2147483647, 2147483647]"},
        {0.0100000001, 0.001, 0.01, "N = 0.0100000001 is out of [0.001, 0.01]"},
        {-1e300, -1e8, 1e8, "N = -1e+300 is out of [-100000000, 100000000]"},
        {1e31, -1e30, 1e30, "N = 1e+31 is out of [-1e+30, 1e+30]"},
        {SUBNORMAL, 0.01, 1, "N = 1e-310 is out of [0.01, 1]"},
        {std::nan(""), 0, 1, "N = nan is not a finite number within [0, 1]"},
        {INF, 0, 1, "N = inf is not a finite number within [0, 1]"},
        {-INF, -1e30, 1e30, "N = -inf is not a finite number within [-1e+30, 1e+30]"},
        {SUBNORMAL, 0, 1,
         "N = 1e-310 is too close to 0 (subnormal): 0 or a value in [0, 1] farther from 0 is needed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputLimits::check("N", c.value, c.low, c.high), c.refusal) << c.value;
        EXPECT_EQ(InputLimits::isWithin(c.value, c.low, c.high), std::string(c.refusal).empty()) << c.value;
    }
}

TEST(InputLimitsTest, TheFirstFieldOutOfItsLimitsIsRefused) {
    // c is out of its limits too, but the list is judged in order and b comes first.
    EXPECT_EQ(InputLimits::firstRefusal({{"a", 1, 0, 2}, {"b", 3, 0, 2}, {"c", -1, 0, 2}}),
              "b = 3 is out of [0, 2]");
    EXPECT_EQ(InputLimits::firstRefusal({{"a", 1, 0, 2}}), "");
}

}  // namespace
}  // namespace ravol
