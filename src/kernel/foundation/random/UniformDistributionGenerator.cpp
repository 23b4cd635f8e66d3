/*
 * Maps the raw integers of the seed generator linearly onto the interval between two bounds, then
 * applies the inherited positiveRule. Bounds may be given in either order, both when constructing
 * and when comparing.
 */
#include "kernel/foundation/random/UniformDistributionGenerator.h"

#include <tuple>
#include <utility>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {

namespace {

/// The bounds (a, b), exchanged when a is greater than b.
std::pair<double, double> ordered(double a, double b) {
    return a > b ? std::pair(b, a) : std::pair(a, b);
}

}  // namespace

UniformDistributionGenerator::UniformDistributionGenerator(SeedGenerator& seedGenerator)
    : RandomDistributionGenerator(seedGenerator) {}

UniformDistributionGenerator::UniformDistributionGenerator(SeedGenerator& seedGenerator, double a, double b)
    : RandomDistributionGenerator(seedGenerator) {
    std::tie(_min, _max) = ordered(a, b);
    // Ordering first keeps the range at zero or above, which the check in draw relies on.
    _range = _max - _min;
}

double UniformDistributionGenerator::draw() {
    const double n = static_cast<double>(seedGenerator().next());
    // n runs from 1 to MODULUS - 1, so before rounding a non-empty interval never yields its end
    // points. Bounds 2 and 4 with n near MODULUS / 2 give about 3.
    const double val = n * _range / SeedGenerator::MODULUS + _min;
    // Non-finite bounds give NaN here and fail the check.
    RAVOL_CHECK(val >= _min && val <= _max);
    return positiveRule(val);
}

double UniformDistributionGenerator::mean() const {
    // The rule is applied to the midpoint, not to the separate draws.
    return positiveRule((_min + _max) / 2.0);
}

bool UniformDistributionGenerator::equals(const DistributionParams& params) const {
    return params.kind == 1 && ordered(params.min, params.max) == std::pair(_min, _max);
}

}  // namespace ravol
