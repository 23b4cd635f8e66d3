#pragma once

#include <cstdint>

namespace ravol {

/// The value-distribution record of a parameter group: the law of a quantity drawn at each event
/// (an overbank thickness, a base-level variation, the channel scale).
/// Only the values of the current kind are used; the others are kept so that switching back finds them.
/// The lognormal mean and deviation are those of the values themselves, not of their logarithm.
struct DistributionParams {
    /// 0 constant, 1 uniform, 2 normal, 3 lognormal
    int32_t kind = 0;
    double constant = 0.0;
    /// Uniform bounds
    double min = 0.0;
    double max = 1.0;
    /// Normal mean and standard deviation
    double mean = 0.0;
    double stdev = 1.0;
    /// Lognormal mean and standard deviation of the values
    double logMean = 0.0;
    double logStdev = 1.0;
};

}  // namespace ravol
