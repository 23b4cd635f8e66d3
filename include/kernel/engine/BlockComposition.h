#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/foundation/facies/DepositionUnit.h"

namespace ravol {

class Domain;

/// What the simulated block is made of, measured over the whole block in one pass over its columns:
/// the lowest geographic bottom [m], the mean deposit thickness H [m] and, per facies code, the mean
/// thickness of its units [m] (means over every column of the grid).
/// Invariant: the facies thicknesses sum to H (up to rounding) and are all 0 when H is.
class BlockComposition {
public:
    static constexpr int32_t CODE_COUNT = 16;

    explicit BlockComposition(const Domain& domain);

    double minBottomGeo() const { return _minBottomGeo; }
    double depositThickness() const { return _deposit; }
    double faciesThickness(int32_t code) const;
    /// Share of the code in the deposits, in [0, 1]; 0 while there is no deposit.
    double proportion(int32_t code) const;

private:
    /// Adds the thickness of each unit of a column between its bottom and top [m] to its code's.
    void addUnits(const std::vector<DepositionUnit>& units, double bottom, double top);

    double _minBottomGeo = 0.0;
    double _deposit = 0.0;
    std::array<double, CODE_COUNT> _thickness{};
};

}  // namespace ravol
