#include "kernel/channel/SegmentFootprint.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

SegmentFootprint::SegmentFootprint(const GridParams& grid, const std::array<Point2D, 4>& corners)
    : _quad{corners[0], corners[1], corners[2], corners[3]}, _nx(grid.get_nx()), _ny(grid.get_ny()) {
    grid.polygon_to_index(_quad);
    for (size_t k = 0; k < _corners.size(); ++k) _corners[k] = _quad.corner(k);
}

// Rows and runs start and stop where the polygon's node scan does.
SegmentFootprint::Rows SegmentFootprint::rows() const {
    constexpr double BOX_SLACK = ConvexPolyedra2D::NODE_BOX_SLACK;
    Rows rows;
    rows.corners = _corners;
    rows.convex = isConvex();
    rows.nx = _nx;
    rows.ny = _ny;
    rows.reaches = reachesNodes();
    if (!rows.reaches) return rows;
    rows.xFirst = std::floor(_quad.get_xmin() - BOX_SLACK);
    // The last whole number below the box's widened end, as the node scan stops.
    const double xEnd = _quad.get_xmax() + BOX_SLACK;
    rows.xLast = std::floor(xEnd) == xEnd ? xEnd - 1.0 : std::floor(xEnd);
    rows.yFirst = std::max(std::floor(_quad.get_ymin() - BOX_SLACK), 0.0);
    // A whole row lies below the widened top exactly when it lies below this one.
    rows.yStop = std::ceil(_quad.get_ymax() + BOX_SLACK);
    return rows;
}

bool SegmentFootprint::nearGrid() const {
    return !(_quad.get_xmax() < -0.5 || _quad.get_ymax() < -0.5 || _quad.get_xmin() > _nx + 0.5 ||
             _quad.get_ymin() > _ny + 0.5);
}

bool SegmentFootprint::reachesNodes() const {
    return nearGrid() && _quad.box_reaches_nodes();
}

void SegmentFootprint::appendCells(const Rows& rows, std::vector<IPos>& cells) const {
    if (!rows.convex) {
        if (nearGrid()) appendScanned(cells);
        return;
    }
    if (!rows.reaches) return;
    for (double y = rows.yFirst; y < rows.yStop && y < _ny; y += 1.0) {
        double runFirst = 0.0;
        double runLast = 0.0;
        if (rowRun(y, rows.xFirst, rows.xLast, runFirst, runLast)) appendRun(y, runFirst, runLast, cells);
    }
}

bool SegmentFootprint::isConvex() const {
    bool left = false;
    bool right = false;
    for (size_t k = 0; k < 4; ++k) {
        const Point2D& a = _corners[k];
        const Point2D& b = _corners[(k + 1) % 4];
        const Point2D& c = _corners[(k + 2) % 4];
        const double turn = Point2D::cross(b - a, c - b);
        // A corner that is not a number bounds no row's run: its nodes are scanned.
        if (std::isnan(turn)) return false;
        left = left || turn > 0.0;
        right = right || turn < 0.0;
    }
    return !(left && right);
}

bool SegmentFootprint::rowCrossings(double y, double& low, double& high) const {
    bool crossed = false;
    for (size_t k = 0; k < 4; ++k) {
        const Point2D& a = _corners[k];
        const Point2D& b = _corners[(k + 1) % 4];
        const double ay = a.get_ordinate();
        const double by = b.get_ordinate();
        if (y < std::min(ay, by) || y > std::max(ay, by)) continue;
        const double ax = a.get_abscissa();
        const double bx = b.get_abscissa();
        double from = ax;
        double to = bx;
        if (ay != by) from = to = ax + (bx - ax) * (y - ay) / (by - ay);
        low = crossed ? std::min({low, from, to}) : std::min(from, to);
        high = crossed ? std::max({high, from, to}) : std::max(from, to);
        crossed = true;
    }
    return crossed;
}

bool SegmentFootprint::rowRun(double y, double xFirst, double xLast, double& runFirst,
                              double& runLast) const {
    double low = 0.0;
    double high = 0.0;
    if (!rowCrossings(y, low, high)) return false;
    // The inside test is tolerant near the edges: the crossings only seed the search of each end.
    const double stop = std::min(std::floor(high) + 1.0, xLast);
    double first = std::clamp(std::ceil(low), xFirst, xLast + 1.0);
    while (first > xFirst && covers(first - 1.0, y)) first -= 1.0;
    while (first <= stop && !covers(first, y)) first += 1.0;
    if (first > stop) return false;
    double last = std::max(first, std::min(std::floor(high), xLast));
    while (last < xLast && covers(last + 1.0, y)) last += 1.0;
    while (last > first && !covers(last, y)) last -= 1.0;
    runFirst = first;
    runLast = last;
    return true;
}

void SegmentFootprint::appendRun(double y, double runFirst, double runLast, std::vector<IPos>& cells) const {
    if (y < 0.0) return;
    const auto j = static_cast<int32_t>(y);
    const auto from = static_cast<int32_t>(std::max(runFirst, 0.0));
    const double to = std::min(runLast, _nx - 1.0);
    for (int32_t i = from; i <= to; ++i) cells.push_back({i, j});
}

void SegmentFootprint::appendScanned(std::vector<IPos>& cells) const {
    thread_local std::vector<Point2D> nodes;
    _quad.inner_nodes(nodes);
    for (const Point2D& node : nodes) {
        const double x = node.get_abscissa();
        const double y = node.get_ordinate();
        if (x >= 0.0 && x < _nx && y >= 0.0 && y < _ny) {
            cells.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    }
}

}  // namespace ravol
