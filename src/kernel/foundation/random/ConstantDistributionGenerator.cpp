/*
 * Gives one fixed number for both draw and mean after the inherited positiveRule, consuming no
 * random number; equals compares the constant itself, before any replacement of a negative value.
 */
#include "kernel/foundation/random/ConstantDistributionGenerator.h"

namespace ravol {

ConstantDistributionGenerator::ConstantDistributionGenerator(SeedGenerator& seedGenerator, double constant)
    : DistributionGenerator(seedGenerator), _constant(constant) {}

double ConstantDistributionGenerator::draw() {
    return positiveRule(_constant);
}

double ConstantDistributionGenerator::mean() const {
    return positiveRule(_constant);
}

bool ConstantDistributionGenerator::equals(const DistributionParams& params) const {
    return params.kind == 0 && params.constant == _constant;
}

}  // namespace ravol
