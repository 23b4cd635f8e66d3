#pragma once

#include <cstdint>

#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

/// How the floodplain builds up between the channel's moves (`AG_TYPE`). The values are those
/// stored in parameter, dynamic-parameter and batch files.
enum class AggradationMode : int32_t {
    NONE = 0,
    /// A uniform drape over the whole surface; the channel does not move.
    DRAPING = 1,
    /// Overbank flows spread from the channel, building levees and floodplain.
    OVERBANK = 2,
    /// The channel fills while a ghost of it migrates (turbiditic systems).
    GHOST = 3,
    /// The channel cuts down into its own deposits.
    INCISION = 4,
};

/// The mode in force; a value outside the list matches no mode.
inline AggradationMode aggradationMode(const iParameters& parameters) {
    return static_cast<AggradationMode>(parameters.getInt(kw::AG_TYPE));
}

}  // namespace ravol
