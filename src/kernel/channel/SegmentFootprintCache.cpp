#include "kernel/channel/SegmentFootprintCache.h"

#include "kernel/channel/SegmentFootprint.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

bool SegmentFootprintCache::matches(const GridParams& grid, const Segment& segment) const {
    // Exact comparisons: a NaN never matches and is scanned again, as without the cache.
    const Segment& s = _segment;
    return _valid && segment.from == s.from && segment.to == s.to && segment.fromBank == s.fromBank &&
           segment.toBank == s.toBank && segment.fromNormal == s.fromNormal &&
           segment.toNormal == s.toNormal && grid.get_ox() == _ox && grid.get_oy() == _oy &&
           grid.get_dx() == _dx && grid.get_dy() == _dy && grid.get_nx() == _nx && grid.get_ny() == _ny;
}

void SegmentFootprintCache::scan(const GridParams& grid, const Segment& segment) {
    _valid = false;
    const Segment& s = segment;
    const SegmentFootprint footprint(
        grid, {s.from + s.fromBank, s.to + s.toBank, s.to - s.toBank, s.from - s.fromBank});
    const SegmentFootprint::Rows rows = footprint.rows();
    if (!(_rows.convex && rows == _rows)) {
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
