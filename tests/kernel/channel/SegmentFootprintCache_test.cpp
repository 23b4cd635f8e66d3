#include "kernel/channel/SegmentFootprintCache.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "kernel/channel/SegmentFootprint.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {
namespace {

using Segment = SegmentFootprintCache::Segment;
// Column, row and the place the rule below gives the cell.
using CachedCells = std::vector<std::tuple<int32_t, int32_t, double>>;

// A place that depends on the grid and on every field of the segment, so that a stale answer shows.
double place(const GridParams& grid, const Segment& s, const IPos& cell) {
    const Point2D centre = grid.index_to_local(cell.i, cell.j);
    return centre.get_abscissa() + 2.0 * centre.get_ordinate() + s.from.get_abscissa() + s.to.get_ordinate() +
           s.fromBank.get_ordinate() + s.toBank.get_abscissa() + s.fromNormal.get_abscissa() +
           s.toNormal.get_ordinate();
}

CachedCells cached(SegmentFootprintCache& cache, const GridParams& grid, const Segment& s) {
    CachedCells result;
    for (const auto& cell : cache.cells(grid, s, [&](const IPos& c) { return place(grid, s, c); })) {
        result.emplace_back(cell.i, cell.j, cell.fraction);
    }
    return result;
}

CachedCells fresh(const GridParams& grid, const Segment& s) {
    std::vector<IPos> cells;
    SegmentFootprint(grid, {s.from + s.fromBank, s.to + s.toBank, s.to - s.toBank, s.from - s.fromBank})
        .appendCells(cells);
    CachedCells result;
    for (const IPos& cell : cells) result.emplace_back(cell.i, cell.j, place(grid, s, cell));
    return result;
}

// Grids over the same ground whose nodes differ (the flood map and the domain), and segments that
// change by a corner, a normal or a hair from one call to the next.
//
//   y=3  . . D C . .     the trapezium A B C D of the banks of a segment from (25, 10) to (25, 30)
//   y=2  . . x x . .
//   y=1  . A x x B .
//   y=0  . . . . . .
const GridParams DOMAIN(10.0, 10.0, 6, 5, 0.0, 0.0);
const GridParams SHIFTED(10.0, 10.0, 6, 5, -5.0, -5.0);
const GridParams FINER(5.0, 5.0, 12, 10, 0.0, 0.0);
const GridParams NARROWER(10.0, 10.0, 3, 5, 0.0, 0.0);
const Segment TRAPEZIUM = {Point2D(25, 10), Point2D(25, 30), Point2D(15, 0),
                           Point2D(5, 0),   Point2D(1, 0),   Point2D(1, 0)};
const Segment NUDGED = {Point2D(25, 10),     Point2D(25, 30), Point2D(15, 0),
                        Point2D(10.0001, 0), Point2D(1, 0),   Point2D(1, 0)};
// Bank corners on half rows, which round up, and the same a hair lower (two steps of the last
// digit, as one vanishes in the scaling by 1 / 10), which round down.
const Segment BOUNDARY = {Point2D(25, 15), Point2D(25, 30), Point2D(12, 0),
                          Point2D(5, 0),   Point2D(1, 0),   Point2D(1, 0)};
const Segment HAIR = {Point2D(25, 14.999999999999996),
                      Point2D(25, 30),
                      Point2D(12, 0),
                      Point2D(5, 0),
                      Point2D(1, 0),
                      Point2D(1, 0)};
// TRAPEZIUM off the nodes, then moved by less than a cell: its corners round to the same nodes and
// its box spans the same rows and columns, but its places differ.
const Segment OFF = {Point2D(25.2, 10.2), Point2D(25.2, 30.2), Point2D(15, 0),
                     Point2D(5, 0),       Point2D(1, 0),       Point2D(1, 0)};
const Segment MOVED = {Point2D(25.4, 10.4), Point2D(25.4, 30.4), Point2D(15, 0),
                       Point2D(5, 0),       Point2D(1, 0),       Point2D(1, 0)};
const Segment TURNED = {Point2D(25, 10), Point2D(25, 30), Point2D(15, 0),
                        Point2D(5, 0),   Point2D(1, 0),   Point2D(0.6, 0.8)};
const Segment NOT_FINITE = {
    Point2D(25, 10), Point2D(1e300 * 1e300, 30), Point2D(15, 0), Point2D(5, 0), Point2D(1, 0), Point2D(1, 0)};

struct Call {
    const GridParams* grid;
    const Segment* segment;
};

TEST(SegmentFootprintCacheTest, EveryCallGivesTheCellsAndPlacesOfAFreshScanOfItsOwnInputs) {
    const Call calls[] = {
        {&DOMAIN, &TRAPEZIUM},  {&DOMAIN, &TRAPEZIUM},  {&SHIFTED, &TRAPEZIUM}, {&DOMAIN, &TRAPEZIUM},
        {&DOMAIN, &NUDGED},     {&DOMAIN, &BOUNDARY},   {&DOMAIN, &HAIR},       {&DOMAIN, &HAIR},
        {&FINER, &HAIR},        {&NARROWER, &HAIR},     {&DOMAIN, &HAIR},       {&DOMAIN, &TURNED},
        {&DOMAIN, &NOT_FINITE}, {&DOMAIN, &NOT_FINITE}, {&DOMAIN, &OFF},        {&DOMAIN, &MOVED},
        {&SHIFTED, &MOVED},     {&DOMAIN, &MOVED},      {&DOMAIN, &OFF},        {&NARROWER, &OFF},
    };
    SegmentFootprintCache cache;
    int32_t k = 0;
    for (const Call& call : calls) {
        EXPECT_EQ(cached(cache, *call.grid, *call.segment), fresh(*call.grid, *call.segment))
            << "call " << k++;
    }
}

TEST(SegmentFootprintCacheTest, APlaceRuleThrowingOnAPoolLeavesOnlyItsCacheToScanAgain) {
    // One cache per segment, filled on several threads; the last covers no node, so its rule never runs.
    const Segment* segments[] = {&TRAPEZIUM, &NUDGED, &BOUNDARY, &HAIR, &OFF, &MOVED, &TURNED, &NOT_FINITE};
    const size_t count = std::size(segments);
    ThreadPool pool(4);
    for (size_t thrower = 0; thrower + 1 < count; ++thrower) {
        std::vector<SegmentFootprintCache> caches(count);
        const auto fill = [&](size_t k) {
            caches[k].cells(DOMAIN, *segments[k], [&](const IPos& c) {
                if (k == thrower) throw std::runtime_error("no place");
                return place(DOMAIN, *segments[k], c);
            });
        };
        EXPECT_THROW(pool.forEach(count, fill), std::runtime_error) << "thrower " << thrower;
        for (size_t k = 0; k < count; ++k) {
            EXPECT_EQ(caches[k].matches(DOMAIN, *segments[k]), k != thrower) << k;
            EXPECT_EQ(cached(caches[k], DOMAIN, *segments[k]), fresh(DOMAIN, *segments[k])) << k;
        }
    }
}

TEST(SegmentFootprintCacheTest, TheInputsUsedHereGiveDifferentAnswers) {
    // Otherwise the table above could not tell a stale answer from a fresh one.
    // Places: 30 + 31 = 61 from the segment, then x + 2 y of the cell's centre.
    const CachedCells trapezium = {{1, 1, 91},  {2, 1, 101}, {3, 1, 111}, {4, 1, 121},
                                   {2, 2, 121}, {3, 2, 131}, {2, 3, 141}, {3, 3, 151}};
    EXPECT_EQ(fresh(DOMAIN, TRAPEZIUM), trapezium);
    EXPECT_NE(fresh(DOMAIN, TRAPEZIUM), fresh(SHIFTED, TRAPEZIUM));
    EXPECT_NE(fresh(DOMAIN, TRAPEZIUM), fresh(DOMAIN, NUDGED));
    EXPECT_NE(fresh(DOMAIN, NUDGED), fresh(DOMAIN, BOUNDARY));
    EXPECT_NE(fresh(DOMAIN, BOUNDARY), fresh(DOMAIN, HAIR));
    EXPECT_NE(fresh(DOMAIN, HAIR), fresh(FINER, HAIR));
    EXPECT_NE(fresh(DOMAIN, HAIR), fresh(NARROWER, HAIR));
    EXPECT_NE(fresh(DOMAIN, HAIR), fresh(DOMAIN, TURNED));
    EXPECT_NE(fresh(DOMAIN, HAIR), fresh(DOMAIN, NOT_FINITE));
    EXPECT_NE(fresh(DOMAIN, OFF), fresh(DOMAIN, MOVED));
    EXPECT_NE(fresh(DOMAIN, OFF), fresh(NARROWER, OFF));
}

TEST(SegmentFootprintCacheTest, AFootprintMovedWithinItsNodesKeepsItsRowsAndCells) {
    const auto footprint = [](const Segment& s) {
        return SegmentFootprint(DOMAIN,
                                {s.from + s.fromBank, s.to + s.toBank, s.to - s.toBank, s.from - s.fromBank});
    };
    const SegmentFootprint::Rows rows = footprint(OFF).rows();
    EXPECT_TRUE(rows.convex);
    EXPECT_TRUE(rows.reaches);
    EXPECT_EQ(rows.xFirst, 1.0);
    EXPECT_EQ(rows.xLast, 4.0);
    EXPECT_EQ(rows.yFirst, 1.0);
    EXPECT_EQ(rows.yStop, 4.0);
    EXPECT_EQ(footprint(MOVED).rows(), rows);
    EXPECT_NE(footprint(TRAPEZIUM).rows(), rows);
    std::vector<IPos> off;
    std::vector<IPos> moved;
    footprint(OFF).appendCells(off);
    footprint(MOVED).appendCells(moved);
    ASSERT_FALSE(off.empty());
    ASSERT_EQ(moved.size(), off.size());
    for (size_t k = 0; k < moved.size(); ++k) {
        EXPECT_EQ(moved[k].i, off[k].i);
        EXPECT_EQ(moved[k].j, off[k].j);
    }
}

}  // namespace
}  // namespace ravol
