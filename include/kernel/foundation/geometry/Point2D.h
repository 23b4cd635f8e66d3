#pragma once

#include <cmath>
#include <ostream>
#include <string>

namespace ravol {

/// A point or a displacement of the plane: x and y [m], or fractional cell indices in a grid's index space.
/// A value type, copied freely and compared exactly; arithmetic returns new values unless it works in place.
class Point2D {
public:
    Point2D() = default;
    Point2D(double x, double y) : _x(x), _y(y) {}
    Point2D(const Point2D&) = default;
    Point2D& operator=(const Point2D&) = default;
    virtual ~Point2D() = default;

    double get_abscissa() const { return _x; }
    double get_ordinate() const { return _y; }

    /// Exact comparison of both coordinates; a NaN never compares equal.
    bool operator==(const Point2D& other) const { return _x == other._x && _y == other._y; }
    bool operator!=(const Point2D& other) const { return !(*this == other); }

    Point2D& operator*=(double k) {
        _x *= k;
        _y *= k;
        return *this;
    }
    Point2D& operator+=(const Point2D& other) {
        _x += other._x;
        _y += other._y;
        return *this;
    }
    Point2D& operator-=(const Point2D& other) {
        _x -= other._x;
        _y -= other._y;
        return *this;
    }
    Point2D& operator/=(double k) {
        _x /= k;
        _y /= k;
        return *this;
    }

    /// atan2(y, x) [rad].
    double angle() const;
    double distance(const Point2D& other) const;
    double norm() const { return std::sqrt(norm2()); }
    double norm2() const { return _x * _x + _y * _y; }
    double dot(const Point2D& other) const { return _x * other._x + _y * other._y; }
    /// a.x * b.y - a.y * b.x.
    static double cross(const Point2D& a, const Point2D& b) { return a._x * b._y - a._y * b._x; }

    /// (x, y) becomes (-y, x).
    void rotate_90();
    void negate();
    /// x becomes (x + offset.x) * scale.x, y likewise; with `round`, each coordinate is then rounded
    /// half away from zero to a whole number.
    Point2D& shift_and_scale(const Point2D& offset, const Point2D& scale, bool round) {
        _x = (_x + offset._x) * scale._x;
        _y = (_y + offset._y) * scale._y;
        if (round) {
            _x = roundHalfAwayFromZero(_x);
            _y = roundHalfAwayFromZero(_y);
        }
        return *this;
    }

    /// "x y", each as printf "%g".
    std::string to_string() const;

protected:
    /// Half away from zero, kept as a real: identical to truncating x +/- 0.5 to an integer, without
    /// the undefined conversion of a value beyond the integer range (it stays outside every grid).
    static double roundHalfAwayFromZero(double value) {
        const double rounded = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
        return rounded + 0.0;  // -0 becomes 0
    }

    double _x = 0.0;
    double _y = 0.0;
};

// The arithmetic is inline: the geometry of every channel point and footprint runs through it.
inline Point2D operator*(double k, const Point2D& p) {
    return Point2D(k * p.get_abscissa(), k * p.get_ordinate());
}
inline Point2D operator*(const Point2D& p, double k) {
    return k * p;
}
inline Point2D operator-(const Point2D& a, const Point2D& b) {
    return Point2D(a.get_abscissa() - b.get_abscissa(), a.get_ordinate() - b.get_ordinate());
}
inline Point2D operator-(const Point2D& p) {
    return Point2D(-p.get_abscissa(), -p.get_ordinate());
}
inline Point2D operator+(const Point2D& a, const Point2D& b) {
    return Point2D(a.get_abscissa() + b.get_abscissa(), a.get_ordinate() + b.get_ordinate());
}
inline Point2D operator/(const Point2D& p, double k) {
    return Point2D(p.get_abscissa() / k, p.get_ordinate() / k);
}

/// Writes `Point2D::to_string`, without an end of line.
std::ostream& operator<<(std::ostream& out, const Point2D& p);

}  // namespace ravol
