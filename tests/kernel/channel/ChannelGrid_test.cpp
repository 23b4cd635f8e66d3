/*
 * Checks how a channel is laid over grids: which cells its segments cover, what each cell receives
 * from the two points around it, and how points that come close together are found. The first
 * fixture uses a straight channel of three points with falling elevations, so expected values can
 * be worked out by hand from the fraction along a segment. The second registers points in a coarse
 * spatial index and then searches it for contacts. That search reads the registered entries and
 * consumes them as it walks, so indexing has to come before each search.
 */
#include "kernel/channel/ChannelGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

class ChannelCellsTest : public test::ChannelDomainTest {
protected:
    // Keeps the order and the duplicates of the list, so a test can check both the coverage and
    // the sequence in which the segments produced it.
    static std::vector<std::pair<int32_t, int32_t>> indices(const std::vector<ChannelCell>& cells) {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const ChannelCell& cell : cells) result.emplace_back(cell.i, cell.j);
        return result;
    }

    /// Three points at x = 20, 30, 40 along y = 50, 20 m wide, elevations 10, 8, 6.
    std::unique_ptr<Channel> threePoints() {
        // The helper gives every point z = 10, so only the second and third are lowered. Distinct
        // elevations let a test tell which end of a segment a cell took its value from.
        auto channel = straightChannel(3, 10.0, 20.0, 50.0, 10.0);
        channel->point(1)->set_z(8.0);
        channel->point(2)->set_z(6.0);
        return channel;
    }
};

TEST_F(ChannelCellsTest, CellsUnderTwoSegmentsAreListedTwice) {
    auto domain = makeDomain(10, 10);
    auto channel = threePoints();
    std::vector<ChannelCell> cells;
    channel->computeCells(*domain, cells);
    // Banks at y = 40 and 60 (rows 4 to 6); nodes on the outline count.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {2, 4}, {3, 4}, {2, 5}, {3, 5}, {2, 6}, {3, 6}, {3, 4}, {4, 4}, {3, 5}, {4, 5}, {3, 6}, {4, 6}};
    // The comparison depends on order: the six cells of the first segment come first, row by row
    // with i rising, then the six of the second. Column 3 lies at x = 30, the point shared by both
    // segments, and so appears in both groups.
    EXPECT_EQ(indices(cells), expected);
    const std::vector<double> elevations = {10, 8, 10, 8, 10, 8, 8, 6, 8, 6, 8, 6};
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_DOUBLE_EQ(cells[k].elevation, elevations[k]) << k;
        EXPECT_EQ(cells[k].bedElevation, 0.0);
        EXPECT_EQ(cells[k].side, 0);
        EXPECT_TRUE(cells[k].flow.grains().empty());
    }
}

TEST_F(ChannelCellsTest, GradedCellsInterpolateBedSideAndFlow) {
    auto domain = makeDomain(10, 10);
    auto channel = threePoints();
    for (ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) p->setCurvature(0.01);
    // Only the third point is perturbed, so a non-zero u1 in a cell shows that the cell drew on
    // that point.
    channel->point(2)->flow().setU1(0.4);
    std::vector<ChannelCell> cells;
    channel->computeCellsGraded(*domain, cells);
    ASSERT_EQ(cells.size(), 12u);
    for (const ChannelCell& cell : cells) {
        // The bed lies 3 m down in the bank rows 4 and 6 as well as on the centreline, so this
        // value is not shaped across the section.
        EXPECT_DOUBLE_EQ(cell.bedElevation, cell.elevation - 3.0);
        EXPECT_DOUBLE_EQ(cell.curvature, 0.01);
        // Left of the flow (+y) is +1 with a positive curvature, right is -1, the centre row 0.
        EXPECT_EQ(cell.side, cell.j == 4 ? -1 : (cell.j == 6 ? 1 : 0)) << cell.i << " " << cell.j;
        EXPECT_EQ(cell.flow.grains().size(), 15u);
    }
    // Both cells belong to the second segment. Cell 7 is at x = 40, fraction 1, and takes the full
    // 0.4; cell 6 is at x = 30, fraction 0, and takes the 0 of the second point.
    EXPECT_DOUBLE_EQ(cells[7].flow.u1(), 0.4) << "cell (4, 4) lies at the third point";
    EXPECT_DOUBLE_EQ(cells[6].flow.u1(), 0.0);

    // Rebuilding the plain list over the graded one zeroes the flows again.
    channel->computeCells(*domain, cells);
    ASSERT_EQ(cells.size(), 12u);
    for (const ChannelCell& cell : cells) {
        EXPECT_TRUE(cell.flow.grains().empty());
        EXPECT_EQ(cell.flow.u1(), 0.0);
    }
}

