#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// What the simulated block is made of, from the totals of its columns: the lowest geographic bottom
/// [m], the mean deposit thickness H [m] (top minus bottom) and, per facies code, the mean thickness
/// of its units [m] (means over every column of the grid) and its share of the deposits.
/// The deposits are totalled in whole units of 1e-10 m, of which a step of deposition holds a whole
/// number: a block of one facies holds exactly all of it.
/// Invariant: the facies thicknesses sum to H (up to rounding) and are all 0 when H is.
class BlockComposition {
public:
    static constexpr int32_t CODE_COUNT = 16;
    /// Units of the deposit totals in a metre and in a deposition step.
    static constexpr double UNITS_PER_METRE = 1e10;
    static constexpr double UNITS_PER_STEP = 1e8;

    /// A block without columns.
    BlockComposition() = default;
    /// From the whole steps of each code, the deposit thicknesses summed in units (a whole number),
    /// the extreme geographic bottom and top [m] and the column count.
    BlockComposition(const std::array<int64_t, CODE_COUNT>& steps, double depositUnits, double minBottomGeo,
                     double maxTopGeo, size_t columns);

    double minBottomGeo() const { return _minBottomGeo; }
    double depositThickness() const { return _deposit; }
    double faciesThickness(int32_t code) const;
    /// Share of the code in the deposits, in [0, 1]; 0 while there is no deposit.
    double proportion(int32_t code) const;

    bool operator==(const BlockComposition&) const = default;

private:
    double _minBottomGeo = UNDEFINED_REAL;
    double _deposit = 0.0;
    std::array<double, CODE_COUNT> _thickness{};
    std::array<double, CODE_COUNT> _share{};
};

}  // namespace ravol
