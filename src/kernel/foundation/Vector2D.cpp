/*
 * Scales a vector to unit length in place, leaving lengths up to MP_EPSILON unchanged to avoid
 * dividing by almost zero.
 */
#include "kernel/foundation/Vector2D.h"

#include "kernel/foundation/Constants.h"

namespace ravol {

Vector2D Vector2D::normalize() {
    const double length = norm();
    if (length > MP_EPSILON) *this /= length;
    return *this;
}

}  // namespace ravol