TEST_F(ChannelCellsTest, ChannelOutsideTheGridCoversNothing) {
    auto domain = makeDomain(10, 10);
    auto channel = straightChannel(3, 10.0, 500.0, 500.0, 0.0);
    std::vector<ChannelCell> cells;
    // A leftover cell makes the empty result meaningful: the call has to clear the list even when
    // it has nothing to add.
    cells.emplace_back(&_calc);
    channel->computeCells(*domain, cells);
    EXPECT_TRUE(cells.empty());
    Grid2D<PointPair> pairs(10, 10, 10, 10, 0, 0, 1);
    channel->fillPairGrid(pairs);
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(*pairs.at(i, j), PointPair(nullptr, nullptr));
    }
}

TEST_F(ChannelCellsTest, PairGridKeepsTheLastSegmentOfEachCell) {
    auto channel = threePoints();
    Grid2D<PointPair> pairs(10, 10, 10, 10, 0, 0, 1);
    // A pair made of the same point twice matches no segment, so it serves as a marker that the
    // filling cannot produce by itself.
    const PointPair other(channel->first(), channel->first());
    *pairs.at(0, 0) = other;
    channel->fillPairGrid(pairs);
    EXPECT_EQ(*pairs.at(2, 5), PointPair(channel->point(0), channel->point(1)));
    // Column 3 is covered by both segments. The second is written later and replaces the pair of
    // the first, unlike the cell list, which keeps both.
    EXPECT_EQ(*pairs.at(3, 5), PointPair(channel->point(1), channel->point(2)));
    EXPECT_EQ(*pairs.at(4, 6), PointPair(channel->point(1), channel->point(2)));
    EXPECT_EQ(*pairs.at(0, 0), other) << "cells outside every footprint keep their content";
    EXPECT_EQ(*pairs.at(5, 5), PointPair(nullptr, nullptr));
}

TEST_F(ChannelCellsTest, CurvatureAndSideAtALocation) {
    auto channel = threePoints();
    channel->point(0)->setCurvature(0.02);
    channel->point(1)->setCurvature(-0.02);
    const ChannelPoint* a = channel->point(0);
    const ChannelPoint* b = channel->point(1);
    // x = 22.5 is a quarter of the way from 20 to 30, so the curvature is 0.02 + 0.25 * (-0.04) =
    // 0.01. The 5 m offset from the centreline plays no part.
    EXPECT_DOUBLE_EQ(channel->curvatureAt(Point2D(22.5, 55), a, b), 0.01);
    EXPECT_DOUBLE_EQ(channel->curvatureAt(Point2D(45, 55), a, b), -0.02) << "clamped to the second point";
    EXPECT_EQ(channel->sideAt(Point2D(22.5, 55), a, b), 1);
    EXPECT_EQ(channel->sideAt(Point2D(22.5, 45), a, b), -1);
    // At three quarters of the segment the curvature is 0.02 - 0.03 = -0.01. The location is still
    // on the left, but the side is the product of both signs, so it flips to -1.
    EXPECT_EQ(channel->sideAt(Point2D(27.5, 55), a, b), -1) << "the curvature changed sign";
    EXPECT_EQ(channel->sideAt(Point2D(25, 55), a, b), 0) << "no curvature halfway";
    EXPECT_EQ(channel->sideAt(Point2D(22.5, 50), a, b), 0) << "on the centreline";
}

