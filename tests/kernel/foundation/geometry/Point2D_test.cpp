/*
 * Covers the 2D and 3D points and the vectors built on them: comparison, arithmetic, rounding to
 * grid indices and text output. A 3D point can be used as a 2D one, and its z is then checked on
 * its own. Much of the interest lies in the edge cases, such as NaN, negative zero, ties in
 * rounding and vectors too short to normalize.
 */
#include "kernel/foundation/geometry/Point2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/geometry/Vector3D.h"

namespace ravol {
namespace {

// Takes the 2D base, so the tests also pass 3D points and vectors; z is not looked at here.
void expectPoint(const Point2D& p, double x, double y) {
    EXPECT_DOUBLE_EQ(p.get_abscissa(), x);
    EXPECT_DOUBLE_EQ(p.get_ordinate(), y);
}

TEST(Point2DTest, ComparesExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Point2D(), Point2D(0, 0));
    // There is no tolerance: a difference of 1e-15 is still representable next to 2 and makes the
    // points unequal.
    EXPECT_NE(Point2D(1, 2), Point2D(1, 2 + 1e-15));
    EXPECT_FALSE(Point2D(nan, 0) == Point2D(nan, 0));
    EXPECT_TRUE(Point2D(nan, 0) != Point2D(nan, 0));
}

TEST(Point2DTest, Arithmetic) {
    const Point2D a(1, 2);
    const Point2D b(4, -6);
    expectPoint(2.0 * a, 2, 4);
    expectPoint(a * 2.0, 2, 4);
    expectPoint(a - b, -3, 8);
    expectPoint(-a, -1, -2);
    expectPoint(a + b, 5, -4);
    expectPoint(b / 2.0, 2, -3);
    // Traced in order: (1, 2) x 3 = (3, 6), plus b = (7, 0), minus (1, 1) = (6, -1), halved = (3,
    // -0.5).
    Point2D p(a);
    p *= 3;
    p += b;
    p -= Point2D(1, 1);
    p /= 2;
    expectPoint(p, 3, -0.5);
    EXPECT_DOUBLE_EQ(a.distance(b), std::sqrt(9.0 + 64.0));
    EXPECT_DOUBLE_EQ(Point2D(3, 4).norm(), 5);
    EXPECT_DOUBLE_EQ(Point2D(3, 4).norm2(), 25);
    EXPECT_DOUBLE_EQ(a.dot(b), -8);
    // The cross product is signed, 1 x -6 - 2 x 4 = -14, so swapping the arguments flips the sign.
    EXPECT_DOUBLE_EQ(Point2D::cross(a, b), -14);
    EXPECT_DOUBLE_EQ(Point2D(0, 2).angle(), M_PI / 2);
    EXPECT_DOUBLE_EQ(Point2D(-1, 0).angle(), M_PI);
}

TEST(Point2DTest, TurnsInPlace) {
    Point2D r(2, 5);
    // A quarter turn counter-clockwise maps (x, y) to (-y, x). Both old coordinates are needed, so
    // neither may be overwritten too early.
    r.rotate_90();
    expectPoint(r, -5, 2);
    r.negate();
    expectPoint(r, 5, -2);
}

TEST(Point2DTest, ShiftAndScaleRoundsHalfAwayFromZero) {
    const struct Case {
        double value, expected;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
                 {0.3, 0}, {-0.3, 0},  {7, 7},      {-1e12, -1e12}};
    for (const Case& c : cases) {
        Point2D p(c.value, c.value);
        p.shift_and_scale(Point2D(0, 0), Point2D(1, 1), true);
        EXPECT_EQ(p.get_abscissa(), c.expected) << c.value;
        if (c.expected == 0) {
            // -0.0 equals 0 in the comparison above, so the sign bit has to be tested separately.
            EXPECT_FALSE(std::signbit(p.get_abscissa())) << "no negative zero for " << c.value;
        }
    }
    Point2D p(3, -1);
    EXPECT_EQ(&p.shift_and_scale(Point2D(1, 2), Point2D(0.5, 0.25), false), &p);
    // The shift is applied before the scale: (3 + 1) x 0.5 = 2 and (-1 + 2) x 0.25 = 0.25. With
    // the flag false nothing is rounded.
    expectPoint(p, 2, 0.25);
    Point2D nan(std::numeric_limits<double>::quiet_NaN(), 0);
    nan.shift_and_scale(Point2D(0, 0), Point2D(1, 1), true);
    EXPECT_TRUE(std::isnan(nan.get_abscissa()));  // an undefined point never becomes node 0
}

TEST(Point2DTest, TextInGeneralNotation) {
    // Numbers keep six significant digits, so text is not an exact copy of the coordinates.
    EXPECT_EQ(Point2D(1234567.5, 2).to_string(), "1.23457e+06 2");
    EXPECT_EQ(Point2D(-0.5, 1e30).to_string(), "-0.5 1e+30");
    std::ostringstream out;
    // The classic locale fixes the decimal point whatever the global locale is.
    out.imbue(std::locale::classic());
    out << Point2D(0.25, 3) << "|" << Point3D(1, 2, -3.5);
    EXPECT_EQ(out.str(), "0.25 3|1 2 -3.5");
}

TEST(Point3DTest, CoordinatesAndDistances) {
    const Point3D a(1, 2, 3);
    const Point3D b(4, 6, 15);
    EXPECT_EQ(Point3D(Point2D(1, 2)).get_z(), 0);
    EXPECT_EQ(Point3D(Point2D(1, 2), 7).get_z(), 7);
    EXPECT_DOUBLE_EQ(a.distance(b), 13);
    // distance_2d ignores z: the differences 3 and 4 give 5, while the full distance above adds 12
    // and gives 13.
    EXPECT_DOUBLE_EQ(a.distance_2d(Point2D(4, 6)), 5);
    EXPECT_DOUBLE_EQ(Point3D(2, 3, 6).norm(), 7);
    const Point3D d = b - a;
    EXPECT_EQ(d.get_z(), 12);
    expectPoint(d, 3, 4);
    const Point3D s = a * 2.0;
    EXPECT_EQ(s.get_z(), 6);
    Point3D p(a);
    p *= 2;
    p += Point3D(1, 1, 1);
    expectPoint(p, 3, 5);
    EXPECT_EQ(p.get_z(), 7);
    p.set_z(-2);
    EXPECT_EQ(p.to_string(), "3 5 -2");
}

TEST(Point3DTest, DestroyedThroughItsBase) {
    // Deleting a Vector3D through a Point2D pointer is defined only if the base destructor is
    // virtual.
    std::unique_ptr<Point2D> p = std::make_unique<Vector3D>(1, 2, 3);
    EXPECT_EQ(p->get_ordinate(), 2);
}

TEST(Vector2DTest, NormalizeLeavesTinyVectorsAlone) {
    const struct Case {
        Vector2D in;
        double x, y;
    } cases[] = {{Vector2D(3, 4), 0.6, 0.8},
                 {Vector2D(1e-7, 0), 1e-7, 0},
                 {Vector2D(0, 0), 0, 0},
                 {Vector2D(0, -2), 0, -1}};
    for (const Case& c : cases) {
        Vector2D v = c.in;
        // normalize changes the vector in place and also returns the result, so both are checked.
        const Vector2D copy = v.normalize();
        expectPoint(v, c.x, c.y);
        expectPoint(copy, c.x, c.y);
    }
}

TEST(Vector2DTest, NeighbourOffsetsRunRowByRowFromTheLowerLeft) {
    //   (-1, 1) (0, 1) (1, 1)       5 6 7
    //   (-1, 0)   .    (1, 0)       3 . 4
    //   (-1,-1) (0,-1) (1,-1)       0 1 2
    const int expected[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    ASSERT_EQ(NEIGHBOUR_OFFSETS.size(), 8u);
    for (size_t k = 0; k < 8; ++k) expectPoint(NEIGHBOUR_OFFSETS[k], expected[k][0], expected[k][1]);
}

}  // namespace
}  // namespace ravol
