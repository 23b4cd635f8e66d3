#pragma once

#include <cstdint>

namespace ravol {

/// One grain-size class of the sediment carried by a channel flow.
/// Turns a class index into a grain diameter [m] (Krumbein phi scale), the dimensionless
/// diameter D* [-] and two settling velocities [m/s], and carries the share of the
/// sediment load that falls in the class [-]. The physical constants are those of quartz
/// in water (submerged specific weight 16.1865 m/s2, kinematic viscosity 1e-6 m2/s).
/// Invariant: the diameter is never below 1e-6 m.
class Grainsize {
public:
    Grainsize(int32_t classIndex, double fraction, double relativeDensity);
    Grainsize(const Grainsize&) = default;
    Grainsize& operator=(const Grainsize&) = default;
    virtual ~Grainsize() = default;

    /// Sets the diameter from the class index.
    bool computeDiameter();
    /// Sets both settling velocities from the diameter and the dimensionless diameter.
    bool computeSettlingVelocity();

    int32_t classIndex() const { return _classIndex; }
    double diameter() const { return _diameter; }
    double dimensionlessDiameter() const { return _dimensionlessDiameter; }
    double relativeDensity() const { return _relativeDensity; }
    double settlingVelocity() const { return _settlingVelocity; }
    double turbulentSettlingVelocity() const { return _turbulentSettlingVelocity; }
    double fraction() const { return _fraction; }

    /// Krumbein phi of a class index.
    static double phiOfClass(int32_t classIndex);

private:
    int32_t _classIndex = 0;
    double _diameter = 0.0;
    double _dimensionlessDiameter = 0.0;
    double _relativeDensity = 0.0;
    double _settlingVelocity = 0.0;
    double _turbulentSettlingVelocity = 0.0;
    double _fraction = 0.0;
};

}  // namespace ravol
