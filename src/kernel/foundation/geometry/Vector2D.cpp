/*
 * Scales a vector to unit length in place, leaving one no longer than MP_EPSILON unchanged.
 */
#include "kernel/foundation/geometry/Vector2D.h"

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

Vector2D Vector2D::normalize() {
    const double length = norm();
    if (length > MP_EPSILON) *this /= length;
    return *this;
}

}  // namespace ravol
