/*
 * Pins how a two-dimensional geometry is built, refined, checked and copied. Bad arguments raise
 * an invariant failure, whose text failureOf hands back for comparison with the expected
 * expression and source path. A separate test decides whether a unit step from a point, inside or
 * just outside the nodes, can still land on a node.
 */
#include "kernel/foundation/grids/Grid2DGeom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

using test::failureOf;
using testing::StartsWith;

std::string geomFailure(const std::string& expression) {
    return test::invariantPrefix(expression, "src/kernel/foundation/grids/Grid2DGeom.cpp");
}

TEST(Grid2DGeomTest, RefinementDividesLagsAndMultipliesNodes) {
    // Refinement 2 splits each lag and doubles each count, so the span stays 4 * 10 = 8 * 5 = 40
    // along x, and the origin does not move.
    const Grid2DGeom geom(10, 20, 4, 3, 1.5, -2, 2);
    EXPECT_EQ(geom.get_dx(), 5);
    EXPECT_EQ(geom.get_dy(), 10);
    EXPECT_EQ(geom.get_nx(), 8);
    EXPECT_EQ(geom.get_ny(), 6);
    EXPECT_EQ(geom.get_dz(), 1e30);
    EXPECT_EQ(geom.get_nz(), 1);
    EXPECT_EQ(geom.get_origin(), Point2D(1.5, -2));
    EXPECT_EQ(geom.get_location(), Point3D(0, 0, 0));
    EXPECT_EQ(geom.get_rotation(), 0);
}

TEST(Grid2DGeomTest, RefusesZeroLagsAndEmptyCountsInOrder) {
    // Rows with several bad values pin the order of the tests: the first failing one is reported.
    // In the last row 2000000 * 2000 = 4e9 exceeds 2147483647, so the refined count must be worked
    // out in a wider type than int32_t.
    const struct Case {
        double dx, dy;
        int32_t nx, ny, refinement;
        const char* expression;
    } cases[] = {
        {0, 0, 0, 0, 1, "dx != 0"},
        {1, 0, 0, 0, 1, "dy != 0"},
        {1, 1, 0, 0, 1, "nx > 0"},
        {1, 1, 3, -2, 1, "ny > 0"},
        {-1, 1, -1, 3, 1, "nx > 0"},
        {1, 1, 3, 3, 0, "refinement > 0"},
        {1, 1, 3, 3, -2, "refinement > 0"},
        {1, 1, 2000000, 3, 2000, "refinedNx <= INT32_MAX && refinedNy <= INT32_MAX"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(failureOf([&] { Grid2DGeom(c.dx, c.dy, c.nx, c.ny, 0, 0, c.refinement); }),
                    StartsWith(geomFailure(c.expression)))
            << c.expression;
    }
    // Lags are tested against zero alone, so a negative or a tiny one is accepted.
    EXPECT_EQ(failureOf([] { Grid2DGeom(-1, 1e-9, 1, 1, 0, 0, 1); }), "");
}

TEST(Grid2DGeomTest, StepsStayInside) {
    //   10 by 10 nodes; a step along v from p must land on a node:
    //   v.x < 0 needs 0 <= x < 10, v.x >= 0 needs -1 <= x < 9 (same for y)
    const Grid2DGeom geom(1, 1, 10, 10, 0, 0, 1);
    const struct Case {
        double x, y, vx, vy;
        bool inside;
    } cases[] = {
        {9, 5, 1, 0, false},   {9, 5, -1, 0, true},     {-1, 5, 1, 0, true},    {-1, 5, -1, 0, false},
        {0, 5, -1, 0, true},   {5, 9, 0, 1, false},     {5, 9, 0, -1, true},    {5, -1, 0, 1, true},
        {5, 9.5, 0, -1, true}, {5, 10, 0, -1, false},   {8.9, 8.9, 1, 1, true}, {9, 0, -1, 1, true},
        {0, 9, 1, -1, true},   {-1.01, 5, 1, 0, false},
    };
    // A component of 0 follows the rule for non-negative ones. (5, 9.5) going down passes because
    // 9.5 < 10, while (5, 10) does not.
    for (const Case& c : cases) {
        EXPECT_EQ(geom.is_inside_towards(Point2D(c.x, c.y), Vector2D(c.vx, c.vy)), c.inside)
            << "(" << c.x << "," << c.y << ") along (" << c.vx << "," << c.vy << ")";
    }
    // A null vector has no direction, so it is an invariant failure and not a plain false.
    EXPECT_THAT(failureOf([&] { geom.is_inside_towards(Point2D(5, 5), Vector2D(0, 0)); }),
                StartsWith(geomFailure("vector.get_abscissa() != 0 || vector.get_ordinate() != 0")));
}

TEST(Grid2DGeomTest, CopiesAGeometryWhole) {
    GridParams params(2, 3, 4, 5, 6, 7);
    params.set_location(1, 2, 3);
    params.set_rotation(90);
    const Grid2DGeom geom(params);
    // The true argument brings location and rotation into the comparison.
    EXPECT_TRUE(geom.isCompatibleWith(params, true));
    EXPECT_EQ(geom.get_cos(), params.get_cos());
}

}  // namespace
}  // namespace ravol
