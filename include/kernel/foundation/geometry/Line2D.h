#pragma once

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Vector2D.h"

namespace ravol {

/// A straight line of the plane: an origin and a direction [m].
/// Invariant: the squared length of the direction, `_norm`, exceeds MP_EPSILON.
class Line2D {
public:
    /// The line from p0 through p1.
    Line2D(const Point2D& p0, const Point2D& p1);
    /// The line through p along d.
    Line2D(const Point2D& p, const Vector2D& d);
    Line2D(const Line2D&) = default;
    Line2D& operator=(const Line2D&) = default;
    virtual ~Line2D() = default;

    void set(const Point2D& p, const Vector2D& d);

    /// Unsigned distance of p from the line [m].
    double distance(const Point2D& p) const;
    /// The crossing point of the two lines into `out`; false for parallel lines, `out` untouched.
    bool intersection(const Line2D& other, Point2D& out) const;

private:
    Point2D _origin;
    Point2D _direction;
    double _norm = 0.0;
};

}  // namespace ravol
