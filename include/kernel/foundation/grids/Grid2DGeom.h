#pragma once

#include <cstdint>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

/// The 2-D geometry that cell grids are built on: lags [m] and node counts refined by an integer factor.
class Grid2DGeom : public GridParams {
public:
    /// Lags dx / refinement and dy / refinement, nx * refinement by ny * refinement nodes.
    /// Needs non-zero lags, positive counts and a positive refinement.
    Grid2DGeom(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, int32_t refinement);
    explicit Grid2DGeom(const GridParams& geometry) : GridParams(geometry) {}
    Grid2DGeom(const Grid2DGeom&) = default;
    Grid2DGeom& operator=(const Grid2DGeom&) = default;
    ~Grid2DGeom() override = default;

    /// True when a step of one node from the index point p along `vector` stays within the grid.
    bool is_inside_towards(const Point2D& p, const Vector2D& vector) const;
};

}  // namespace ravol
