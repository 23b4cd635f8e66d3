/*
 * Builds a 2-D grid geometry, optionally refined, and tells whether a point given in index
 * coordinates has room for a step in a given direction.
 */
#include "kernel/foundation/grids/Grid2DGeom.h"

#include <cstdint>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {

Grid2DGeom::Grid2DGeom(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy,
                       int32_t refinement) {
    RAVOL_CHECK(dx != 0);
    RAVOL_CHECK(dy != 0);
    RAVOL_CHECK(nx > 0);
    RAVOL_CHECK(ny > 0);
    RAVOL_CHECK(refinement > 0);
    // The refined counts are formed in 64 bits and checked before they are narrowed. With
    // refinement 4, 100 nodes of lag 50 become 400 nodes of lag 12.5, from the same origin.
    const int64_t refinedNx = int64_t{nx} * refinement;
    const int64_t refinedNy = int64_t{ny} * refinement;
    RAVOL_CHECK(refinedNx <= INT32_MAX && refinedNy <= INT32_MAX);
    set_2d(dx / refinement, dy / refinement, static_cast<int32_t>(refinedNx), static_cast<int32_t>(refinedNy),
           ox, oy);
}

// The vector must not be null, and only the signs of its components count. With 10 nodes along x,
// a step down needs x in [0, 10), and any other step needs x in [-1, 9), so a point just before
// the first node may still enter the grid. Both axes must fit.
bool Grid2DGeom::is_inside_towards(const Point2D& p, const Vector2D& vector) const {
    RAVOL_CHECK(vector.get_abscissa() != 0 || vector.get_ordinate() != 0);
    const double x = p.get_abscissa();
    const double y = p.get_ordinate();
    // A step towards the low side needs room below; towards the high side (or none), room above.
    const bool xFits = vector.get_abscissa() < 0 ? (0 <= x && x < _nx) : (-1 <= x && x < _nx - 1);
    const bool yFits = vector.get_ordinate() < 0 ? (0 <= y && y < _ny) : (-1 <= y && y < _ny - 1);
    return xFits && yFits;
}

}  // namespace ravol
