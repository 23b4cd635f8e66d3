#pragma once

#include <cstdint>

#include "kernel/foundation/facies/Facies.h"

namespace ravol {

class DepositionSet;
class Topo;
struct ViewState;

/// What a view shows on top of a column: the unit at the Z slice, else at the Z cut, else the
/// column's top. Reads the view values and the Z-cut surface (relative elevations on the domain
/// grid [m]) it is given; both must outlive it.
class ShownDeposit {
public:
    ShownDeposit(const ViewState& view, const Topo& zcut) : _view(view), _zcut(zcut) {}

    /// Relative elevation of the Z cut over column (i, j) [m], indices held within the surface;
    /// undefined when there is no surface.
    double zcut_level(int i, int j) const;
    /// The facies and age shown on top of column (i, j).
    void at(const DepositionSet& column, int i, int j, Facies& facies, uint32_t& age) const;
    /// Asks the processor for the units at the top of a column whose shown deposit is asked for
    /// soon: a slice or a cut walks them down from the top, and columns lie apart in memory.
    void prefetch(const DepositionSet& column) const;

private:
    const ViewState& _view;
    const Topo& _zcut;
};

}  // namespace ravol
