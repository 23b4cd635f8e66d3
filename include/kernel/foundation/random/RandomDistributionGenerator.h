#pragma once

#include "kernel/foundation/random/DistributionGenerator.h"

namespace ravol {

/// The raw integers of the seed generator as reals, in [1, 2147483646]; the base of the random laws.
class RandomDistributionGenerator : public DistributionGenerator {
public:
    explicit RandomDistributionGenerator(SeedGenerator& seedGenerator)
        : DistributionGenerator(seedGenerator) {}

    double draw() override;
};

}  // namespace ravol
