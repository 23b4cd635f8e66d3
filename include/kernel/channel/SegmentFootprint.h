#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
    /// Everything the listed cells depend on: the corners rounded to nodes, the rows and columns the
    /// box spans [index] and the grid's node counts. Two footprints with equal rows list the same
    /// cells, unless the polygon is not convex (its nodes are then scanned over the unrounded box).
    struct Rows {
        /// x then y of each corner.
        std::array<double, 8> corners{};
        bool convex = false;
        /// False when the box reaches no node of the grid.
        bool reaches = false;
        double xFirst = 0.0;
        double xLast = 0.0;
        double yFirst = 0.0;
        /// The first whole row past the box.
        double yStop = 0.0;
        double nx = 0.0;
        double ny = 0.0;

        bool operator==(const Rows&) const = default;
    };

    /// The corners [m] in order around the quadrilateral. `known`, when given, holds the rows of
    /// another footprint: where that one is convex and its corners round to the same nodes, this
    /// one is not tested again.
    SegmentFootprint(const GridParams& grid, const std::array<Point2D, 4>& corners,
                     const Rows* known = nullptr);

    Rows rows() const;
    /// Appends the covered cells that lie in the grid.
    void appendCells(std::vector<IPos>& cells) const { appendCells(rows(), cells); }
    /// The same, with this footprint's `rows()`.
    void appendCells(const Rows& rows, std::vector<IPos>& cells) const;

private:
    double x(size_t k) const { return _corners[2 * k]; }
    double y(size_t k) const { return _corners[2 * k + 1]; }
    bool isConvex() const;
    /// The x range [index] where the polygon's edges cross row y; false when none does.
    bool rowCrossings(double row, double& low, double& high) const;
    /// The first run of nodes of row y that `quad` covers between xFirst and xLast: [runFirst, runLast].
    bool rowRun(const ConvexPolyedra2D& quad, double row, double xFirst, double xLast, double& runFirst,
                double& runLast) const;
    /// The box lies within half a cell of the grid.
    bool nearGrid() const;
    /// The box is near the grid, spans a whole node each way and lies inside the index range.
    bool reachesNodes() const;
    void appendRun(double row, double runFirst, double runLast, std::vector<IPos>& cells) const;
    void appendScanned(std::vector<IPos>& cells) const;

    /// The corners rounded to nodes (as `Rows::corners`) and the box [index] of the unrounded ones,
    /// as the grid maps a polygon; the mapped polygon itself is kept only for the full scan of a
    /// shape that is not convex.
    std::array<double, 8> _corners{};
    double _xmin = 0.0;
    double _ymin = 0.0;
    double _xmax = 0.0;
    double _ymax = 0.0;
    bool _convex = false;
    std::optional<ConvexPolyedra2D> _quad;
    double _nx = 0.0;
    double _ny = 0.0;
};

}  // namespace ravol
