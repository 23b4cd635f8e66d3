#pragma once

#include <array>
#include <cstdint>

namespace ravol {

/// The suspended load at one height of a flow, class by class from the finest: a class the load
/// lacks lists 0, and the list ends at the first present class that carries nothing.
struct LoadProfile {
    static constexpr int32_t CLASS_COUNT = 15;

    std::array<double, CLASS_COUNT> listed{};
    int32_t count = 0;
    /// The first class the load has, counted from 1 (0: none).
    int32_t firstPresent = 0;
    /// The concentrations summed in class order, the present class that ended the list included.
    double total = 0.0;

    /// The number of listed classes the load needs, from the finest, before its cumulated
    /// concentration reaches `fraction` of the total; the first present class where it has none.
    /// With a positive margin, -1 where a comparison lies within margin x total of its target, so
    /// that load values known to that precision decide only where exact values would decide alike.
    int32_t finerClass(double fraction, double margin) const;
};

}  // namespace ravol
