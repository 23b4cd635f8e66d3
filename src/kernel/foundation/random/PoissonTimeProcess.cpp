#include "kernel/foundation/random/PoissonTimeProcess.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/NumericCast.h"

namespace ravol {

PoissonTimeProcess::PoissonTimeProcess(SeedGenerator& seedGenerator, int32_t meanPeriod)
    : TimeProcess(meanPeriod), _uniform(seedGenerator) {}

int32_t PoissonTimeProcess::nextInterval() {
    // x averages the mean period and, for a mean period of 1 or more, is at least 0.5.
    const double x = 0.5 - (static_cast<double>(getPeriod()) - 0.5) * std::log(_uniform.draw());
    // A mean period below 1 would give intervals of 0 and the process would never pass an iteration.
    return std::max(NumericCast::saturateRoundToInt32(x), 1);
}

bool PoissonTimeProcess::equals(const TimeProcessParams& params) const {
    return params.kind == 2 && periodOf(params.meanPeriod) == getPeriod();
}

}  // namespace ravol
