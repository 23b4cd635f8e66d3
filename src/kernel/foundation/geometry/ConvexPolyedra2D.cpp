/*
 * Keeps up to four corners of a convex polygon with their bounding box, tests points against it
 * and lists the whole-number grid nodes it covers. Corners must be added in order around the
 * boundary, since contains joins each to the next and the last to the first. inner_nodes first
 * runs a cheap test on the box, then walks it row by row and asks contains about the nodes.
 */
#include "kernel/foundation/geometry/ConvexPolyedra2D.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {

namespace {

// Tolerances of the inside test, in the units of the corners.
constexpr double FLAT_EDGE = 5e-8;
constexpr double ON_FLAT_EDGE = 5e-7;
constexpr double ON_EDGE_RELATIVE = 5e-8;
// Nodes are grid indices: a box reaching beyond the 32-bit range lists none.
constexpr double INDEX_LIMIT = 2147483647.0;

bool withinIndexRange(double v) {
    return std::fabs(v) <= INDEX_LIMIT;
}

}  // namespace

ConvexPolyedra2D::ConvexPolyedra2D(std::initializer_list<Point2D> corners) {
    for (const Point2D& corner : corners) add_corner(corner);
}

void ConvexPolyedra2D::add_corner(const Point2D& p) {
    RAVOL_CHECK(_offset <= 3);
    const double x = p.get_abscissa();
    const double y = p.get_ordinate();
    if (_offset == 0) {
        _xmin = _xmax = x;
        _ymin = _ymax = y;
    } else {
        if (x < _xmin) _xmin = x;
        if (y < _ymin) _ymin = y;
        if (x > _xmax) _xmax = x;
        if (y > _ymax) _ymax = y;
    }
    _corners[_offset] = p;
    ++_offset;
}

bool ConvexPolyedra2D::contains(const Point2D& p) const {
    const double px = p.get_abscissa();
    const double py = p.get_ordinate();
    bool inside = false;
    for (int32_t i = 0; i < _offset; ++i) {
        const Point2D& a = _corners[i];
        const Point2D& b = _corners[(i + 1) % _offset];
        const double ax = a.get_abscissa();
        const double ay = a.get_ordinate();
        const double bx = b.get_abscissa();
        const double by = b.get_ordinate();
        // Nearly horizontal edges are handled apart, because the slope below would divide by
        // almost zero.
        if (std::fabs(ay - by) <= FLAT_EDGE) {
            if (std::fabs(py - ay) < ON_FLAT_EDGE && (px - bx) * (px - ax) <= 0.0) return true;
            continue;
        }
        if (!((ay <= py && py <= by) || (by <= py && py <= ay))) continue;
        const double t = (bx - ax) / (by - ay);
        // Horizontal distance from the edge to p at p's height; negative means the edge lies to
        // the right.
        const double h = (px - ax) - t * (py - ay);
        if (ON_EDGE_RELATIVE * ((std::fabs(py) + std::fabs(ay)) * t + std::fabs(px) + std::fabs(ax)) >
            std::fabs(h)) {
            return true;
        }
        // Counts edges to the right, an odd number meaning inside. Leaving out the lower end makes
        // a corner between a rising pair of edges count once, not twice.
        if (py != std::min(ay, by) && h < 0.0) inside = !inside;
    }
    return inside;
}

bool ConvexPolyedra2D::boxReachesNodes(double xmin, double ymin, double xmax, double ymax) {
    // Slack aside, x from 2.2 to 2.9 gives 2 < 3 and is refused, while 2.2 to 3.1 goes on.
    if (std::floor(xmax + NODE_BOX_SLACK) < std::floor(xmin) + 1.0) return false;
    if (std::floor(ymax + NODE_BOX_SLACK) < std::floor(ymin) + 1.0) return false;
    // Also refuses a non-finite box, whose rows would never end.
    return withinIndexRange(xmin) && withinIndexRange(xmax) && withinIndexRange(ymin) &&
           withinIndexRange(ymax);
}

void ConvexPolyedra2D::inner_nodes(std::vector<Point2D>& nodes) const {
    nodes.clear();
    RAVOL_CHECK(_offset == 4);
    if (!box_reaches_nodes()) return;
    // Within the index limit doubles hold whole numbers exactly, so adding 1.0 steps from node to
    // node.
    for (double y = std::floor(_ymin - NODE_BOX_SLACK); y < _ymax + NODE_BOX_SLACK; y += 1.0) {
        bool inRun = false;
        for (double x = std::floor(_xmin - NODE_BOX_SLACK); x < _xmax + NODE_BOX_SLACK; x += 1.0) {
            const Point2D node(x, y);
            if (contains(node)) {
                nodes.push_back(node);
                inRun = true;
            } else if (inRun) {
                break;  // a convex polygon covers a single run per row
            }
        }
    }
}

void ConvexPolyedra2D::shift_and_scale(const Point2D& offset, const Point2D& scale) {
    for (int32_t i = 0; i < _offset; ++i) _corners[i].shift_and_scale(offset, scale, true);
    // The box follows the corners without a rescan, which needs positive scales: a negative one
    // would swap minimum and maximum.
    _xmin = (_xmin + offset.get_abscissa()) * scale.get_abscissa();
    _ymin = (_ymin + offset.get_ordinate()) * scale.get_ordinate();
    _xmax = (_xmax + offset.get_abscissa()) * scale.get_abscissa();
    _ymax = (_ymax + offset.get_ordinate()) * scale.get_ordinate();
}

}  // namespace ravol
