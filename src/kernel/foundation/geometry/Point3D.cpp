/*
 * Extends the Point2D operations with z: scaling, sums, differences, length and text.
 */
#include "kernel/foundation/geometry/Point3D.h"

#include <cmath>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

Point3D& Point3D::operator*=(double k) {
    Point2D::operator*=(k);
    _z *= k;
    return *this;
}

Point3D& Point3D::operator+=(const Point3D& other) {
    Point2D::operator+=(other);
    _z += other._z;
    return *this;
}

double Point3D::distance_2d(const Point2D& other) const {
    // Calls the base version by name so that z is ignored.
    return Point2D::distance(other);
}

double Point3D::distance(const Point3D& other) const {
    // Both operands are Point3D, so the difference keeps z.
    return (other - *this).norm();
}

double Point3D::norm() const {
    // norm2() covers x and y only, so (1, 2, 2) gives sqrt(5 + 4) = 3.
    return std::sqrt(norm2() + _z * _z);
}

std::string Point3D::to_string() const {
    return Point2D::to_string() + " " + NumberText::general(_z);
}

Point3D operator*(const Point3D& p, double k) {
    return Point3D(p.get_abscissa() * k, p.get_ordinate() * k, p.get_z() * k);
}

Point3D operator-(const Point3D& a, const Point3D& b) {
    return Point3D(a.get_abscissa() - b.get_abscissa(), a.get_ordinate() - b.get_ordinate(),
                   a.get_z() - b.get_z());
}

std::ostream& operator<<(std::ostream& out, const Point3D& p) {
    return out << p.to_string();
}

}  // namespace ravol
