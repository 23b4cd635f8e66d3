/*
 * Holds the geometry of a regular grid and converts points between its three frames. World
 * coordinates lose the location and the rotation to become local ones, and local ones lose the
 * origin and are divided by the lags to become indices. The sine and cosine are kept beside the
 * angle, so the rotation has to change through set_rotation. A 2-D grid is one level with an
 * undefined vertical lag, and comparison, limit checks and printing treat it apart.
 */
#include "kernel/foundation/grids/GridParams.h"

#include <cmath>
#include <string>

#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/geometry/ShortPi.h"

namespace ravol {

namespace {

// Gives for instance "(nx,ny)=(10,20) ", where the closing blank parts one group from the next.
std::string group(const char* names, std::initializer_list<std::string> values) {
    std::string text = std::string("(") + names + ")=(";
    const char* separator = "";
    for (const std::string& value : values) {
        text += separator + value;
        separator = ",";
    }
    return text + ") ";
}

}  // namespace

GridParams::GridParams(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy) {
    set_2d(dx, dy, nx, ny, ox, oy);
}

void GridParams::reset() {
    *this = GridParams();
}

// Goes through set_rotation rather than copying the angle alone, so that the sine and cosine
// follow it.
void GridParams::set_geometry(const GridParams& other) {
    set_3d(other._dx, other._dy, other._dz, other._nx, other._ny, other._nz, other._ox, other._oy, other._oz);
    _location = other._location;
    set_rotation(other._rotation);
}

void GridParams::set_3d(double dx, double dy, double dz, int32_t nx, int32_t ny, int32_t nz, double ox,
                        double oy, double oz) {
    _dx = dx;
    _dy = dy;
    _dz = dz;
    _nx = nx;
    _ny = ny;
    _nz = nz;
    _ox = ox;
    _oy = oy;
    _oz = oz;
}

// Leaves the location and the rotation as they are, its elevation included; force_2d is the one
// that also puts the elevation of the location to zero.
void GridParams::set_2d(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy) {
    set_3d(dx, dy, UNDEFINED_REAL, nx, ny, 1, ox, oy, 0.0);
}

void GridParams::force_2d() {
    _nz = 1;
    _dz = UNDEFINED_REAL;
    _oz = 0.0;
    _location.set_z(0.0);
}

void GridParams::set_location(double x, double y, double z) {
    _location = Point3D(x, y, z);
}

void GridParams::set_location_point(const Point3D& location) {
    _location = location;
}

void GridParams::set_rotation(double degrees) {
    _rotation = degrees;
    const double radians = degrees * SHORT_PI / 180.0;
    _cos = std::cos(radians);
    _sin = std::sin(radians);
}

// Takes off the location first, then turns by minus the rotation. With location (10, 20) and 90
// degrees, the world point (10, 25) is (0, 5) after the shift and about (5, 0) in local axes.
void GridParams::world_to_local(Point2D& p) const {
    const double x = p.get_abscissa() - _location.get_abscissa();
    const double y = p.get_ordinate() - _location.get_ordinate();
    p = Point2D(_cos * x + _sin * y, _cos * y - _sin * x);
}

// The exact reverse of world_to_local: it turns first and adds the location last. Both coordinates
// are read before p is overwritten, since each result needs the two of them.
void GridParams::local_to_world(Point2D& p) const {
    const double x = p.get_abscissa();
    const double y = p.get_ordinate();
    p = Point2D(_cos * x - _sin * y + _location.get_abscissa(),
                _sin * x + _cos * y + _location.get_ordinate());
}

void GridParams::world_to_index(Point2D& p, bool round) const {
    world_to_local(p);
    local_to_index(p, round);
}

// Fractional indices are accepted: with origin 100 and lag 50, index 2.5 gives 225.
void GridParams::index_point_to_local(Point2D& p) const {
    p = Point2D(_ox + p.get_abscissa() * _dx, _oy + p.get_ordinate() * _dy);
}

Point2D GridParams::index_to_world(int32_t i, int32_t j) const {
    Point2D p = index_to_local(i, j);
    local_to_world(p);
    return p;
}

// The polygon must already be in local coordinates, as neither location nor rotation is applied
// here. The lags must not be zero, since they are divided by.
void GridParams::polygon_to_index(ConvexPolyedra2D& polygon) const {
    polygon.shift_and_scale(Point2D(-_ox, -_oy), Point2D(1.0 / _dx, 1.0 / _dy));
}

// Expects index coordinates. Each node is the centre of its cell, so the domain reaches half a
// cell beyond the outer nodes: 10 nodes along x accept -0.5 to 9.5, ends included.
bool GridParams::is_inside_cells(const Point2D& p) const {
    const double x = p.get_abscissa();
    const double y = p.get_ordinate();
    return -0.5 <= x && x <= _nx - 0.5 && -0.5 <= y && y <= _ny - 0.5;
}

// Compares exactly, without a tolerance, so lags that differ by rounding alone are incompatible.
// The vertical values count only when asked for and when both grids are 3-D; a 2-D grid can thus
// match a 3-D one by its horizontal geometry.
bool GridParams::isCompatibleWith(const GridParams& other, bool with_location, bool with_3d) const {
    bool result = _dx == other._dx && _dy == other._dy && _nx == other._nx && _ny == other._ny &&
                  _ox == other._ox && _oy == other._oy;
    const bool bothIn3d = with_3d && is_3d() && other.is_3d();
    if (bothIn3d) result = result && _dz == other._dz && _nz == other._nz && _oz == other._oz;
    if (with_location && result) {
        result = _location.get_abscissa() == other._location.get_abscissa() &&
                 _location.get_ordinate() == other._location.get_ordinate() && _rotation == other._rotation;
        if (bothIn3d && result) result = _location.get_z() == other._location.get_z();
    }
    return result;
}

// Returns an empty text when each value lies within its limits, otherwise the refusal to show to
// the user.
std::string GridParams::checkLimits() const {
    using InputLimits::COORDINATE;
    using InputLimits::ELEVATION;
    using InputLimits::MAX_LAG;
    using InputLimits::MIN_LAG;
    // A 2-D grid has the undefined vertical lag 1e30.
    const double dz = is_3d() ? _dz : 1.0;
    return InputLimits::firstRefusal(
        {{"lag along X", _dx, MIN_LAG, MAX_LAG},
         {"lag along Y", _dy, MIN_LAG, MAX_LAG},
         {"lag along Z", dz, MIN_LAG, MAX_LAG},
         {"origin X", _ox, -COORDINATE, COORDINATE},
         {"origin Y", _oy, -COORDINATE, COORDINATE},
         {"origin Z", _oz, -ELEVATION, ELEVATION},
         {"location X", _location.get_abscissa(), -COORDINATE, COORDINATE},
         {"location Y", _location.get_ordinate(), -COORDINATE, COORDINATE},
         {"location Z", _location.get_z(), -ELEVATION, ELEVATION},
         {"rotation", _rotation, -InputLimits::ROTATION, InputLimits::ROTATION}});
}

std::ostream& operator<<(std::ostream& out, const GridParams& grid) {
    using NumberText::general;
    using NumberText::integer;
    std::string text;
    if (grid.is_3d()) {
        text = "3D Grid characteristics:" +
               group("dx,dy,dz", {general(grid.get_dx()), general(grid.get_dy()), general(grid.get_dz())}) +
               group("nx,ny,nz", {integer(grid.get_nx()), integer(grid.get_ny()), integer(grid.get_nz())}) +
               group("ox,oy,oz", {general(grid.get_ox()), general(grid.get_oy()), general(grid.get_oz())});
    } else {
        text = "2D Grid characteristics:" + group("dx,dy", {general(grid.get_dx()), general(grid.get_dy())}) +
               group("nx,ny", {integer(grid.get_nx()), integer(grid.get_ny())}) +
               group("ox,oy", {general(grid.get_ox()), general(grid.get_oy())});
    }
    text += group("location", {grid.get_location().to_string()});
    text += "(rotation)=(" + general(grid.get_rotation()) + ")";
    return out << text;
}

}  // namespace ravol
