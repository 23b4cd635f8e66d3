#pragma once

#include "kernel/foundation/random/TimeProcess.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

/// A random process: exponential waiting times around a mean period, drawn from the shared seed
/// generator and rounded to whole iterations. Every interval is at least one iteration, whatever the
/// mean period.
class PoissonTimeProcess : public TimeProcess {
public:
    /// A negative mean period counts as 0 [iterations].
    PoissonTimeProcess(SeedGenerator& seedGenerator, int32_t meanPeriod);

    /// round(0.5 - (mean period - 0.5) ln u), u uniform in ]0, 1[, and at least 1.
    int32_t nextInterval() override;
    /// Kind 2 with the same mean period.
    bool equals(const TimeProcessParams& params) const override;

private:
    UniformDistributionGenerator _uniform;
};

}  // namespace ravol
