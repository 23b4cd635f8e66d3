#pragma once

#include <array>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// A direction or a displacement of the plane.
class Vector2D : public Point2D {
public:
    Vector2D() = default;
    Vector2D(double x, double y) : Point2D(x, y) {}
    Vector2D(const Point2D& p) : Point2D(p) {}
    Vector2D(const Vector2D&) = default;
    Vector2D& operator=(const Vector2D&) = default;
    ~Vector2D() override = default;

    /// Divides the vector by its length when that length exceeds MP_EPSILON (a shorter vector is
    /// left as it is); returns a copy of the result.
    Vector2D normalize() {
        const double length = norm();
        if (length > MP_EPSILON) *this /= length;
        return *this;
    }
};

/// The steps (di, dj) from a cell to its eight neighbours, row by row from the lower left.
inline const std::array<Vector2D, 8> NEIGHBOUR_OFFSETS = {Vector2D(-1, -1), Vector2D(0, -1), Vector2D(1, -1),
                                                          Vector2D(-1, 0),  Vector2D(1, 0),  Vector2D(-1, 1),
                                                          Vector2D(0, 1),   Vector2D(1, 1)};

}  // namespace ravol
