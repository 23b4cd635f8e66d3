#pragma once

#include "kernel/foundation/random/DistributionParams.h"

namespace ravol {

class iParameters;

/// The keywords that hold one value distribution of a group in the parameter store: the integer
/// kind and the seven reals of all four kinds (`AG_OB_DIST`, `AG_OB_CONST`, `AG_OB_MIN`, ...).
struct DistributionKeywords {
    const char* kind;
    const char* constant;
    const char* min;
    const char* max;
    const char* mean;
    const char* stdev;
    const char* logMean;
    const char* logStdev;

    DistributionParams defaults(const iParameters& parameters) const;
    DistributionParams current(const iParameters& parameters) const;
    /// Sets the kind and all seven values, whatever the kind.
    void apply(iParameters& parameters, const DistributionParams& distribution) const;
};

}  // namespace ravol
