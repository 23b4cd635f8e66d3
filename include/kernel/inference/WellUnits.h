#pragma once

#include <cstdint>
#include <vector>

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// Geological units of the conditioning wells: consecutive elevation intervals of similar sand (or
/// channelized) share, bottom unit first. Elevations in [m].
struct WellUnits {
    /// In: the number of units asked for (INT_MAX: one unit). Out: the number recorded (INT_MAX: none).
    int32_t count = UNDEFINED_INT;
    /// The distance of every merge of neighbouring intervals, in merge order.
    std::vector<double> mergeDistances;
    /// Number of curve levels of each unit.
    std::vector<int32_t> levelCounts;
    std::vector<double> bottomElevations;
    std::vector<double> topElevations;

    WellUnits() = default;
    void reset() { *this = WellUnits(); }
};

}  // namespace ravol