TEST_F(ChannelCellsTest, DiscretizedChannelScalesTheElevations) {
    auto domain = makeDomain(10, 10);
    domain->setSlopeAndFlowDirection(0.0, 90.0);
    auto channel = threePoints();
    GridReal grid;
    ASSERT_TRUE(domain->discretizeChannel(grid, channel.get()));
    EXPECT_EQ(grid.get_nx(), 10);
    double value = 0.0;
    ASSERT_TRUE(grid.get_value_2d(2, 5, value));
    // Elevations are scaled between the lowest and highest of the channel: (10 - 6) / 4 = 1 at the
    // first point, (8 - 6) / 4 = 0.5 at the second and 0 at the third. Uncovered cells hold -1,
    // which lies outside that range and so can't be confused with the lowest point.
    EXPECT_DOUBLE_EQ(value, 1.0);
    ASSERT_TRUE(grid.get_value_2d(4, 5, value));
    EXPECT_DOUBLE_EQ(value, 0.0);
    ASSERT_TRUE(grid.get_value_2d(3, 5, value));
    EXPECT_DOUBLE_EQ(value, 0.5) << "the last segment covering the cell gives its value";
    ASSERT_TRUE(grid.get_value_2d(7, 7, value));
    EXPECT_EQ(value, -1.0);
    // The last argument is the value given to the highest elevation, so cell (2, 5) goes from 1 to
    // 4 in the grid already used above.
    ASSERT_TRUE(domain->fillDiscretizedChannel(grid, *channel, 4.0));
    ASSERT_TRUE(grid.get_value_2d(2, 5, value));
    EXPECT_DOUBLE_EQ(value, 4.0);
    // A null channel is refused by the return value alone; the empty sink below shows that no
    // message goes with it.
    EXPECT_FALSE(domain->discretizeChannel(grid, nullptr));
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ChannelCellsTest, FlatChannelCannotBeDiscretized) {
    auto domain = makeDomain(10, 10);
    domain->setSlopeAndFlowDirection(0.0, 90.0);
    auto channel = straightChannel(3, 10.0, 20.0, 50.0, 5.0);
    GridReal grid;
    // With all elevations equal the range is zero and there is nothing to scale by. The call
    // reports failure and logs it, and the grid is left holding -1 everywhere.
    EXPECT_FALSE(domain->fillDiscretizedChannel(grid, *channel, 1.0));
    EXPECT_EQ(_sink.logged(), (std::vector<Logged>{{ERROR, "Error calculating discretized channel"}}));
    EXPECT_EQ(grid.get_min(), -1.0);
    EXPECT_EQ(grid.get_max(), -1.0);
}

// ---------------------------------------------------------------------------------------------
// Spatial index

class ChannelGridTest : public test::ChannelDomainTest {
protected:
    /// A channel 20 m wide through the positions, taken as they are (no resampling).
    std::unique_ptr<Channel> through(const std::vector<Point3D>& positions) {
        // The model only lends its width and other parameters: copying it with false leaves its
        // points behind. The positions then come in through the raw channel, so the point indices
        // in the tests match the order of the list.
        auto model = straightChannel(3, 10.0, 0.0, 0.0, 0.0);
        Channel raw(&_calc, positions);
        auto channel = std::make_unique<Channel>(&_calc, *model, false);
        channel->takePoints(raw.first(), true);
        return channel;
    }

    /// Points 0 to 10 along x, then round a rectangle back to point 40 at 15.6 m from point 10;
    /// point 39 shares point 40's cell; then up and away.
    static std::vector<Point3D> neck() {
        // The indices matter to the tests below. Point 10 at (100, 0) and point 40 at (110, 12)
        // are sqrt(100 + 144) = 15.6 m apart, inside the 20 m width. The neighbouring pairs stay
        // outside it: 9 to 40 is 23.3 m, 10 to 41 is 24.2 m and 10 to 39 is 29.2 m.
        std::vector<Point3D> p;
        for (int k = 0; k <= 10; ++k) p.emplace_back(10.0 * k, 0, 0);
        for (int k = 1; k <= 5; ++k) p.emplace_back(100, -10.0 * k, 0);        // 11 to 15
        for (int k = 1; k <= 7; ++k) p.emplace_back(100 + 10.0 * k, -50, 0);   // 16 to 22
        for (int k = 1; k <= 11; ++k) p.emplace_back(170, -50 + 10.0 * k, 0);  // 23 to 33
        for (int k = 1; k <= 5; ++k) p.emplace_back(170 - 10.0 * k, 60, 0);    // 34 to 38
        p.emplace_back(115, 25, 0);                                            // 39
        p.emplace_back(110, 12, 0);                                            // 40
        for (int k = 1; k <= 10; ++k) p.emplace_back(110, 12 + 10.0 * k, 0);   // 41 to 50
        return p;
    }

    // Cells are 20 m wide and centred on their nodes, so a position goes to the nearest node: x =
    // 10 gives (10 + 20) / 20 = 1.5 and lands in column 2.
    ChannelGrid _grid{20, 20, 12, 12, -20, -80};
    std::vector<ChannelGrid::Contact> _contacts;
};

