/*
 * Builds the generator that matches a parameter kind and supplies the neutral behaviour which the
 * concrete generators override. The base draws 0, equals no parameters and has no state to save,
 * so its load succeeds without reading.
 */
#include "kernel/foundation/random/DistributionGenerator.h"

#include "kernel/foundation/random/ConstantDistributionGenerator.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/LognormalDistributionGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

double DistributionGenerator::draw() {
    return 0.0;
}

double DistributionGenerator::mean() const {
    return 0.0;
}

bool DistributionGenerator::equals(const DistributionParams& /*params*/) const {
    return false;
}

bool DistributionGenerator::differs(const DistributionParams& params) const {
    return !equals(params);
}

void DistributionGenerator::save(const std::string& /*name*/, OutDataFile& /*file*/) const {}

bool DistributionGenerator::load(const std::string& /*name*/, InDataFile& /*file*/) {
    return true;
}

// With _positiveOnly set, a negative value becomes _replacementValue. Zero passes unchanged, and
// so does NaN, because its comparison with 0 is false.
double DistributionGenerator::positiveRule(double value) const {
    return _positiveOnly && value < 0.0 ? _replacementValue : value;
}

std::unique_ptr<DistributionGenerator> DistributionGenerator::create(SeedGenerator& seedGenerator,
                                                                     const DistributionParams& params) {
    switch (params.kind) {
        case 1:
            return std::make_unique<UniformDistributionGenerator>(seedGenerator, params.min, params.max);
        case 2:
            return std::make_unique<GaussianDistributionGenerator>(seedGenerator, params.mean, params.stdev);
        // The parameters describe the lognormal values themselves, so they are converted to the
        // mean and deviation of the logarithm, which the constructor expects.
        case 3: {
            const LognormalDistributionGenerator::LogParameters log =
                LognormalDistributionGenerator::logParameters(params.logMean, params.logStdev);
            return std::make_unique<LognormalDistributionGenerator>(seedGenerator, log.mu, log.sigma);
        }
        // Kind 0 and unknown kinds fall here, so the result is never null.
        default:
            return std::make_unique<ConstantDistributionGenerator>(seedGenerator, params.constant);
    }
}

}  // namespace ravol
