/*
 * Draws the exponential of the inherited normal value, so the Gaussian mean and deviation held
 * here belong to the logarithm. The pair cache and its saving are inherited too.
 */
#include "kernel/foundation/random/LognormalDistributionGenerator.h"

#include <cmath>

namespace ravol {

LognormalDistributionGenerator::LognormalDistributionGenerator(SeedGenerator& seedGenerator, double mu,
                                                               double sigma)
    : GaussianDistributionGenerator(seedGenerator, mu, sigma) {}

double LognormalDistributionGenerator::draw() {
    return positiveRule(std::exp(drawNormal()));
}

double LognormalDistributionGenerator::mean() const {
    const double sigma = getDeviation();
    return positiveRule(std::exp(sigma * 0.5 * sigma) * std::exp(getMean()));
}

bool LognormalDistributionGenerator::equals(const DistributionParams& params) const {
    const LogParameters log = logParameters(params.logMean, params.logStdev);
    return params.kind == 3 && log.mu == getMean() && log.sigma == getDeviation();
}

// Converts the mean m and deviation s of the lognormal values: m = 1 and s = 1 give sigma2 = ln 2
// = 0.693, mu = -0.347 and sigma = 0.833. A zero, negative or NaN m has no logarithm to use and
// gives default parameters.
LognormalDistributionGenerator::LogParameters LognormalDistributionGenerator::logParameters(double m,
                                                                                            double s) {
    if (!(m > 0.0)) return {};
    const double sigma2 = std::log(1.0 + s * s / (m * m));
    return {std::log(m) - sigma2 / 2.0, std::sqrt(sigma2)};
}

}  // namespace ravol
