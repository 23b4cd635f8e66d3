/*
 * Finds the grid nodes covered by a channel segment's quadrilateral. The constructor takes the
 * corners to index space, rounded to nodes, keeps their unrounded box, and decides whether the
 * shape is convex. rows turns that into row and column bounds, which appendCells then takes back.
 * A convex shape is filled row by row, each row being one unbroken run of columns; any other shape
 * goes through the polygon's own node scan, for which the constructor keeps a polygon.
 */
#include "kernel/channel/SegmentFootprint.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

// A known set of rows only spares the convexity test, and only when it was convex for the same
// rounded corners; otherwise the test is run afresh.
SegmentFootprint::SegmentFootprint(const GridParams& grid, const std::array<Point2D, 4>& corners,
                                   const Rows* known)
    : _nx(grid.get_nx()), _ny(grid.get_ny()) {
    // As the grid maps a polygon to index space: each corner to its node, the box of the corners
    // without rounding.
    Point2D low = corners[0];
    Point2D high = corners[0];
    for (size_t k = 0; k < corners.size(); ++k) {
        low = Point2D(std::min(low.get_abscissa(), corners[k].get_abscissa()),
                      std::min(low.get_ordinate(), corners[k].get_ordinate()));
        high = Point2D(std::max(high.get_abscissa(), corners[k].get_abscissa()),
                       std::max(high.get_ordinate(), corners[k].get_ordinate()));
        Point2D node = corners[k];
        // The conversion works in place, hence the copy of the corner: the unrounded one is still
        // needed for the box and the polygon.
        grid.local_to_index(node, true);
        _corners[2 * k] = node.get_abscissa();
        _corners[2 * k + 1] = node.get_ordinate();
    }
    grid.local_to_index(low, false);
    grid.local_to_index(high, false);
    _xmin = low.get_abscissa();
    _ymin = low.get_ordinate();
    _xmax = high.get_abscissa();
    _ymax = high.get_ordinate();
    // Convexity depends on the rounded corners only.
    _convex = (known != nullptr && known->convex && known->corners == _corners) || isConvex();
    if (_convex) return;
    // Set for shapes that are not convex only, so appendScanned must not be called for a convex
    // one.
    _quad.emplace(ConvexPolyedra2D{corners[0], corners[1], corners[2], corners[3]});
    grid.polygon_to_index(*_quad);
}

// Rows and runs start and stop where the polygon's node scan does.
SegmentFootprint::Rows SegmentFootprint::rows() const {
    constexpr double BOX_SLACK = ConvexPolyedra2D::NODE_BOX_SLACK;
    Rows rows;
    rows.corners = _corners;
    rows.convex = _convex;
    rows.nx = _nx;
    rows.ny = _ny;
    rows.reaches = reachesNodes();
    // The bounds keep their default values here, and appendCells does not read them for a convex
    // shape.
    if (!rows.reaches) return rows;
    rows.xFirst = std::floor(_xmin - BOX_SLACK);
    // The last whole number below the box's widened end, as the node scan stops.
    const double xEnd = _xmax + BOX_SLACK;
    // A widened end of 7.3 gives column 7, while an end of exactly 7.0 gives column 6.
    rows.xLast = std::floor(xEnd) == xEnd ? xEnd - 1.0 : std::floor(xEnd);
    // Rows below the grid are cut off here; columns are left as they are, because appendRun clips
    // them.
    rows.yFirst = std::max(std::floor(_ymin - BOX_SLACK), 0.0);
    // A whole row lies below the widened top exactly when it lies below this one.
    rows.yStop = std::ceil(_ymax + BOX_SLACK);
    return rows;
}

// Written as a negation so that a box bound that is not a number counts as near.
bool SegmentFootprint::nearGrid() const {
    return !(_xmax < -0.5 || _ymax < -0.5 || _xmin > _nx + 0.5 || _ymin > _ny + 0.5);
}

bool SegmentFootprint::reachesNodes() const {
    return nearGrid() && ConvexPolyedra2D::boxReachesNodes(_xmin, _ymin, _xmax, _ymax);
}

// Adds to the cells already in the list. The rows must come from this same footprint, since their
// convex flag decides whether the polygon is used.
void SegmentFootprint::appendCells(const Rows& rows, std::vector<IPos>& cells) const {
    if (!rows.convex) {
        if (nearGrid()) appendScanned(cells);
        return;
    }
    if (!rows.reaches) return;
    // The inside test reads the corners only.
    const ConvexPolyedra2D quad{Point2D(x(0), y(0)), Point2D(x(1), y(1)), Point2D(x(2), y(2)),
                                Point2D(x(3), y(3))};
    for (double row = rows.yFirst; row < rows.yStop && row < _ny; row += 1.0) {
        double runFirst = 0.0;
        double runLast = 0.0;
        if (rowRun(quad, row, rows.xFirst, rows.xLast, runFirst, runLast))
            appendRun(row, runFirst, runLast, cells);
    }
}

