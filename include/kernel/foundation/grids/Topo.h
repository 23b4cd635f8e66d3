#pragma once

#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

/// A topography surface: elevations [m] on a 2-D grid. Can be moved down or up by the height of
/// another surface above that surface's own minimum (the flattening surface).
class Topo : public GridReal {
public:
    Topo() = default;
    Topo(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, double fill)
        : GridReal(dx, dy, nx, ny, ox, oy, fill) {}
    /// The geometry made 2-D, every node undefined.
    explicit Topo(const GridParams& geometry);
    ~Topo() override = default;

    /// Every node lowered by (other - other's minimum); fails on an undefined node of either grid.
    bool shift_down(const GridReal& other);
    /// Every node raised by (other - other's minimum).
    bool shift_up(const GridReal& other);

private:
    bool shift(const GridReal& other, double sign, const std::string& prefix);
};

}  // namespace ravol
