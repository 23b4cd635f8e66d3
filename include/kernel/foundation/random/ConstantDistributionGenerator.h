#pragma once

#include "kernel/foundation/random/DistributionGenerator.h"

namespace ravol {

/// A law that always gives the same value; draws nothing from the seed generator.
class ConstantDistributionGenerator : public DistributionGenerator {
public:
    ConstantDistributionGenerator(SeedGenerator& seedGenerator, double constant);

    double draw() override;
    double mean() const override;
    /// Kind 0 with the same constant.
    bool equals(const DistributionParams& params) const override;

private:
    double _constant = 0.0;
};

}  // namespace ravol
