#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/channel/IPos.h"
#include "kernel/foundation/geometry/ConvexPolyedra2D.h"
#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

class GridParams;

/// The grid cells whose nodes lie in the quadrilateral of one channel segment (its two banks at
/// both ends), in the grid's index space, row by row from the lowest, then by column: the same
/// cells as the polygon's own node scan. Where the rounded corners make a convex polygon, each
/// row's run is found from the edge crossings and only its two ends are tested; otherwise every
/// node of the box is.
class SegmentFootprint {
public:
    /// The corners [m] in order around the quadrilateral.
    SegmentFootprint(const GridParams& grid, const std::array<Point2D, 4>& corners);

    /// Appends the covered cells that lie in the grid.
    void appendCells(std::vector<IPos>& cells) const;

private:
    bool isConvex() const;
    /// The x range [index] where the polygon's edges cross row y; false when none does.
    bool rowCrossings(double y, double& low, double& high) const;
    /// The first run of covered nodes of row y between xFirst and xLast: [runFirst, runLast].
    bool rowRun(double y, double xFirst, double xLast, double& runFirst, double& runLast) const;
    void appendRun(double y, double runFirst, double runLast, std::vector<IPos>& cells) const;
    void appendScanned(std::vector<IPos>& cells) const;
    bool covers(double x, double y) const { return _quad.contains(Point2D(x, y)); }

    ConvexPolyedra2D _quad;
    std::array<Point2D, 4> _corners;
    double _nx = 0.0;
    double _ny = 0.0;
};

}  // namespace ravol