TEST_F(ChannelGridTest, NeckContactSkipsTheLoop) {
    auto channel = through(neck());
    _grid.indexPoints(*channel);
    EXPECT_EQ(_grid.entryCount(), 51);
    // One cell is recorded per registered point, not per distinct cell: points 10 m apart share 20
    // m cells, yet the count equals the number of points.
    EXPECT_EQ(_grid.visitedCells().size(), 51u);
    // A stale contact is put in first to show that the search replaces the list and does not
    // append to it.
    _contacts.emplace_back(nullptr, nullptr);
    _grid.findContacts(*channel, _contacts);
    ASSERT_EQ(_contacts.size(), 1u);
    EXPECT_EQ(_contacts[0].first, channel->point(10));
    EXPECT_EQ(_contacts[0].second, channel->point(40));
    // The 29 points 11 to 39 were skipped and stay registered.
    EXPECT_EQ(_grid.entryCount(), 29);
}

TEST_F(ChannelGridTest, ContactsNeedMoreThanThreePointsBetween) {
    // Contacts are given as point indices, because the points themselves exist only once the
    // channel of the case has been built.
    struct Case {
        const char* name;
        std::vector<Point3D> points;
        std::vector<std::pair<int, int>> contacts;
    };
    const std::vector<Case> cases = {
        {"four points 1 m apart", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {}},
        {"a straight channel", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}}, {}},
        {"eight points 1 m apart: the farthest wins",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}},
         {{0, 7}}},
        // Point 0 in cell (1, 4); 5, 6 and 8 lie within 20 m of it in cells (2, 4), (1, 4) and (1, 3);
        // 9, in cell (2, 5), lies 22.7 m away.
        {"the farthest in contact wins over the cells around",
         {{5, 5, 0},
          {60, 5, 0},
          {120, 5, 0},
          {120, 60, 0},
          {60, 60, 0},
          {10, 8, 0},
          {-8, 0, 0},
          {60, 100, 0},
          {4, -12, 0},
          {22, 20, 0},
          {150, 100, 0}},
         {{0, 8}}},
    };
    for (const Case& c : cases) {
        auto channel = through(c.points);
        // The grid is shared by the cases without a clear() between them. The eight-point case
        // jumps from 0 to 7 and leaves points 1 to 6 registered, and their channel is gone by the
        // next case, so indexing has to drop old entries before adding new ones.
        _grid.indexPoints(*channel);
        _grid.findContacts(*channel, _contacts);
        ASSERT_EQ(_contacts.size(), c.contacts.size()) << c.name;
        for (size_t k = 0; k < _contacts.size(); ++k) {
            EXPECT_EQ(_contacts[k].first, channel->point(c.contacts[k].first)) << c.name;
            EXPECT_EQ(_contacts[k].second, channel->point(c.contacts[k].second)) << c.name;
        }
        if (c.contacts.empty()) {
            // Visited points are taken out of the index. With no contact nothing is skipped, so
            // the walk empties the grid.
            EXPECT_EQ(_grid.entryCount(), 0) << c.name << ": every point was visited";
        }
    }
}

TEST_F(ChannelGridTest, IndexingTwiceRegistersOnce) {
    auto channel = through(neck());
    _grid.indexPoints(*channel);
    _grid.indexPoints(*channel);
    EXPECT_EQ(_grid.entryCount(), 51);
    // Appending on the second call would give 102 cells here, so the list of visited cells is
    // restarted along with the entries.
    EXPECT_EQ(_grid.visitedCells().size(), 51u);
    const IPos first = _grid.visitedCells().front();
    EXPECT_EQ(first.i, 1);  // (0, 0) from origin (-20, -80) in 20 m cells
    EXPECT_EQ(first.j, 4);
    // Each cell maps a point's index along the channel to the point, so key 0 finds the first one.
    EXPECT_EQ(_grid.at(1, 4)->find(0)->second, channel->first());
    _grid.clear();
    EXPECT_EQ(_grid.entryCount(), 0);
    EXPECT_TRUE(_grid.visitedCells().empty());
    // The neck is still there in the channel, but the search works from the registered entries and
    // finds nothing in a cleared grid.
    _grid.findContacts(*channel, _contacts);
    EXPECT_TRUE(_contacts.empty());
}

TEST_F(ChannelGridTest, PointsOutsideTheGridGoToTheNearestBorderCell) {
    auto channel = through({{-500, 0, 0}, {1000, 1000, 0}, {0, 0, 0}});
    _grid.indexPoints(*channel);
    // Each coordinate is clamped separately: x = -500 goes to column 0 while y = 0 keeps its
    // ordinary row 4.
    EXPECT_EQ(_grid.at(0, 4)->size(), 1);
    EXPECT_EQ(_grid.at(11, 11)->size(), 1);
    EXPECT_EQ(_grid.at(1, 4)->size(), 1);
}

}  // namespace
}  // namespace ravol
