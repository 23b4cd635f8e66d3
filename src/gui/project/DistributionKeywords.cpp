/*
 * Moves a whole distribution between the kernel parameters and a DistributionParams record, using
 * the keywords held by this object. The VALUES table pairs each keyword member with its record
 * member, and both reading and applying walk it. Defaults and current values share one reader that
 * differs only in the getters passed to it.
 */
#include "gui/project/DistributionKeywords.h"

#include <string>

#include "interface/iParameters.h"

namespace ravol {
namespace {

/// Each real of a distribution beside the keyword that holds it.
struct ValueKeyword {
    const char* DistributionKeywords::*keyword;
    double DistributionParams::*value;
};

// A real added to the distribution needs a row here, or it is neither read from the kernel nor
// applied to it.
const ValueKeyword VALUES[] = {
    {&DistributionKeywords::constant, &DistributionParams::constant},
    {&DistributionKeywords::min, &DistributionParams::min},
    {&DistributionKeywords::max, &DistributionParams::max},
    {&DistributionKeywords::mean, &DistributionParams::mean},
    {&DistributionKeywords::stdev, &DistributionParams::stdev},
    {&DistributionKeywords::logMean, &DistributionParams::logMean},
    {&DistributionKeywords::logStdev, &DistributionParams::logStdev},
};

using IntGetter = int32_t (iParameters::*)(const std::string&) const;
using DoubleGetter = double (iParameters::*)(const std::string&) const;

// The getters come as member pointers, so the default and the current values cannot drift apart in
// which items they cover.
DistributionParams read(const DistributionKeywords& keywords, const iParameters& parameters, IntGetter getInt,
                        DoubleGetter getDouble) {
    DistributionParams distribution;
    distribution.kind = (parameters.*getInt)(keywords.kind);
    // All seven reals are read whatever the kind, so the record also holds the values of the kinds
    // not selected.
    for (const ValueKeyword& entry : VALUES)
        distribution.*entry.value = (parameters.*getDouble)(keywords.*entry.keyword);
    return distribution;
}

}  // namespace

DistributionParams DistributionKeywords::defaults(const iParameters& parameters) const {
    return read(*this, parameters, &iParameters::getIntDefault, &iParameters::getDoubleDefault);
}

DistributionParams DistributionKeywords::current(const iParameters& parameters) const {
    return read(*this, parameters, &iParameters::getInt, &iParameters::getDouble);
}

void DistributionKeywords::apply(iParameters& parameters, const DistributionParams& distribution) const {
    parameters.setInt(kind, distribution.kind);
    for (const ValueKeyword& entry : VALUES)
        parameters.setDouble(this->*entry.keyword, distribution.*entry.value);
}

}  // namespace ravol
