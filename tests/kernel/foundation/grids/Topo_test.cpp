/*
 * Checks that a topography moves down and back up by the height of another one above that one's
 * minimum, that refused shifts leave an error message, and that 3D geometry collapses to a single
 * layer. The helper `row` builds grids of three nodes, and `at` reads a node back while requiring
 * the read to succeed.
 */
#include "kernel/foundation/grids/Topo.h"

#include <gtest/gtest.h>

#include "kernel/foundation/grids/TectoMap.h"

namespace ravol {
namespace {

double at(const GridReal& grid, int32_t i, int32_t j) {
    double value = 0.0;
    EXPECT_TRUE(grid.get_value_2d(i, j, value));
    return value;
}

Topo row(double a, double b, double c) {
    Topo topo(1, 1, 3, 1, 0, 0, 1e30);
    topo.set_value_2d(0, 0, a);
    topo.set_value_2d(1, 0, b);
    topo.set_value_2d(2, 0, c);
    return topo;
}

TEST(TopoTest, ShiftDownAndUpByTheHeightAboveTheMinimum) {
    // The minimum is 10, so the nodes stand 0, 2 and 5 above it and 100 becomes 100, 98 and 95.
    Topo flattening = row(10, 12, 15);
    Topo topo = row(100, 100, 100);
    ASSERT_TRUE(topo.shift_down(flattening)) << topo.get_last_error();
    EXPECT_EQ(at(topo, 0, 0), 100);
    EXPECT_EQ(at(topo, 1, 0), 98);
    EXPECT_EQ(at(topo, 2, 0), 95);
    ASSERT_TRUE(topo.shift_up(flattening));
    EXPECT_EQ(at(topo, 2, 0), 100);
}

TEST(TopoTest, ShiftFailures) {
    Topo topo = row(1, 2, 3);
    // No node is ever set, so there is no minimum to measure heights from.
    Topo never(1, 1, 3, 1, 0, 0, 1e30);
    EXPECT_FALSE(topo.shift_down(never));
    EXPECT_EQ(topo.get_last_error(), "Topo::shift_down: Cannot get minimum value from the given topography");
    Topo moved = row(1, 2, 3);
    moved.set_location(5, 0, 0);
    EXPECT_FALSE(topo.shift_up(moved));
    EXPECT_EQ(topo.get_last_error(), "Topo::shift_up: Topo grids are not compatible");
    // 1e30 marks the middle node as undefined: a minimum still exists, but this node has no
    // height.
    Topo holed = row(1, 1e30, 3);
    EXPECT_FALSE(topo.shift_down(holed));
    EXPECT_EQ(topo.get_last_error(), "Topo::shift_down: Cannot get value at [1,0]");
    EXPECT_EQ(at(topo, 0, 0), 1);
    Topo block;
    block.init_3d(1, 1, 1, 3, 1, 2, 0, 0, 0, 0.0);
    EXPECT_FALSE(block.shift_down(topo));
    EXPECT_EQ(block.get_last_error(), "Topo::shift_down: This method is not available for 3D grids");
}

TEST(TopoTest, GeometryConstructorsMakeTwoDimensionalGrids) {
    GridParams params;
    params.set_3d(1, 1, 2, 3, 2, 4, 0, 0, 5);
    params.set_location(1, 2, 3);
    const Topo topo(params);
    const TectoMap tecto(params);
    // Of the 3 x 2 x 4 nodes only 3 x 2 = 6 remain, all undefined, and the z origin 3 is dropped.
    for (const GridReal* grid : {static_cast<const GridReal*>(&topo), static_cast<const GridReal*>(&tecto)}) {
        EXPECT_EQ(grid->get_nz(), 1);
        EXPECT_EQ(grid->get_dz(), 1e30);
        EXPECT_EQ(grid->get_location().get_z(), 0);
        EXPECT_EQ(grid->node_count(), 6);
        EXPECT_EQ(at(*grid, 2, 1), 1e30);
    }
}

}  // namespace
}  // namespace ravol
