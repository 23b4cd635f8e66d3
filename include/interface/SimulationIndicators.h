#pragma once

#include <cstdint>

namespace ravol {

/// Observed indicators of the simulated system at the current iteration, as the facade reports them:
/// proportions as fractions, aggradation [m/iteration], migration [m/iteration], channel measures [m]
/// and the three dimensionless constants of the overbank, migration and velocity-perturbation laws.
/// Every field is zero while the simulator is not initialised.
struct SimulationIndicators {
    int32_t iteration = 0;
    double pointBarProportion = 0.0;
    double netToGross = 0.0;
    double aggradationRate = 0.0;
    double migrationRate = 0.0;
    double velocityPerturbation = 0.0;
    double kob = 0.0;
    double kmig = 0.0;
    double kvp = 0.0;
    double sinuosityTortuosity = 0.0;
    double tortuosity = 0.0;
    double sinuosity = 0.0;
    double amplitude = 0.0;
    double wavelength = 0.0;
};

}  // namespace ravol
