#include "kernel/foundation/random/GaussianDistributionGenerator.h"

#include <cmath>

#include "kernel/foundation/geometry/ShortPi.h"

namespace ravol {

GaussianDistributionGenerator::GaussianDistributionGenerator(SeedGenerator& seedGenerator, double mean,
                                                             double deviation)
    : RandomDistributionGenerator(seedGenerator),
      _mean(mean),
      _deviation(std::fabs(deviation)),
      _uniform(seedGenerator) {}

double GaussianDistributionGenerator::drawNormal() {
    double c = 0.0;
    if (_hasCachedValue) {
        _hasCachedValue = false;
        c = std::sin(_cachedAngle);
    } else {
        // u1 is never 0: the raw integers start at 1.
        _cachedRadius = std::sqrt(-2.0 * std::log(_uniform.draw()));
        _cachedAngle = SHORT_TWO_PI * _uniform.draw();
        _hasCachedValue = true;
        c = std::cos(_cachedAngle);
    }
    return c * (_deviation * _cachedRadius) + _mean;
}

double GaussianDistributionGenerator::draw() {
    return positiveRule(drawNormal());
}

double GaussianDistributionGenerator::mean() const {
    return positiveRule(_mean);
}

bool GaussianDistributionGenerator::equals(const DistributionParams& params) const {
    return params.kind == 2 && params.mean == _mean && std::fabs(params.stdev) == _deviation;
}

}  // namespace ravol
