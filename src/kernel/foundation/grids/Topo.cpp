/*
 * Raises or lowers a 2D elevation grid, node by node, by how far another grid stands above its own
 * minimum.
 */
#include "kernel/foundation/grids/Topo.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

Topo::Topo(const GridParams& geometry) : GridReal(geometry) {
    force_2d();
    ensure_storage();
}

bool Topo::shift_down(const GridReal& other) {
    return shift(other, -1.0, "Topo::shift_down: ");
}

bool Topo::shift_up(const GridReal& other) {
    return shift(other, 1.0, "Topo::shift_up: ");
}

// Only the relief of `other` counts, not its absolute level: with t = 10, s = 5 and a minimum of
// 2, the shift is 3, giving 7 downwards and 13 upwards. The node where `other` is lowest leaves t
// unchanged.
bool Topo::shift(const GridReal& other, double sign, const std::string& prefix) {
    if (!isCompatibleWith(other, true, false)) {
        set_last_error(prefix + "Topo grids are not compatible");
        return false;
    }
    if (is_3d()) {
        set_last_error(prefix + "This method is not available for 3D grids");
        return false;
    }
    const double minimum = other.get_min();
    if (minimum == UNDEFINED_REAL) {
        set_last_error(prefix + "Cannot get minimum value from the given topography");
        return false;
    }
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            double t = UNDEFINED_REAL;
            double s = UNDEFINED_REAL;
            const bool defined = get_value_2d(i, j, t) && t != UNDEFINED_REAL &&
                                 other.get_value_2d(i, j, s) && s != UNDEFINED_REAL;
            if (!defined) {
                // The loop writes in place, so nodes visited before the undefined one keep their
                // shifted values when false is returned.
                set_last_error(prefix + "Cannot get value at [" + NumberText::integer(i) + "," +
                               NumberText::integer(j) + "]");
                return false;
            }
            set_value_2d(i, j, sign < 0.0 ? t - (s - minimum) : (s - minimum) + t);
        }
    }
    return true;
}

}  // namespace ravol
