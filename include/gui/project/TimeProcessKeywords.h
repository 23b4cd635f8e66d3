#pragma once

#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class iParameters;

/// The three integer keywords that hold one time process of a group in the parameter store: its
/// kind, its period and its Poisson mean period (`AG_OB_FREQ`, `AG_OB_PERIOD`, `AG_OB_POISSON`).
struct TimeProcessKeywords {
    const char* kind;
    const char* period;
    const char* meanPeriod;

    TimeProcessParams defaults(const iParameters& parameters) const;
    TimeProcessParams current(const iParameters& parameters) const;
    /// Sets all three, whatever the kind.
    void apply(iParameters& parameters, const TimeProcessParams& process) const;
};

}  // namespace ravol
