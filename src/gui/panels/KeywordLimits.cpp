/*
 * Narrows the range a numeric field accepts to its keyword's hard limits: 0 to 10 against limits
 * of 1 to 5 gives 1 to 5, and a keyword without limits leaves the range unchanged.
 */
#include "gui/panels/KeywordLimits.h"

#include <algorithm>
#include <optional>

#include "gui/widgets/NumericControl.h"

namespace ravol {

HardLimits KeywordLimits::within(std::string_view keyword, double low, double high) {
    const std::optional<HardLimits> hard = ParameterTable::hardLimits(keyword);
    if (!hard) return {low, high};
    return {std::max(low, hard->minimum), std::min(high, hard->maximum)};
}

void KeywordLimits::limit(std::initializer_list<std::pair<NumericControl*, std::string_view>> fields) {
    for (const auto& [field, keyword] : fields) limit(field, keyword);
}

}  // namespace ravol
