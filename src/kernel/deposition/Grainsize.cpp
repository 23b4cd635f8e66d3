#include "kernel/deposition/Grainsize.h"

#include <cmath>

namespace ravol {

namespace {

/// Submerged specific weight of quartz in water, (2.65 - 1) x 9.81 [m/s2].
constexpr double SUBMERGED_WEIGHT = 16.1865;
/// Kinematic viscosity of water [m2/s].
constexpr double VISCOSITY = 1e-6;
/// Smallest diameter the settling formulas accept [m].
constexpr double MIN_DIAMETER = 1e-6;

}  // namespace

Grainsize::Grainsize(int32_t classIndex, double fraction, double relativeDensity)
    : _classIndex(classIndex), _relativeDensity(relativeDensity), _fraction(fraction) {
    computeDiameter();
    _dimensionlessDiameter =
        _diameter * std::pow(SUBMERGED_WEIGHT, 1.0 / 3.0) / std::pow(VISCOSITY, 2.0 / 3.0);
    computeSettlingVelocity();
}

double Grainsize::phiOfClass(int32_t classIndex) {
    // The two finest and the two coarsest classes span several phi intervals;
    // index 0 and below fall back to phi 0 (1 mm).
    if (classIndex == 15) return -7.0;
    if (classIndex == 14) return -4.0;
    if (classIndex >= 3) return 11.0 - classIndex;
    if (classIndex == 2) return 9.5;
    if (classIndex == 1) return 12.5;
    return 0.0;
}

bool Grainsize::computeDiameter() {
    _diameter = std::pow(2.0, -phiOfClass(_classIndex)) / 1000.0;
    if (_diameter < MIN_DIAMETER) _diameter = MIN_DIAMETER;
    return true;
}

bool Grainsize::computeSettlingVelocity() {
    // Settling law of Zanke (1977).
    _settlingVelocity =
        (std::sqrt(std::pow(_dimensionlessDiameter, 3.0) + 100.0) - 10.0) * VISCOSITY / _diameter;
    // Turbulent (Newton) regime with a drag coefficient of 1.
    _turbulentSettlingVelocity = std::sqrt(4.0 * SUBMERGED_WEIGHT * _diameter / 3.0);
    return true;
}

}  // namespace ravol
