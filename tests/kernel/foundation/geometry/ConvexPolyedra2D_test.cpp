/*
 * Tests a convex polygon of up to four corners that answers whether it contains a point and lists
 * the integer grid nodes inside it. Adding corners also grows a bounding box, and inner_nodes uses
 * both: the box limits the rows and columns, the corners decide which nodes belong. Listing needs
 * exactly four corners, so polygons must be completed first. shift_and_scale turns coordinates
 * into grid indices and deliberately leaves corners and box slightly different.
 */
#include "kernel/foundation/geometry/ConvexPolyedra2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

using test::failureOf;
using testing::StartsWith;

const std::string POLYEDRA_SOURCE = "src/kernel/foundation/geometry/ConvexPolyedra2D.cpp";

std::vector<Point2D> nodesOf(const ConvexPolyedra2D& polygon) {
    // The far-off node must vanish, which shows that inner_nodes replaces the contents of the list
    // instead of appending.
    std::vector<Point2D> nodes{Point2D(99, 99)};  // emptied first
    polygon.inner_nodes(nodes);
    return nodes;
}

TEST(ConvexPolyedra2DTest, CornersWidenTheBox) {
    ConvexPolyedra2D polygon;
    EXPECT_EQ(polygon.get_xmin(), 0);
    EXPECT_EQ(polygon.get_ymax(), 0);
    polygon.add_corner(Point2D(3, 4));
    // The first corner sets the box instead of widening the initial zeros, otherwise xmin would
    // stay at 0.
    EXPECT_EQ(polygon.get_xmin(), 3);
    EXPECT_EQ(polygon.get_xmax(), 3);
    EXPECT_EQ(polygon.get_ymin(), 4);
    EXPECT_EQ(polygon.get_ymax(), 4);
    polygon.add_corner(Point2D(1, 6));
    polygon.add_corner(Point2D(5, -2));
    EXPECT_EQ(polygon.get_xmin(), 1);
    EXPECT_EQ(polygon.get_xmax(), 5);
    EXPECT_EQ(polygon.get_ymin(), -2);
    EXPECT_EQ(polygon.get_ymax(), 6);
}

TEST(ConvexPolyedra2DTest, AtMostFourCornersAndFourToListNodes) {
    ConvexPolyedra2D triangle{Point2D(0, 0), Point2D(2, 0), Point2D(0, 2)};
    std::vector<Point2D> nodes{Point2D(1, 1)};
    EXPECT_THAT(failureOf([&] { triangle.inner_nodes(nodes); }),
                StartsWith(test::invariantPrefix("_offset == 4", POLYEDRA_SOURCE)));
    // The list is cleared before the corner count is checked, so it is empty even after the
    // failure.
    EXPECT_TRUE(nodes.empty());
    triangle.add_corner(Point2D(-1, 1));
    // With four corners stored, the limit is checked before the box is touched; otherwise xmax
    // would have become 9.
    EXPECT_THAT(failureOf([&] { triangle.add_corner(Point2D(9, 9)); }),
                StartsWith(test::invariantPrefix("_offset <= 3", POLYEDRA_SOURCE)));
    EXPECT_EQ(triangle.get_xmax(), 2);  // the refused corner changed nothing
    EXPECT_THAT(failureOf([] {
                    // The list constructor obeys the same limit, so a fifth corner fails even when
                    // all the points coincide.
                    ConvexPolyedra2D({Point2D(), Point2D(), Point2D(), Point2D(), Point2D()});
                }),
                StartsWith(test::invariantPrefix("_offset <= 3", POLYEDRA_SOURCE)));
}

