#include "kernel/channel/SegmentFootprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "kernel/foundation/grids/GridParams.h"

namespace ravol {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

Cells footprint(const GridParams& grid, const std::array<Point2D, 4>& corners) {
    std::vector<IPos> cells;
    SegmentFootprint(grid, corners).appendCells(cells);
    Cells result;
    for (const IPos& cell : cells) result.emplace_back(cell.i, cell.j);
    return result;
}

/// The reference: every node of the polygon's box tested, kept where it lies in the grid.
Cells scanned(const GridParams& grid, const std::array<Point2D, 4>& corners) {
    ConvexPolyedra2D quad{corners[0], corners[1], corners[2], corners[3]};
    grid.polygon_to_index(quad);
    Cells result;
    if (quad.get_xmax() < -0.5 || quad.get_ymax() < -0.5 || quad.get_xmin() > grid.get_nx() + 0.5 ||
        quad.get_ymin() > grid.get_ny() + 0.5) {
        return result;
    }
    std::vector<Point2D> nodes;
    quad.inner_nodes(nodes);
    for (const Point2D& node : nodes) {
        const double x = node.get_abscissa();
        const double y = node.get_ordinate();
        if (x >= 0.0 && x < grid.get_nx() && y >= 0.0 && y < grid.get_ny()) {
            result.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    }
    return result;
}

// A 6 x 5 grid of 10 m cells from the origin; the nodes are the cell indices. Row 2 ends at x = 3.5.
//
//   y=4  . . . . . .
//   y=3  . . D C . .        A (10, 10), B (40, 10), C (30, 30), D (20, 30)
//   y=2  . . x x . .
//   y=1  . A x x B .
//   y=0  . . . . . .
TEST(SegmentFootprintTest, ListsEachRowOfATrapeziumFromItsLowestRow) {
    const GridParams grid(10.0, 10.0, 6, 5, 0.0, 0.0);
    const Cells expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};
    EXPECT_EQ(footprint(grid, {Point2D(10, 10), Point2D(40, 10), Point2D(30, 30), Point2D(20, 30)}),
              expected);
}

TEST(SegmentFootprintTest, KeepsOnlyTheCellsInsideTheGrid) {
    const GridParams grid(10.0, 10.0, 3, 3, 0.0, 0.0);
    const Cells expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(footprint(grid, {Point2D(-20, -20), Point2D(10, -20), Point2D(10, 10), Point2D(-20, 10)}),
              expected);
    EXPECT_TRUE(footprint(grid, {Point2D(100, 100), Point2D(110, 100), Point2D(110, 110), Point2D(100, 110)})
                    .empty());
}

struct ShapeCase {
    const char* name;
    std::array<Point2D, 4> corners;
};

// Shapes where a row's run is not plain: a bow tie (the banks crossed), corners that round onto
// one another, a flat sliver, a box too thin to hold a node, a thin steep sliver, non-finite corners,
// a corner that is not a number.
const ShapeCase SHAPES[] = {
    {"bow tie", {Point2D(0, 0), Point2D(40, 40), Point2D(40, 0), Point2D(0, 40)}},
    {"merged corners", {Point2D(10, 10), Point2D(12, 11), Point2D(30, 30), Point2D(11, 12)}},
    {"flat sliver", {Point2D(0, 20), Point2D(50, 20), Point2D(50, 20), Point2D(0, 20)}},
    {"thin box", {Point2D(31, 10), Point2D(34, 10), Point2D(34, 40), Point2D(31, 40)}},
    {"steep sliver", {Point2D(5, 0), Point2D(6, 0), Point2D(36, 49), Point2D(35, 49)}},
    {"not finite", {Point2D(0, 0), Point2D(1e300 * 1e300, 0), Point2D(10, 10), Point2D(0, 10)}},
    {"not a number", {Point2D(0, 0), Point2D(std::nan(""), 20), Point2D(40, 40), Point2D(0, 40)}},
};

TEST(SegmentFootprintTest, OddShapesGiveTheCellsOfTheFullScan) {
    const GridParams grid(10.0, 10.0, 6, 5, 0.0, 0.0);
    for (const ShapeCase& shape : SHAPES) {
        EXPECT_EQ(footprint(grid, shape.corners), scanned(grid, shape.corners)) << shape.name;
    }
}

TEST(SegmentFootprintTest, SegmentQuadrilateralsGiveTheCellsOfTheFullScan) {
    // Segments of random direction, length and bank widths at both ends, on a grid whose origin
    // and cell sizes are not whole numbers, many reaching past its borders.
    const GridParams grid(7.5, 12.5, 40, 30, -33.3, 17.1);
    std::mt19937 engine(20261214);
    std::uniform_real_distribution<double> position(-60.0, 360.0);
    std::uniform_real_distribution<double> step(-60.0, 60.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> halfWidth(0.0, 40.0);
    for (int32_t k = 0; k < 20000; ++k) {
        const Point2D a(position(engine), position(engine) * 1.2);
        const Point2D b = a + Point2D(step(engine), step(engine));
        const double ta = angle(engine);
        const double tb = ta + 0.5 * (angle(engine) - 3.14159);
        const Point2D la = halfWidth(engine) * Point2D(std::cos(ta), std::sin(ta));
        const Point2D lb = halfWidth(engine) * Point2D(std::cos(tb), std::sin(tb));
        const std::array<Point2D, 4> corners = {a + la, b + lb, b - lb, a - la};
        ASSERT_EQ(footprint(grid, corners), scanned(grid, corners)) << "case " << k;
    }
}

TEST(SegmentFootprintTest, RowsKnownFromAnotherFootprintChangeNeitherRowsNorCells) {
    // The known rows are those of each shape, of the convex trapezium, and the empty rows whose
    // corners all round to the origin and which are marked not convex.
    const GridParams grid(10.0, 10.0, 6, 5, 0.0, 0.0);
    const std::array<Point2D, 4> trapezium = {Point2D(10, 10), Point2D(40, 10), Point2D(30, 30),
                                              Point2D(20, 30)};
    const std::array<Point2D, 4> origin = {Point2D(1, 1), Point2D(2, 1), Point2D(2, 2), Point2D(1, 2)};
    std::vector<std::array<Point2D, 4>> shapes = {trapezium, origin};
    for (const ShapeCase& shape : SHAPES) shapes.push_back(shape.corners);
    const SegmentFootprint::Rows empty;
    for (size_t k = 0; k < shapes.size(); ++k) {
        const SegmentFootprint plain(grid, shapes[k]);
        const SegmentFootprint::Rows own = plain.rows();
        const SegmentFootprint::Rows convex = SegmentFootprint(grid, trapezium).rows();
        for (const SegmentFootprint::Rows* known : {&own, &convex, &empty}) {
            const SegmentFootprint guided(grid, shapes[k], known);
            std::vector<IPos> cells;
            guided.appendCells(cells);
            Cells listed;
            for (const IPos& cell : cells) listed.emplace_back(cell.i, cell.j);
            EXPECT_EQ(listed, footprint(grid, shapes[k])) << "shape " << k;
            if (own.convex) {
                EXPECT_EQ(guided.rows(), own) << "shape " << k;
            }
            EXPECT_EQ(guided.rows().convex, own.convex) << "shape " << k;
        }
    }
}

}  // namespace
}  // namespace ravol
