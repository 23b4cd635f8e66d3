/*
 * Tests an infinite line given by a point and either a second point or a direction. Construction
 * and set refuse directions that are too short, so distance and intersection can rely on a usable
 * direction. Intersection reports parallel lines through its return value and fills the output
 * point on success.
 */
#include "kernel/foundation/geometry/Line2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

using test::failureOf;
using testing::StartsWith;

// _norm is compared as a squared length, so the limit of 1e-6 corresponds to a direction 1e-3
// long.
const std::string TOO_SHORT =
    test::invariantPrefix("_norm > MP_EPSILON", "src/kernel/foundation/geometry/Line2D.cpp");

TEST(Line2DTest, RefusesADirectionOfSquaredLengthUpTo1eMinus6) {
    const Point2D o(5, 5);
    EXPECT_THAT(failureOf([&] { Line2D(o, Point2D(5, 5)); }), StartsWith(TOO_SHORT));
    EXPECT_THAT(failureOf([&] { Line2D(o, Vector2D(1e-3, 0)); }), StartsWith(TOO_SHORT));  // exactly 1e-6
    EXPECT_THAT(failureOf([&] { Line2D(o, Vector2D(0, 0)); }), StartsWith(TOO_SHORT));
    // The direction (0.0005, 0.0005) has squared length 5e-7, below the limit; 1.001e-3 on the
    // next line squares to about 1.002e-6 and passes.
    EXPECT_THAT(failureOf([&] { Line2D(o, Point2D(5.0005, 5.0005)); }), StartsWith(TOO_SHORT));
    EXPECT_EQ(failureOf([&] { Line2D(o, Vector2D(1.001e-3, 0)); }), "");
    Line2D line(o, Vector2D(1, 0));
    EXPECT_THAT(failureOf([&] { line.set(o, Vector2D(0, 1e-4)); }), StartsWith(TOO_SHORT));
}

TEST(Line2DTest, DistanceIsUnsigned) {
    //   (0, 3) *            distance 3
    //   -------+------+---  through (0, 0) and (4, 0)
    //   (0,-3) *            distance 3
    const Line2D line(Point2D(0, 0), Point2D(4, 0));
    EXPECT_DOUBLE_EQ(line.distance(Point2D(0, 3)), 3);
    EXPECT_DOUBLE_EQ(line.distance(Point2D(0, -3)), 3);
    // The point lies past the second defining point, yet its distance is 0 because the line has no
    // ends.
    EXPECT_DOUBLE_EQ(line.distance(Point2D(9, 0)), 0);
    const Line2D diagonal(Point2D(0, 0), Vector2D(2, 2));
    // The direction is not a unit vector, so its length must be divided out: |2 x 0 - 2 x 2| /
    // sqrt(8) = sqrt(2).
    EXPECT_DOUBLE_EQ(diagonal.distance(Point2D(0, 2)), std::sqrt(2.0));
}

TEST(Line2DTest, Intersection) {
    //          | (0, 1) through (2, -1)
    //   -------*------  (1, 0) through (0, 0)
    //          (2, 0)
    const Line2D horizontal(Point2D(0, 0), Vector2D(1, 0));
    const Line2D vertical(Point2D(2, -1), Vector2D(0, 1));
    Point2D out(-7, -7);
    EXPECT_TRUE(horizontal.intersection(vertical, out));
    EXPECT_EQ(out, Point2D(2, 0));
    EXPECT_TRUE(vertical.intersection(horizontal, out));
    EXPECT_EQ(out, Point2D(2, 0));

    const Line2D a(Point2D(0, 0), Vector2D(1, 2));
    const Line2D b(Point2D(3, 0), Vector2D(2, 4));
    out = Point2D(-7, -7);
    // Directions (1, 2) and (2, 4) have cross product 1 x 4 - 2 x 2 = 0. Parallel lines, and a
    // line with itself below, return false and leave the marker point unchanged.
    EXPECT_FALSE(a.intersection(b, out));
    EXPECT_EQ(out, Point2D(-7, -7));
    EXPECT_FALSE(a.intersection(a, out));
    EXPECT_EQ(out, Point2D(-7, -7));
}

TEST(Line2DTest, CopiesKeepTheLine) {
    Line2D line(Point2D(0, 0), Vector2D(1, 0));
    const Line2D other(Point2D(0, 1), Point2D(1, 2));
    line = other;
    // The copied line is y = x + 1, at sqrt(0.5) from (1, 1); the line it replaced would give 1.
    EXPECT_DOUBLE_EQ(line.distance(Point2D(1, 1)), std::sqrt(0.5));
}

}  // namespace
}  // namespace ravol
