#pragma once

#include <cstdint>

namespace ravol {

/// The time-process record of a parameter group: when a recurring event of the simulation happens.
/// Only the field of the current kind is used; the other one is kept.
struct TimeProcessParams {
    /// 0 never, 1 periodic, 2 Poisson; any other value is treated as never
    int32_t kind = 0;
    /// Interval of the periodic kind [iterations]
    int32_t period = 100;
    /// Mean interval of the Poisson kind [iterations]
    int32_t meanPeriod = 100;
};

}  // namespace ravol
