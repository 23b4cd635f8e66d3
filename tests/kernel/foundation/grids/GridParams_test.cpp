/*
 * Pins the geometry shared by grids: lags, counts, origin, location, rotation, and the conversions
 * between world, local and index coordinates. Going from world to index takes off the location,
 * undoes the rotation, takes off the origin and divides by the lags; the way back reverses these
 * steps. The cosine and sine are cached when the rotation is set and use pi cut to 3.14159265, so
 * some results are expected to be slightly off the exact ones.
 */
#include "kernel/foundation/grids/GridParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace ravol {
namespace {

// One comparison of this text covers lags, counts, origin, location and rotation. It shows neither
// the cached cosine and sine nor, for a 2D grid, the vertical values, so tests check those apart.
std::string textOf(const GridParams& grid) {
    std::ostringstream out;
    out << grid;
    return out.str();
}

// With no rotation, node (i, j) of this grid lies at (1000 + 2 * i, 2000 + 3 * j).
GridParams rotatedGrid(double rotation) {
    GridParams grid(2.0, 3.0, 10, 8, 0.0, 0.0);
    grid.set_location(1000.0, 2000.0, 50.0);
    grid.set_rotation(rotation);
    return grid;
}

// Lets a test give a geometry a cached cosine and sine that do not match its rotation.
struct StaleRotation : GridParams {
    StaleRotation() {
        set_rotation(30.0);
        // Must follow set_rotation, which fills the two cached values itself and would overwrite
        // these.
        _cos = 0.25;
        _sin = 0.75;
    }
};

TEST(GridParamsTest, DefaultAndTwoDimensionalGeometries) {
    const GridParams grid;
    EXPECT_EQ(textOf(grid),
              "2D Grid characteristics:(dx,dy)=(1,1) (nx,ny)=(0,0) (ox,oy)=(0,0) (location)=(0 0 0) "
              "(rotation)=(0)");
    // A default grid has no layer at all, whereas the two-dimensional constructor below sets one.
    EXPECT_EQ(grid.get_nz(), 0);
    EXPECT_EQ(grid.get_dz(), 1e30);
    EXPECT_EQ(grid.get_cos(), 1.0);
    EXPECT_EQ(grid.get_sin(), 0.0);

    GridParams flat(2.5, 4, 3, 2, -1, 7.5);
    EXPECT_EQ(flat.get_nz(), 1);
    EXPECT_FALSE(flat.is_3d());
    EXPECT_EQ(textOf(flat),
              "2D Grid characteristics:(dx,dy)=(2.5,4) (nx,ny)=(3,2) (ox,oy)=(-1,7.5) (location)=(0 0 0) "
              "(rotation)=(0)");
}

TEST(GridParamsTest, ThreeDimensionalExactlyWithLayersAndADefinedLag) {
    // A grid is 3D when it has more than one layer and a vertical lag other than the undefined
    // 1e30. Five layers with lag 1e30 are not enough, nor is one layer with lag 0.5, but 1e29
    // still counts as a defined lag.
    const struct Case {
        double dz;
        int32_t nz;
        bool is3d;
    } cases[] = {{1e30, 5, false}, {0.5, 1, false}, {0.5, 2, true}, {0.5, 0, false}, {1e29, 5, true}};
    for (const Case& c : cases) {
        GridParams grid;
        grid.set_3d(1, 1, c.dz, 2, 2, c.nz, 0, 0, 0);
        EXPECT_EQ(grid.is_3d(), c.is3d) << c.dz << " " << c.nz;
    }
    GridParams block;
    block.set_3d(10, 20, 0.5, 4, 3, 6, 1, 2, -3);
    block.set_location(1234567.5, 2, 3);
    block.set_rotation(-30);
    // The stream keeps its default of six significant digits, so 1234567.5 prints as 1.23457e+06.
    // The text is therefore no exact record of a geometry.
    EXPECT_EQ(textOf(block),
              "3D Grid characteristics:(dx,dy,dz)=(10,20,0.5) (nx,ny,nz)=(4,3,6) (ox,oy,oz)=(1,2,-3) "
              "(location)=(1.23457e+06 2 3) (rotation)=(-30)");
}

TEST(GridParamsTest, SettersKeepWhatTheyDoNotSet) {
    GridParams grid;
    grid.set_location(5, 6, 7);
    grid.set_rotation(45);
    grid.set_3d(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Going back to 2D resets the vertical lag, count and origin, but leaves the location, its z
    // included, and the rotation.
    grid.set_2d(10, 20, 30, 40, 50, 60);
    EXPECT_EQ(grid.get_dz(), 1e30);
    EXPECT_EQ(grid.get_nz(), 1);
    EXPECT_EQ(grid.get_oz(), 0);
    EXPECT_EQ(grid.get_location(), Point3D(5, 6, 7));
    EXPECT_EQ(grid.get_location().get_z(), 7);
    EXPECT_EQ(grid.get_rotation(), 45);
    EXPECT_EQ(grid.get_origin(), Point2D(50, 60));

    grid.set_3d(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Unlike set_2d, this also sets the z of the location to 0, while the horizontal counts and
    // the rotation stay.
    grid.force_2d();
    EXPECT_EQ(grid.get_nz(), 1);
    EXPECT_EQ(grid.get_dz(), 1e30);
    EXPECT_EQ(grid.get_oz(), 0);
    EXPECT_EQ(grid.get_location().get_z(), 0);
    EXPECT_EQ(grid.get_nx(), 4);
    EXPECT_EQ(grid.get_rotation(), 45);

    grid.set_location_point(Point3D(-1, -2, -3));
    EXPECT_EQ(grid.get_location().get_z(), -3);
    grid.reset();
    EXPECT_EQ(textOf(grid), textOf(GridParams()));
    // The printed text does not show the cached cosine, which must return to 1 after the rotation
    // of 45 degrees.
    EXPECT_EQ(grid.get_cos(), 1.0);
}

TEST(GridParamsTest, RotationUsesTheShortenedPi) {
    //   world                      local (grid turned a quarter counter-clockwise about (100, 50))
    //     y                          y'
    //  60 +  * (100, 60)             |
    //  50 +  o location              o---*--- x'   (10, ~1.79e-8)
    //        100
    GridParams grid(2, 2, 10, 10, 0, 0);
    grid.set_location(100, 50, 0);
    grid.set_rotation(90);
    // Exact equality holds only because the expected value is worked out with the same shortened
    // pi and the same order of operations.
    EXPECT_EQ(grid.get_cos(), std::cos(90 * 3.14159265 / 180));
    // Half the missing part of pi, 3.5898e-9 / 2, is left over as the cosine of 90 degrees.
    EXPECT_NEAR(grid.get_cos(), 1.7949e-9, 1e-13);
    Point2D p(100, 60);
    grid.world_to_local(p);
    // The point is 10 above the location: x' = 10 * sin = 10 and y' = 10 * cos = 1.79e-8.
    EXPECT_DOUBLE_EQ(p.get_abscissa(), 10);
    EXPECT_NEAR(p.get_ordinate(), 1.7949e-8, 1e-12);
    Point2D index(100, 60);
    // The lag of 2 halves both local coordinates; rounding, asked for further down, removes the
    // leftover.
    grid.world_to_index(index, false);
    EXPECT_DOUBLE_EQ(index.get_abscissa(), 5);
    EXPECT_NEAR(index.get_ordinate(), 8.9745e-9, 1e-12);
    Point2D rounded(100, 60);
    grid.world_to_index(rounded, true);
    EXPECT_EQ(rounded, Point2D(5, 0));
}

TEST(GridParamsTest, IndexRoundingIsHalfAwayFromZero) {
    GridParams grid(2, 2, 10, 10, 0, 0);
    // 5 / 2 = 2.5 goes to 3 and -2.5 to -3, while 2.45 goes to 2. The local position 19 gives 9.5
    // and so index 10, one past the last node, which shows that the result is not limited to the
    // grid.
    const struct Case {
        double localX, index;
    } cases[] = {{5, 3}, {-5, -3}, {4.9, 2}, {-4.9, -2}, {0.9, 0}, {-0.9, 0}, {19, 10}};
    for (const Case& c : cases) {
        Point2D p(c.localX, 0);
        grid.local_to_index(p, true);
        EXPECT_EQ(p.get_abscissa(), c.index) << c.localX;
        Point2D w(c.localX, 0);
        grid.world_to_index(w, true);  // no location nor rotation: world = local
        EXPECT_EQ(w.get_abscissa(), c.index) << c.localX;
    }
}

TEST(GridParamsTest, RoundTripsAtSeveralRotations) {
    for (double rotation : {0.0, 90.0, -30.0, 360.0, 137.25}) {
        const GridParams grid = rotatedGrid(rotation);
        for (const Point2D& world : {Point2D(1000, 2000), Point2D(1013.7, 1991.2), Point2D(-5e4, 3e5)}) {
            Point2D p = world;
            grid.world_to_local(p);
            grid.local_to_world(p);
            // The tolerance grows with the coordinate, 3e-4 for 3e5, and does not fall below 1e-9
            // for small ones.
            EXPECT_NEAR(p.get_abscissa(), world.get_abscissa(),
                        1e-9 * std::max(1.0, std::fabs(world.get_abscissa())))
                << rotation;
            EXPECT_NEAR(p.get_ordinate(), world.get_ordinate(),
                        1e-9 * std::max(1.0, std::fabs(world.get_ordinate())))
                << rotation;
        }
        // Indices outside the 10 by 8 nodes, negative ones among them, must convert both ways too.
        // Rounding absorbs the small error of the trip, so the comparison can be exact.
        for (int32_t i : {0, 1, 9, -3, 250}) {
            for (int32_t j : {0, 7, -1}) {
                Point2D p = grid.index_to_world(i, j);
                grid.world_to_index(p, true);
                EXPECT_EQ(p, Point2D(i, j)) << rotation << " " << i << "," << j;
            }
        }
    }
}

TEST(GridParamsTest, RotationOf360IsNotExactlyNone) {
    // The shortened pi leaves a turn of 360 degrees a hair short of a full turn.
    const GridParams grid = rotatedGrid(360);
    EXPECT_NE(grid.get_sin(), 0.0);
    EXPECT_NEAR(grid.get_sin(), -7.18e-9, 1e-10);
    // Node (3, 2) has local coordinates (6, 6), so the leftover sine moves it by about 6 * 7.18e-9
    // = 4.3e-8 from 1006.
    EXPECT_NE(grid.index_to_world(3, 2).get_abscissa(), 1006.0);
    EXPECT_NEAR(grid.index_to_world(3, 2).get_abscissa(), 1006.0, 1e-6);
}

TEST(GridParamsTest, IndexToLocalUsesTheOriginAndInvertsLocalToIndex) {
    //   origin (100, -20), lags (10, 5): node (2, 3) sits at (120, -5)
    GridParams grid(10, 5, 6, 4, 100, -20);
    EXPECT_EQ(grid.index_to_local(2, 3), Point2D(120, -5));
    Point2D local = grid.index_to_local(2, 3);
    grid.local_to_index(local, false);
    EXPECT_EQ(local, Point2D(2, 3));
    Point2D fractional(0.5, -1);
    // Fractional and negative indices are converted too: 100 + 0.5 * 10 = 105 and -20 - 1 * 5 =
    // -25.
    grid.index_point_to_local(fractional);
    EXPECT_EQ(fractional, Point2D(105, -25));
    GridParams zero(10, 5, 6, 4, 0, 0);
    EXPECT_EQ(zero.index_to_local(2, 3), Point2D(20, 15));
    zero.set_location(1, 2, 0);
    EXPECT_EQ(zero.index_to_world(2, 3), Point2D(21, 17));
}

TEST(GridParamsTest, SetGeometryRecomputesTheRotationButAssignmentCopiesIt) {
    const StaleRotation stale;
    GridParams assigned;
    assigned = stale;
    // Assignment and copying carry the cached pair as it stands, even when it does not match the
    // rotation.
    EXPECT_EQ(assigned.get_cos(), 0.25);
    EXPECT_EQ(assigned.get_sin(), 0.75);
    const GridParams copied(stale);
    EXPECT_EQ(copied.get_sin(), 0.75);
    GridParams set;
    // set_geometry takes over the angle and works out the cosine and sine afresh, so the
    // mismatched 0.25 and 0.75 are not carried along.
    set.set_geometry(stale);
    EXPECT_EQ(set.get_rotation(), 30);
    EXPECT_EQ(set.get_cos(), std::cos(30 * 3.14159265 / 180));
    EXPECT_EQ(set.get_sin(), std::sin(30 * 3.14159265 / 180));
}

TEST(GridParamsTest, InsideNodesAndCells) {
    const GridParams grid(1, 1, 4, 3, 0, 0);
    // Nodes span 0 to 3 along x and 0 to 2 along y. Cells reach half a lag further, -0.5 to 3.5
    // and -0.5 to 2.5, and the limits themselves count as inside.
    const struct Case {
        double x, y;
        bool nodes, cells;
    } cases[] = {
        {3, 2, true, true},        {3.1, 0, false, true},    {0, 0, true, true},
        {-0.5, 2.5, false, true},  {-0.51, 0, false, false}, {3.5, 2.5, false, true},
        {3.5001, 0, false, false}, {0, -0.01, false, true},  {1.5, 2.51, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.is_inside_nodes(Point2D(c.x, c.y)), c.nodes) << c.x << "," << c.y;
        EXPECT_EQ(grid.is_inside_cells(Point2D(c.x, c.y)), c.cells) << c.x << "," << c.y;
    }
}

TEST(GridParamsTest, Compatibility) {
    GridParams base;
    base.set_3d(10, 20, 0.5, 4, 3, 6, 1, 2, 3);
    base.set_location(100, 200, 10);
    base.set_rotation(15);
    // Alters one copy of the base, so a row differs from it only by what its lambda does.
    const auto changed = [&](auto change) {
        GridParams other = base;
        change(other);
        return other;
    };
    // The plain comparison ignores location and rotation; the second argument adds them, and a
    // false third argument leaves out the vertical parts. The "2-D" row agrees throughout although
    // its location z dropped from 10 to 0, as a 2D grid has no vertical side to compare.
    const struct Case {
        const char* what;
        GridParams other;
        bool plain, withLocation, withLocationNo3d;
    } cases[] = {
        {"same", base, true, true, true},
        {"location x", changed([](GridParams& g) { g.set_location(101, 200, 10); }), true, false, false},
        {"rotation", changed([](GridParams& g) { g.set_rotation(16); }), true, false, false},
        {"location z", changed([](GridParams& g) { g.set_location(100, 200, 11); }), true, false, true},
        {"dz", changed([](GridParams& g) { g.set_3d(10, 20, 0.25, 4, 3, 6, 1, 2, 3); }), false, false, true},
        {"oy", changed([](GridParams& g) { g.set_3d(10, 20, 0.5, 4, 3, 6, 1, 2.5, 3); }), false, false,
         false},
        {"nx", changed([](GridParams& g) { g.set_3d(10, 20, 0.5, 5, 3, 6, 1, 2, 3); }), false, false, false},
        {"2-D", changed([](GridParams& g) { g.force_2d(); }), true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.isCompatibleWith(c.other, false), c.plain) << c.what;
        EXPECT_EQ(base.isCompatibleWith(c.other, true), c.withLocation) << c.what;
        EXPECT_EQ(base.isCompatibleWith(c.other, true, false), c.withLocationNo3d) << c.what;
    }
}

TEST(GridParamsTest, PolygonToIndexRoundsCornersOnly) {
    //   lags (2, 4), origin (1, 0): corners (2, 0) (6, 0) (6, 6) (2, 6) in metres
    //   -> (0.5, 0) (2.5, 0) (2.5, 1.5) (0.5, 1.5) in indices, corners rounded to (1, 0) (3, 0) (3, 2) (1, 2)
    const GridParams grid(2, 4, 5, 5, 1, 0);
    ConvexPolyedra2D polygon{Point2D(2, 0), Point2D(6, 0), Point2D(6, 6), Point2D(2, 6)};
    grid.polygon_to_index(polygon);
    // The bounds keep the unrounded indices, while contains() works on the rounded corners. So (3,
    // 2) is inside although it lies past the maximum 2.5, and (0.5, 1) is outside because the
    // rounded left side is at 1.
    EXPECT_EQ(polygon.get_xmin(), 0.5);
    EXPECT_EQ(polygon.get_xmax(), 2.5);
    EXPECT_EQ(polygon.get_ymax(), 1.5);
    EXPECT_TRUE(polygon.contains(Point2D(3, 2)));
    EXPECT_FALSE(polygon.contains(Point2D(0.5, 1)));
}

}  // namespace
}  // namespace ravol