// Checks that the turns at the four corners do not go both ways. Corners (0,0), (4,4), (4,0),
// (0,4) cross over: the first turn is -16 and the third +16, so the shape is not convex. A turn of
// 0 counts for neither side, so a segment flattened to a line passes as convex.
bool SegmentFootprint::isConvex() const {
    bool left = false;
    bool right = false;
    for (size_t k = 0; k < 4; ++k) {
        const size_t b = (k + 1) % 4;
        const size_t c = (k + 2) % 4;
        const double turn = (x(b) - x(k)) * (y(c) - y(b)) - (y(b) - y(k)) * (x(c) - x(b));
        // A corner that is not a number bounds no row's run: its nodes are scanned.
        if (std::isnan(turn)) return false;
        left = left || turn > 0.0;
        right = right || turn < 0.0;
    }
    return !(left && right);
}

// Gives the lowest and highest column where the outline meets the row; both are left untouched
// when it does not. An edge from (0,0) to (4,2) meets row 1 at 0 + 4 * 1 / 2 = 2, and an edge
// lying on the row gives both its ends.
bool SegmentFootprint::rowCrossings(double row, double& low, double& high) const {
    bool crossed = false;
    for (size_t k = 0; k < 4; ++k) {
        const size_t b = (k + 1) % 4;
        const double ay = y(k);
        const double by = y(b);
        if (row < std::min(ay, by) || row > std::max(ay, by)) continue;
        const double ax = x(k);
        const double bx = x(b);
        double from = ax;
        double to = bx;
        if (ay != by) from = to = ax + (bx - ax) * (row - ay) / (by - ay);
        low = crossed ? std::min({low, from, to}) : std::min(from, to);
        high = crossed ? std::max({high, from, to}) : std::max(from, to);
        crossed = true;
    }
    return crossed;
}

// For crossings at 2.3 and 5.6 the search starts from columns 3 and 5. Each end first moves
// outwards while the next column is still covered, then inwards until a covered one is found.
bool SegmentFootprint::rowRun(const ConvexPolyedra2D& quad, double row, double xFirst, double xLast,
                              double& runFirst, double& runLast) const {
    const auto covers = [&](double column) { return quad.contains(Point2D(column, row)); };
    double low = 0.0;
    double high = 0.0;
    if (!rowCrossings(row, low, high)) return false;
    // The inside test is tolerant near the edges: the crossings only seed the search of each end.
    const double stop = std::min(std::floor(high) + 1.0, xLast);
    // The upper limit of xLast + 1 lets a row that starts beyond the last column end as no run at
    // all.
    double first = std::clamp(std::ceil(low), xFirst, xLast + 1.0);
    while (first > xFirst && covers(first - 1.0)) first -= 1.0;
    while (first <= stop && !covers(first)) first += 1.0;
    if (first > stop) return false;
    double last = std::max(first, std::min(std::floor(high), xLast));
    while (last < xLast && covers(last + 1.0)) last += 1.0;
    while (last > first && !covers(last)) last -= 1.0;
    runFirst = first;
    runLast = last;
    return true;
}

void SegmentFootprint::appendRun(double row, double runFirst, double runLast,
                                 std::vector<IPos>& cells) const {
    if (row < 0.0) return;
    const auto j = static_cast<int32_t>(row);
    // Clipping to the grid may leave nothing: a run from -5 to -3 gives from 0 and to -3, and the
    // loop does not start.
    const auto from = static_cast<int32_t>(std::max(runFirst, 0.0));
    const double to = std::min(runLast, _nx - 1.0);
    for (int32_t i = from; i <= to; ++i) cells.push_back({i, j});
}

void SegmentFootprint::appendScanned(std::vector<IPos>& cells) const {
    thread_local std::vector<Point2D> nodes;
    _quad->inner_nodes(nodes);
    for (const Point2D& node : nodes) {
        const double nodeX = node.get_abscissa();
        const double nodeY = node.get_ordinate();
        // Tested before the cast, which would turn -0.3 into column 0.
        if (nodeX >= 0.0 && nodeX < _nx && nodeY >= 0.0 && nodeY < _ny) {
            cells.push_back({static_cast<int32_t>(nodeX), static_cast<int32_t>(nodeY)});
        }
    }
}

}  // namespace ravol
