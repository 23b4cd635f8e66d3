#pragma once

#include "kernel/foundation/random/RandomDistributionGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

/// The normal law of a mean and a standard deviation, drawn by the Box-Muller method (Box & Muller 1958):
/// one pair of uniform numbers gives two values, the second one kept for the next draw.
/// Invariant: the deviation is not negative.
class GaussianDistributionGenerator : public RandomDistributionGenerator {
public:
    /// A negative deviation is taken by its absolute value.
    GaussianDistributionGenerator(SeedGenerator& seedGenerator, double mean, double deviation);

    double draw() override;
    double mean() const override;
    /// Kind 2 with the same mean and deviation (a negative deviation by its absolute value).
    bool equals(const DistributionParams& params) const override;
    /// The value kept for the next draw: "<name>_CACHED" (1 or 0), "<name>_RADIUS" and "<name>_ANGLE".
    void save(const std::string& name, OutDataFile& file) const override;
    bool load(const std::string& name, InDataFile& file) override;

protected:
    /// The next normal value, before the positive-only rule.
    double drawNormal();
    double getMean() const { return _mean; }
    double getDeviation() const { return _deviation; }

private:
    double _mean = 0.0;
    double _deviation = 1.0;
    double _cachedRadius = 0.0;
    double _cachedAngle = 0.0;
    bool _hasCachedValue = false;
    UniformDistributionGenerator _uniform;
};

}  // namespace ravol
