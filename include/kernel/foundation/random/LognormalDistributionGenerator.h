#pragma once

#include "kernel/foundation/random/GaussianDistributionGenerator.h"

namespace ravol {

/// The lognormal law: the exponential of a normal value whose location is mu and scale sigma.
/// Built by the factory from the mean and deviation of the values themselves; never negative.
class LognormalDistributionGenerator : public GaussianDistributionGenerator {
public:
    /// Location and scale of the logarithm of the values.
    struct LogParameters {
        double mu = 0.0;
        double sigma = 0.0;
    };

    LognormalDistributionGenerator(SeedGenerator& seedGenerator, double mu, double sigma);

    double draw() override;
    /// exp(mu + sigma^2 / 2)
    double mean() const override;
    /// Kind 3 whose lognormal mean and deviation give the same mu and sigma.
    bool equals(const DistributionParams& params) const override;

    /// mu and sigma of the law whose values have the mean m and the deviation s:
    /// sigma^2 = ln(1 + s^2 / m^2), mu = ln(m) - sigma^2 / 2; both 0 when m is not positive
    /// (every draw is then 1).
    static LogParameters logParameters(double m, double s);
};

}  // namespace ravol
