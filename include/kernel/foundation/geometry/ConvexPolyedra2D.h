#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

/// A convex polygon of at most four corners with the bounding box of its corners, closed from the last
/// corner back to the first. Lists the whole-number points (grid nodes in index space) it covers.
/// Invariant: at most four corners.
class ConvexPolyedra2D {
public:
    /// The node scan widens the box by this much, so that a corner a hair short of a node still
    /// reaches it.
    static constexpr double NODE_BOX_SLACK = 1e-6;

    ConvexPolyedra2D() = default;
    /// The corners added in order.
    ConvexPolyedra2D(std::initializer_list<Point2D> corners);
    ConvexPolyedra2D(const ConvexPolyedra2D&) = default;
    ConvexPolyedra2D& operator=(const ConvexPolyedra2D&) = default;
    virtual ~ConvexPolyedra2D() = default;

    void add_corner(const Point2D& p);
    /// True inside the polygon or on its border, with a small tolerance.
    bool contains(const Point2D& p) const;
    /// The whole-number points inside or on the polygon, row by row from the lowest y, then by x.
    /// Needs four corners.
    void inner_nodes(std::vector<Point2D>& nodes) const;
    /// True when the widened box holds a whole number in x and in y and lies within the 32-bit index
    /// range (false for a non-finite box); otherwise the polygon covers no node.
    bool box_reaches_nodes() const { return boxReachesNodes(_xmin, _ymin, _xmax, _ymax); }
    /// The same test of a box given by its bounds.
    static bool boxReachesNodes(double xmin, double ymin, double xmax, double ymax);
    /// Maps the polygon into another frame: corners shifted, scaled and rounded to whole numbers,
    /// box shifted and scaled without rounding.
    void shift_and_scale(const Point2D& offset, const Point2D& scale);

    /// The corner `k` (0 to 3) as added, or as mapped.
    const Point2D& corner(size_t k) const { return _corners[k]; }
    double get_xmin() const { return _xmin; }
    double get_ymin() const { return _ymin; }
    double get_xmax() const { return _xmax; }
    double get_ymax() const { return _ymax; }

private:
    int32_t _offset = 0;
    double _xmin = 0.0;
    double _ymin = 0.0;
    double _xmax = 0.0;
    double _ymax = 0.0;
    std::array<Point2D, 4> _corners;
};

}  // namespace ravol
