#pragma once

#include <vector>

namespace ravol {

/// What the input volumes of the mass balance are computed from, apart from the channel's
/// sinuosity: the channel's cross-section times the domain's length along the flow [m3], the load
/// coefficient (MASS_BAL_COEF times SED_LOAD_MEAN), the fractions of the sediment-load classes and
/// whether the budget is active.
struct MassBalanceSource {
    double reach = 0.0;
    double load = 0.0;
    std::vector<double> fractions;
    bool active = false;

    bool operator==(const MassBalanceSource&) const = default;
};

}  // namespace ravol
