#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "kernel/foundation/geometry/ConvexPolyedra2D.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// The geometry of a regular grid of nodes, 2-D or 3-D, placed and rotated in the world.
/// Lags dx, dy, dz [m], node counts nx, ny, nz, origin ox, oy, oz of the node lattice in the grid frame [m],
/// location: the world position of the grid frame's origin, its z the reference elevation [m];
/// rotation [degrees, counter-clockwise] with its cosine and sine cached.
/// Converts points between the world frame, the grid's local frame and index space (node (i, j) at i, j).
/// The geometry is 3-D exactly when nz > 1 and dz < 1e30.
class GridParams {
public:
    /// dx = dy = 1, dz undefined, no node, zero origin, location and rotation.
    GridParams() = default;
    /// A 2-D geometry: dz undefined, nz = 1, zero location and rotation.
    GridParams(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy);
    /// Copies every field, the cached cosine and sine included.
    GridParams(const GridParams&) = default;
    GridParams& operator=(const GridParams&) = default;
    virtual ~GridParams() = default;

    /// Back to the default geometry.
    virtual void reset();
    /// Takes the other geometry and recomputes the cosine and sine from its rotation.
    virtual void set_geometry(const GridParams& other);

    void set_3d(double dx, double dy, double dz, int32_t nx, int32_t ny, int32_t nz, double ox, double oy,
                double oz);
    /// Location and rotation are kept.
    void set_2d(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy);
    /// nz = 1, dz undefined, oz = 0 and the location's z = 0.
    void force_2d();

    void set_location(double x, double y, double z);
    void set_location_point(const Point3D& location);
    const Point3D& get_location() const { return _location; }
    /// Stores the angle [degrees] and recomputes its cosine and sine.
    void set_rotation(double degrees);
    double get_rotation() const { return _rotation; }
    double get_cos() const { return _cos; }
    double get_sin() const { return _sin; }
    Point2D get_origin() const { return Point2D(_ox, _oy); }

    double get_dx() const { return _dx; }
    double get_dy() const { return _dy; }
    double get_dz() const { return _dz; }
    int32_t get_nx() const { return _nx; }
    int32_t get_ny() const { return _ny; }
    int32_t get_nz() const { return _nz; }
    double get_ox() const { return _ox; }
    double get_oy() const { return _oy; }
    double get_oz() const { return _oz; }

    bool is_3d() const { return _nz > 1 && _dz < UNDEFINED_REAL; }

    /// World point to the grid frame, in place.
    void world_to_local(Point2D& p) const;
    /// Grid-frame point to the world, in place.
    void local_to_world(Point2D& p) const;
    /// Grid-frame point to index space, in place; with `round`, to the nearest node (halves away from zero).
    void local_to_index(Point2D& p, bool round) const {
        p.shift_and_scale(Point2D(-_ox, -_oy), Point2D(1.0 / _dx, 1.0 / _dy), round);
    }
    void world_to_index(Point2D& p, bool round) const;
    /// Grid-frame position of node (i, j): (ox + i * dx, oy + j * dy).
    Point2D index_to_local(int32_t i, int32_t j) const { return Point2D(_ox + i * _dx, _oy + j * _dy); }
    /// Same conversion for fractional indices, in place.
    void index_point_to_local(Point2D& p) const;
    Point2D index_to_world(int32_t i, int32_t j) const;
    /// Grid-frame polygon to index space, in place: corners rounded to nodes, box not rounded.
    void polygon_to_index(ConvexPolyedra2D& polygon) const;

    /// 0 <= x <= nx - 1 and 0 <= y <= ny - 1 (index space).
    bool is_inside_nodes(const Point2D& p) const {
        const double x = p.get_abscissa();
        const double y = p.get_ordinate();
        return 0.0 <= x && x <= _nx - 1.0 && 0.0 <= y && y <= _ny - 1.0;
    }
    /// Inside the cells centred on the nodes, borders included (index space).
    bool is_inside_cells(const Point2D& p) const;
    /// Same lags, node counts and origin (and for two 3-D grids with `with_3d`, the same vertical lattice);
    /// with `with_location`, also the same location and rotation.
    bool isCompatibleWith(const GridParams& other, bool with_location, bool with_3d = true) const;
    /// Empty when the lags, origin, location and rotation are within the limits of grid input;
    /// otherwise the first field out of them, with its value.
    std::string checkLimits() const;

protected:
    double _dx = 1.0;
    double _dy = 1.0;
    double _dz = UNDEFINED_REAL;
    int32_t _nx = 0;
    int32_t _ny = 0;
    int32_t _nz = 0;
    double _ox = 0.0;
    double _oy = 0.0;
    double _oz = 0.0;
    Point3D _location;
    double _rotation = 0.0;
    double _cos = 1.0;
    double _sin = 0.0;
};

/// "2D Grid characteristics:(dx,dy)=(..) (nx,ny)=(..) (ox,oy)=(..) (location)=(x y z) (rotation)=(..)"
/// (or the 3-D form with three values per group), without an end of line.
std::ostream& operator<<(std::ostream& out, const GridParams& grid);

}  // namespace ravol