TEST(ConvexPolyedra2DTest, ContainsWithBorders) {
    //   2 +----------+ (4, 2)
    //     |          |
    //   0 +----------+
    //     0          4
    const ConvexPolyedra2D rectangle{Point2D(0, 0), Point2D(4, 0), Point2D(4, 2), Point2D(0, 2)};
    // Borders count as inside with a small slack: 1e-7 above the top edge is accepted, but 1e-3
    // left of the left edge is not.
    const struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {2, 1, true},   {0, 0, true},         {4, 2, true},      {2, 0, true},    {4, 1, true},
        {0, 1.5, true}, {2, 2.0000001, true}, {-0.1, 1, false},  {2, 2.1, false}, {5, 1, false},
        {2, -1, false}, {4.2, 0, false},      {-1e-3, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectangle.contains(Point2D(c.x, c.y)), c.inside) << c.x << "," << c.y;
    // Without corners nothing is inside, not even the origin where the empty box sits.
    EXPECT_FALSE(ConvexPolyedra2D().contains(Point2D(0, 0)));

    //        (2, 3)
    //        /    \         a slanted diamond
    //   (0, 1)    (4, 1)
    //        \    /
    //        (2, -1)
    const ConvexPolyedra2D diamond{Point2D(2, -1), Point2D(4, 1), Point2D(2, 3), Point2D(0, 1)};
    // (3, 0), (1, 2) and (3.5, 1.5) lie on slanted edges. (3.6, 0.5) and (0.4, 0.3) are within the
    // bounding box but beyond an edge, so a box test alone would wrongly accept them.
    const Case slanted[] = {{2, 1, true},      {3, 0, true},      {1, 2, true},    {3.5, 1.5, true},
                            {3.6, 0.5, false}, {0.4, 0.3, false}, {2, 3.01, false}};
    for (const Case& c : slanted)
        EXPECT_EQ(diamond.contains(Point2D(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

TEST(ConvexPolyedra2DTest, InnerNodesRowByRow) {
    const ConvexPolyedra2D square{Point2D(0, 0), Point2D(1, 0), Point2D(1, 1), Point2D(0, 1)};
    // The order is part of the result: y rises from row to row and x runs fastest within a row.
    EXPECT_EQ(nodesOf(square),
              (std::vector<Point2D>{Point2D(0, 0), Point2D(1, 0), Point2D(0, 1), Point2D(1, 1)}));

    //   y
    //   3        *            nodes of the diamond, listed from the lowest row:
    //   2     *  *  *           (2,-1)
    //   1  *  *  *  *  *        (1,0) (2,0) (3,0)
    //   0     *  *  *           (0,1) ... (4,1)
    //  -1        *              (1,2) (2,2) (3,2)
    //      0  1  2  3  4 x      (2,3)
    const ConvexPolyedra2D diamond{Point2D(2, -1), Point2D(4, 1), Point2D(2, 3), Point2D(0, 1)};
    const std::vector<Point2D> expected{Point2D(2, -1), Point2D(1, 0), Point2D(2, 0), Point2D(3, 0),
                                        Point2D(0, 1),  Point2D(1, 1), Point2D(2, 1), Point2D(3, 1),
                                        Point2D(4, 1),  Point2D(1, 2), Point2D(2, 2), Point2D(3, 2),
                                        Point2D(2, 3)};
    EXPECT_EQ(nodesOf(diamond), expected);
}

TEST(ConvexPolyedra2DTest, NarrowBoxesListNoNode) {
    // The first two boxes span many rows or columns but contain no whole number in the other
    // direction. The third ends 5e-7 short of column 3, near enough for the border slack, yet the
    // box must still keep that column out. The last one holds column 2 in rows 0 and 1.
    const struct Case {
        ConvexPolyedra2D polygon;
        size_t count;
    } cases[] = {
        {{Point2D(2.2, -5), Point2D(2.8, -5), Point2D(2.8, 50), Point2D(2.2, 50)},
         0},  // tall, between columns
        {{Point2D(-5, 0.1), Point2D(50, 0.1), Point2D(50, 0.9), Point2D(-5, 0.9)}, 0},  // wide, between rows
        {{Point2D(2.2, 0), Point2D(2.9999995, 0), Point2D(2.9999995, 1), Point2D(2.2, 1)},
         0},  // reaches 3 by slack
        {{Point2D(1.5, 0), Point2D(2.5, 0), Point2D(2.5, 1), Point2D(1.5, 1)}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(nodesOf(c.polygon).size(), c.count);
}

TEST(ConvexPolyedra2DTest, ABoxBeyondTheIndexRangeListsNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite and NaN bounds give no usable index range. At 1e17 neighbouring doubles are 16
    // apart, so stepping a coordinate by 1 would not advance; such boxes must give an empty list
    // without looping.
    const ConvexPolyedra2D polygons[] = {
        {Point2D(0, 0), Point2D(1, 0), Point2D(1, inf), Point2D(0, inf)},
        {Point2D(-inf, 0), Point2D(1, 0), Point2D(1, 1), Point2D(-inf, 1)},
        {Point2D(nan, 0), Point2D(1, 0), Point2D(1, 1), Point2D(0, 1)},
        {Point2D(0, 1e17), Point2D(1, 1e17), Point2D(1, 1e17 + 64), Point2D(0, 1e17 + 64)},
    };
    for (const ConvexPolyedra2D& polygon : polygons) EXPECT_TRUE(nodesOf(polygon).empty());
}

TEST(ConvexPolyedra2DTest, ShiftAndScaleRoundsCornersButNotTheBox) {
    //   corners in metres, lags 2 and origin (1, 1):
    //   (2, 1) (6, 1) (6, 4) (2, 4)  ->  indices (0.5, 0) (2.5, 0) (2.5, 1.5) (0.5, 1.5)
    //   rounded corners (1, 0) (3, 0) (3, 2) (1, 2); box kept at [0.5, 2.5] x [0, 1.5]
    ConvexPolyedra2D polygon{Point2D(2, 1), Point2D(6, 1), Point2D(6, 4), Point2D(2, 4)};
    // The shift comes first, then the scale: x = 6 becomes (6 - 1) x 0.5 = 2.5, whose corner
    // rounds away from zero to 3.
    polygon.shift_and_scale(Point2D(-1, -1), Point2D(0.5, 0.5));
    EXPECT_EQ(polygon.get_xmin(), 0.5);
    EXPECT_EQ(polygon.get_xmax(), 2.5);
    EXPECT_EQ(polygon.get_ymin(), 0);
    EXPECT_EQ(polygon.get_ymax(), 1.5);
    // The point lies beyond the box maximum of 2.5, so contains must judge by the corners and not
    // by the box.
    EXPECT_TRUE(polygon.contains(Point2D(3, 2)));  // the rounded corner
    EXPECT_FALSE(polygon.contains(Point2D(0.5, 0)));
    // Nodes come from the rounded corners within the unrounded box.
    EXPECT_EQ(nodesOf(polygon),
              (std::vector<Point2D>{Point2D(1, 0), Point2D(2, 0), Point2D(1, 1), Point2D(2, 1)}));
}

TEST(ConvexPolyedra2DTest, CopiesAreIndependent) {
    ConvexPolyedra2D a{Point2D(0, 0), Point2D(1, 0), Point2D(1, 1)};
    ConvexPolyedra2D b = a;
    // The fourth corner goes to the copy alone: b can now list its nodes, while a still has three
    // corners and fails.
    b.add_corner(Point2D(0, 1));
    std::vector<Point2D> nodes;
    EXPECT_THAT(failureOf([&] { a.inner_nodes(nodes); }),
                StartsWith(test::invariantPrefix("_offset == 4", POLYEDRA_SOURCE)));
    EXPECT_EQ(nodesOf(b).size(), 4u);
}

}  // namespace
}  // namespace ravol
