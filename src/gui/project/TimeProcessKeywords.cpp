/*
 * Moves a time process between the integer parameters and a TimeProcessParams, under the three
 * keywords this object holds. The two getters share one reader, and apply writes the same three
 * values back.
 */
#include "gui/project/TimeProcessKeywords.h"

#include <string>

#include "interface/iParameters.h"

namespace ravol {
namespace {

using IntGetter = int32_t (iParameters::*)(const std::string&) const;

// The result is filled by position, so the three reads must keep the field order of
// TimeProcessParams.
TimeProcessParams read(const TimeProcessKeywords& keywords, const iParameters& parameters, IntGetter get) {
    return {(parameters.*get)(keywords.kind), (parameters.*get)(keywords.period),
            (parameters.*get)(keywords.meanPeriod)};
}

}  // namespace

TimeProcessParams TimeProcessKeywords::defaults(const iParameters& parameters) const {
    return read(*this, parameters, &iParameters::getIntDefault);
}

TimeProcessParams TimeProcessKeywords::current(const iParameters& parameters) const {
    return read(*this, parameters, &iParameters::getInt);
}

void TimeProcessKeywords::apply(iParameters& parameters, const TimeProcessParams& process) const {
    parameters.setInt(kind, process.kind);
    parameters.setInt(period, process.period);
    parameters.setInt(meanPeriod, process.meanPeriod);
}

}  // namespace ravol
