/*
 * Represents an infinite line as an origin and a direction, which set() requires to be longer than
 * almost zero, and computes distances and crossings.
 */
#include "kernel/foundation/geometry/Line2D.h"

#include <cmath>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

Line2D::Line2D(const Point2D& p0, const Point2D& p1) {
    set(p0, p1 - p0);
}

Line2D::Line2D(const Point2D& p, const Vector2D& d) {
    set(p, d);
}

void Line2D::set(const Point2D& p, const Vector2D& d) {
    _origin = p;
    _direction = d;
    _norm = d.norm2();
    RAVOL_CHECK(_norm > MP_EPSILON);
}

double Line2D::distance(const Point2D& p) const {
    // _norm is the squared length: direction (3, 4) and offset (0, 5) give 15 / 5 = 3.
    return std::fabs(Point2D::cross(_direction, p - _origin)) / std::sqrt(_norm);
}

bool Line2D::intersection(const Line2D& other, Point2D& out) const {
    const double c = Point2D::cross(other._direction, _direction);
    // Parallel lines have no single crossing, and out stays untouched.
    if (c == 0.0) return false;
    const double t = Point2D::cross(other._direction, other._origin - _origin) / c;
    out = _origin + t * _direction;
    return true;
}

}  // namespace ravol
