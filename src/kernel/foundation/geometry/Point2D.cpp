#include "kernel/foundation/geometry/Point2D.h"

#include <cmath>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace {

// Half away from zero, kept as a real: identical to truncating x +/- 0.5 to an integer, without the
// undefined conversion of a value beyond the integer range (it stays outside every grid instead).
double roundHalfAwayFromZero(double value) {
    const double rounded = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
    return rounded + 0.0;  // -0 becomes 0
}

}  // namespace

Point2D& Point2D::operator*=(double k) {
    _x *= k;
    _y *= k;
    return *this;
}

Point2D& Point2D::operator+=(const Point2D& other) {
    _x += other._x;
    _y += other._y;
    return *this;
}

Point2D& Point2D::operator-=(const Point2D& other) {
    _x -= other._x;
    _y -= other._y;
    return *this;
}

Point2D& Point2D::operator/=(double k) {
    _x /= k;
    _y /= k;
    return *this;
}

double Point2D::angle() const {
    return std::atan2(_y, _x);
}

double Point2D::distance(const Point2D& other) const {
    return (other - *this).norm();
}

double Point2D::norm() const {
    return std::sqrt(norm2());
}

void Point2D::rotate_about(const Point2D& centre, double cos, double sin) {
    const double dx = _x - centre._x;
    const double dy = _y - centre._y;
    _x = centre._x + (cos * dx - sin * dy);
    _y = centre._y + (sin * dx + cos * dy);
}

void Point2D::rotate_90() {
    const double x = _x;
    _x = -_y;
    _y = x;
}

void Point2D::negate() {
    _x = -_x;
    _y = -_y;
}

Point2D& Point2D::shift_and_scale(const Point2D& offset, const Point2D& scale, bool round) {
    _x = (_x + offset._x) * scale._x;
    _y = (_y + offset._y) * scale._y;
    if (round) {
        _x = roundHalfAwayFromZero(_x);
        _y = roundHalfAwayFromZero(_y);
    }
    return *this;
}

std::string Point2D::to_string() const {
    return NumberText::general(_x) + " " + NumberText::general(_y);
}

Point2D operator*(double k, const Point2D& p) {
    return Point2D(k * p.get_abscissa(), k * p.get_ordinate());
}

Point2D operator*(const Point2D& p, double k) {
    return k * p;
}

Point2D operator-(const Point2D& a, const Point2D& b) {
    return Point2D(a.get_abscissa() - b.get_abscissa(), a.get_ordinate() - b.get_ordinate());
}

Point2D operator-(const Point2D& p) {
    return Point2D(-p.get_abscissa(), -p.get_ordinate());
}

Point2D operator+(const Point2D& a, const Point2D& b) {
    return Point2D(a.get_abscissa() + b.get_abscissa(), a.get_ordinate() + b.get_ordinate());
}

Point2D operator/(const Point2D& p, double k) {
    return Point2D(p.get_abscissa() / k, p.get_ordinate() / k);
}

std::ostream& operator<<(std::ostream& out, const Point2D& p) {
    return out << p.to_string();
}

}  // namespace ravol
