#pragma once

#include "kernel/foundation/random/RandomDistributionGenerator.h"

namespace ravol {

/// The uniform law over [minimum, maximum]; one raw integer per draw.
/// Invariant: minimum <= maximum (bounds given the other way round are exchanged).
class UniformDistributionGenerator : public virtual RandomDistributionGenerator {
public:
    /// The interval [0, 1].
    explicit UniformDistributionGenerator(SeedGenerator& seedGenerator);
    UniformDistributionGenerator(SeedGenerator& seedGenerator, double a, double b);

    double draw() override;
    double mean() const override;
    /// Kind 1 with the same bounds, in either order.
    bool equals(const DistributionParams& params) const override;

    double getMax() const { return _max; }

private:
    double _min = 0.0;
    double _max = 1.0;
    double _range = 1.0;
};

}  // namespace ravol
