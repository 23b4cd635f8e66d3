#pragma once

#include <cstdint>
#include <vector>

#include "kernel/channel/IPos.h"
#include "kernel/channel/SegmentFootprint.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

/// The footprint cells of one channel segment (`SegmentFootprint`) and the place of each cell along
/// the segment, kept with the exact segment and grid geometry they were found for: asked again with
/// the same inputs, it hands them back without scanning the quadrilateral or placing the cells again;
/// asked with other inputs, it finds and keeps those, reusing the cells (not their places) when the
/// segment's corners round to the same nodes of the same rows as before.
/// Invariant: when `_valid`, `_cells` are the footprint of `_segment` on the stored grid geometry,
/// in `SegmentFootprint` order, each with its place as the caller's rule gave it.
class SegmentFootprintCache {
public:
    /// What the footprint and the places depend on: both ends [m], the offsets of their banks [m]
    /// (half the width along the normal) and their unit normals.
    struct Segment {
        Point2D from;
        Point2D to;
        Point2D fromBank;
        Point2D toBank;
        Point2D fromNormal;
        Point2D toNormal;

        /// Exact: a NaN never matches.
        bool operator==(const Segment&) const = default;
    };
    /// A footprint cell and its place along the segment (0 at `from`, 1 at `to`).
    struct Cell : IPos {
        double fraction = 0.0;
    };

    /// The cells of the grid whose nodes lie in the quadrilateral of the banks of `segment`, as
    /// `SegmentFootprint::appendCells` lists them, each placed by `fraction(const IPos&)`, which must
    /// depend on the segment and the grid only. The reference lasts until the next call.
    template <typename Fraction>
    const std::vector<Cell>& cells(const GridParams& grid, const Segment& segment, Fraction fraction) {
        if (matches(grid, segment)) return _cells;
        scan(grid, segment);
        for (Cell& cell : _cells) cell.fraction = fraction(static_cast<const IPos&>(cell));
        _valid = true;
        return _cells;
    }
    /// The number of cells kept from the last scan: about as many as the next scan finds, as a
    /// segment moves little from one call to the next.
    size_t size() const { return _cells.size(); }
    /// True when `cells` would hand back the kept cells for these inputs without scanning.
    bool matches(const GridParams& grid, const Segment& segment) const {
        return _valid && segment == _segment && grid.get_ox() == _ox && grid.get_oy() == _oy &&
               grid.get_dx() == _dx && grid.get_dy() == _dy && grid.get_nx() == _nx && grid.get_ny() == _ny;
    }

private:
    /// Lists the footprint of `segment` and stores the inputs, leaving the cache invalid until placed.
    void scan(const GridParams& grid, const Segment& segment);

    Segment _segment;
    /// The rows the cells were listed for; never equal to another's when the polygon is not convex.
    SegmentFootprint::Rows _rows;
    double _ox = 0.0;
    double _oy = 0.0;
    double _dx = 0.0;
    double _dy = 0.0;
    int32_t _nx = 0;
    int32_t _ny = 0;
    bool _valid = false;
    std::vector<Cell> _cells;
};

}  // namespace ravol
