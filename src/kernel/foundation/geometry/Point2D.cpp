/*
 * Provides angle, distance, in-place turns and text for a point in the plane.
 */
#include "kernel/foundation/geometry/Point2D.h"

#include <cmath>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

double Point2D::angle() const {
    return std::atan2(_y, _x);
}

double Point2D::distance(const Point2D& other) const {
    return (other - *this).norm();
}

// Turns a quarter counter-clockwise, (3, 1) to (-1, 3); x is saved because _x is overwritten
// first.
void Point2D::rotate_90() {
    const double x = _x;
    _x = -_y;
    _y = x;
}

void Point2D::negate() {
    _x = -_x;
    _y = -_y;
}

std::string Point2D::to_string() const {
    return NumberText::general(_x) + " " + NumberText::general(_y);
}

std::ostream& operator<<(std::ostream& out, const Point2D& p) {
    return out << p.to_string();
}

}  // namespace ravol
