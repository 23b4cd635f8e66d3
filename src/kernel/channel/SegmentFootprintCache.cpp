/*
 * Keeps the cells covered by one segment, together with the segment and grid they were found for,
 * and scans again only when the footprint's rows differ from the stored ones.
 */
#include "kernel/channel/SegmentFootprintCache.h"

#include "kernel/channel/SegmentFootprint.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

void SegmentFootprintCache::scan(const GridParams& grid, const Segment& segment) {
    _valid = false;
    const Segment& s = segment;
    const SegmentFootprint footprint(
        grid, {s.from + s.fromBank, s.to + s.toBank, s.to - s.toBank, s.from - s.fromBank}, &_rows);
    const SegmentFootprint::Rows rows = footprint.rows();
    // For a convex footprint equal rows mean equal cells, so the list is kept.
    if (!(_rows.convex && rows == _rows)) {
        // Dropped before the cells change, so that an exception cannot leave old rows beside new
        // cells.
        _rows = SegmentFootprint::Rows();
        thread_local std::vector<IPos> scanned;
        scanned.clear();
        footprint.appendCells(rows, scanned);
        _cells.resize(scanned.size());
        for (size_t k = 0; k < scanned.size(); ++k) static_cast<IPos&>(_cells[k]) = scanned[k];
        _rows = rows;
    }
    _segment = segment;
    _ox = grid.get_ox();
    _oy = grid.get_oy();
    _dx = grid.get_dx();
    _dy = grid.get_dy();
    _nx = grid.get_nx();
    _ny = grid.get_ny();
}

}  // namespace ravol
