#pragma once

#include <cstdint>

#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

/// What an imported upper limit does to a run (`ZUL_TYPE`). The values are those stored in
/// parameter and batch files.
enum class UpperLimitType : int32_t {
    NONE = 0,
    /// The run stops once the deposits reach the limit everywhere.
    STOP = 1,
    /// The same, and the deposits are eroded down to the limit at the end of the run.
    ERODE_AT_END = 2,
    /// The same, and the erodibility follows the room left below the limit at every iteration.
    ERODIBILITY = 3,
};

/// The type as the parameter store and the batch files hold it.
constexpr double parameterValue(UpperLimitType type) {
    return static_cast<double>(type);
}

/// The type in force; a value outside the list matches no type.
inline UpperLimitType upperLimitType(const iParameters& parameters) {
    return static_cast<UpperLimitType>(parameters.getInt(kw::ZUL_TYPE));
}

}  // namespace ravol
