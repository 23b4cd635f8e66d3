#pragma once

#include <cstdint>

namespace ravol {

/// How a route walk over the altered topography ended, for every caller of the walk; the texts are
/// those of `Domain::pathFailureName`.
enum class RouteStatus : int32_t {
    /// No walk has ended yet.
    NOT_WALKED = -2,
    /// The walk ran into the existing channel.
    CUTOFF = -1,
    /// The walk reached the margin line in its direction.
    OK = 0,
    /// The walk touched its own cells.
    SELF_INTERSECTION = 1,
    /// The walk left the domain through the wrong end.
    WRONG_EXIT = 2,
    /// The walk failed before it had two cells, or failed its start test.
    TOO_SHORT = 3,
    /// No neighbour could be taken.
    DEPRESSION_TRAP = 4,
    /// The walk left the widened box sideways.
    OUTSIDE_EXTRAPOLATED = 5,
    /// The new course and the old channel both lie in the margins (regional avulsion).
    BOTH_IN_MARGINS = 6,
    /// Reserved: no walk ends with it.
    NOT_COMPLETED = 7,
};

}  // namespace ravol
