#pragma once

#include <ostream>
#include <string>

#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

/// A point of space: a `Point2D` with an elevation z [m], positive upwards.
class Point3D : public Point2D {
public:
    Point3D() = default;
    Point3D(double x, double y, double z) : Point2D(x, y), _z(z) {}
    /// The plane point at elevation 0.
    explicit Point3D(const Point2D& p) : Point2D(p) {}
    Point3D(const Point2D& p, double z) : Point2D(p), _z(z) {}
    Point3D(const Point3D&) = default;
    Point3D& operator=(const Point3D&) = default;
    ~Point3D() override = default;

    double get_z() const { return _z; }
    void set_z(double z) { _z = z; }

    Point3D& operator*=(double k);
    Point3D& operator+=(const Point3D& other);

    /// Horizontal distance, z ignored.
    double distance_2d(const Point2D& other) const;
    double distance(const Point3D& other) const;
    double norm() const;

    /// "x y z", each as printf "%g".
    std::string to_string() const;

protected:
    double _z = 0.0;
};

Point3D operator*(const Point3D& p, double k);
Point3D operator-(const Point3D& a, const Point3D& b);

/// Writes `Point3D::to_string`, without an end of line.
std::ostream& operator<<(std::ostream& out, const Point3D& p);

}  // namespace ravol
