/*
 * Draws normal values in pairs with the Box-Muller transform: two uniform draws give a radius and
 * an angle, whose cosine serves one call and whose sine serves the next. The pair is kept between
 * calls, so save and load must carry it for a resumed run to continue the same sequence.
 */
#include "kernel/foundation/random/GaussianDistributionGenerator.h"

#include <cmath>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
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
    // Mean and deviation enter only here, so the cached pair is in standard units. Radius 1 and
    // angle 0 with mean 10 and deviation 2 give 12.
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

void GaussianDistributionGenerator::save(const std::string& name, OutDataFile& file) const {
    file.writeInt(name + "_CACHED", _hasCachedValue ? 1 : 0);
    file.writeDouble(name + "_RADIUS", _cachedRadius);
    file.writeDouble(name + "_ANGLE", _cachedAngle);
}

bool GaussianDistributionGenerator::load(const std::string& name, InDataFile& file) {
    // State without this key is accepted and leaves the current pair as it is.
    if (!file.hasKey(name + "_CACHED")) return true;
    int32_t cached = 0;
    double radius = 0.0;
    double angle = 0.0;
    // Values go to locals first, so a failed read or a non-finite number changes no member.
    if (!file.getInt(name + "_CACHED", cached) || !file.getDouble(name + "_RADIUS", radius) ||
        !file.getDouble(name + "_ANGLE", angle) || !std::isfinite(radius) || !std::isfinite(angle))
        return false;
    _hasCachedValue = cached != 0;
    _cachedRadius = radius;
    _cachedAngle = angle;
    return true;
}

}  // namespace ravol
