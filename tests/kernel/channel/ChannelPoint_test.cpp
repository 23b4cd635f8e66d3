/*
 * Exercises channel points one at a time or between two neighbours: printed text, construction,
 * copying, the link to a well and the lookup in a grid. Flow values go in through flow().init and
 * are read back from the point, against numbers worked out by hand. Points that need formulas take
 * the fixture's _calc, which works over the fixture's _parameters, so a parameter changed in the
 * middle of a test affects points that already exist. Tests that link points to each other take
 * the links apart again before the objects go away.
 */
#include "kernel/channel/ChannelPoint.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ChannelTestSupport.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

class ChannelPointTest : public test::ChannelTest {};

TEST_F(ChannelPointTest, PrintText) {
    ChannelPoint p(&_calc, {}, 0.0, Point3D(1234.5678, -12.25, 3.5), nullptr, nullptr);
    p.setSegmentLength(48.125);
    p.setAbscissa(1500.0);
    // The radius is printed as the signed inverse of the curvature: 1 / -0.004 = -250.
    p.setCurvature(-0.004);
    p.setNormal(Vector2D(-0.6, 0.8));
    p.setSlope(0.0012);
    p.flow().init(100.0, 2.0, 1.25, 0.5, 0.01, {});
    EXPECT_EQ(
        p.print(),
        "Pt= (1234.568 -12.250  3.500) ds= 48.125 s=    1500.000 C= -0.004 R=  -250.000 N= ( -0.600  0.800) "
        "I=    0.001 u0=  1.250 hmean=  2.000 u1=  0.500  ");
}

TEST_F(ChannelPointTest, PrintMarksUndefinedValues) {
    struct Case {
        double ds;
        double s;
        double curvature;
        const char* part;
    };
    // NaN fills the same column width as a number would, so the blanks in each part matter. A
    // curvature of 1e-6 counts as straight just as 0 does, while 0.01 still gives a radius of 100.
    const Case cases[] = {
        {1e30, 0, 0.01, "ds=    NaN s="},
        {0, 1e30, 0.01, "s=         NaN C="},
        {0, 0, 0.0, "R=       NaN N="},
        {0, 0, 1e-6, "R=       NaN N="},
        {99999, 1e14, 0.01, "ds=    NaN s=         NaN C=  0.010 R=   100.000 N="},
    };
    for (const Case& c : cases) {
        ChannelPoint p(Point3D(0, 0, 0));
        p.setSegmentLength(c.ds);
        p.setAbscissa(c.s);
        p.setCurvature(c.curvature);
        EXPECT_NE(p.print().find(c.part), std::string::npos) << p.print();
    }
}

TEST_F(ChannelPointTest, ConstructionLinksBetweenNeighbours) {
    Channel channel(&_calc, straight(2, 50));
    ChannelPoint* a = channel.first();
    ChannelPoint* b = channel.last();
    setWidths(channel, 100.0);
    b->flow().init(60.0, 4.0, 2.0, 0.4, 0.03, {});
    a->setSlope(0.001);
    b->setSlope(0.003);
    // The weight is passed in and not derived from the position: the point lies halfway, at x = 25
    // of 50, yet a counts for only 0.25. The constructor also hooks the new point into both
    // neighbours.
    auto* middle = new ChannelPoint(&_calc, _parameters.getSedLoadFractions(), 0.25, Point2D(25, 0), a, b);
    channel.removeLoop(middle, middle);  // the channel counts only its own points
    middle = new ChannelPoint(&_calc, _parameters.getSedLoadFractions(), 0.25, Point2D(25, 0), a, b);
    EXPECT_EQ(a->next(), middle);
    EXPECT_EQ(b->prev(), middle);
    EXPECT_EQ(middle->z(), 0.0);
    // a weighs 0.25, b 0.75.
    EXPECT_DOUBLE_EQ(middle->slope(), 0.25 * 0.001 + 0.75 * 0.003);
    EXPECT_DOUBLE_EQ(middle->flow().width(), 0.25 * 100.0 + 0.75 * 60.0);
    EXPECT_DOUBLE_EQ(middle->getFlowHmean(), 0.25 * 2.0 + 0.75 * 4.0);
    EXPECT_DOUBLE_EQ(middle->velocity(), 0.25 * 1.0 + 0.75 * 2.0);
    // setWidths gave a a perturbation of 0, so only b contributes.
    EXPECT_DOUBLE_EQ(middle->velocityPerturbation(), 0.75 * 0.4);
    EXPECT_DOUBLE_EQ(middle->flow().friction(), 0.25 * 0.01 + 0.75 * 0.03);
    EXPECT_EQ(middle->normal(), Point2D(0, 1));
    EXPECT_EQ(middle->flow().grains().size(), 15u);
    channel.removeLoop(middle, middle);
}

TEST_F(ChannelPointTest, NoDepthNoInterpolatedFlow) {
    ChannelPoint a(&_calc, {}, 0.0, Point3D(0, 0, 0), nullptr, nullptr);
    a.setSlope(0.5);
    ChannelPoint b(&_calc, {}, 0.0, Point3D(1, 0, 0), &a, nullptr);
    EXPECT_EQ(b.slope(), 0.0);
    EXPECT_TRUE(b.flow().grains().empty());
    EXPECT_EQ(b.flow().width(), 0.0);
    // Both points are locals and b is destroyed first, so the links are cut by hand and neither
    // point keeps a pointer to a destroyed neighbour.
    b.setPrev(nullptr);
    a.setNext(nullptr);
}

TEST_F(ChannelPointTest, CopyTakesGeometryAndFlowButNoWell) {
    MeanderCalculator other(&_parameters, &_tracer);
    ChannelPoint source(&_calc, {}, 0.0, Point3D(3, 4, 5), nullptr, nullptr);
    source.flow().init(100.0, 2.0, 1.0, 0.2, 0.01, {});
    source.setCurvature(0.01);
    source.setSegmentLength(7);
    source.setAbscissa(70);
    source.setNormal(Vector2D(1, 0));
    source.setBaseStep(0.3);
    source.setWellFactor(1.5);
    // The copy works with the calculator passed here, not with the one of its source.
    ChannelPoint copy(&other, source, nullptr, nullptr);
    EXPECT_EQ(static_cast<const Point3D&>(copy).to_string(), "3 4 5");
    EXPECT_EQ(copy.curvature(), 0.01);
    EXPECT_EQ(copy.segmentLength(), 7);
    EXPECT_EQ(copy.abscissa(), 70);
    EXPECT_EQ(copy.normal(), Point2D(1, 0));
    EXPECT_EQ(copy.baseStep(), 0.3);
    EXPECT_EQ(copy.wellFactor(), 1.5);
    // The factor 1.5 is copied but the mode is not: setting that factor through setWellFactor
    // would have given mode 1.
    EXPECT_EQ(copy.wellMode(), 0);
    EXPECT_EQ(copy.getWell(), nullptr);
    EXPECT_EQ(copy.velocityPerturbation(), 0.2);
    EXPECT_EQ(copy.flow().calculator(), &other);
    std::ostringstream out;
    // Streaming a point writes its bare position, unlike the full line that print() returns.
    out << copy;
    EXPECT_EQ(out.str(), "3 4 5");
}

TEST_F(ChannelPointTest, WellLinksAreUndoneByResetAndDeletion) {
    Well well(&_parameters, &_tracer, nullptr);
    auto* point = new ChannelPoint(&_calc, {}, 0.0, Point3D(0, 0, 0), nullptr, nullptr);
    linkWellToChannelPoint(&well, point);
    EXPECT_EQ(point->getWell(), &well);
    EXPECT_EQ(well.channelPoint(), point);
    // Resetting from the point's side clears both ends of the link and puts the factor back to the
    // neutral 1.0.
    point->resetWell();
    EXPECT_EQ(well.channelPoint(), nullptr);
    EXPECT_EQ(point->getWell(), nullptr);
    EXPECT_EQ(point->wellMode(), 0);
    EXPECT_EQ(point->wellFactor(), 1.0);
    linkWellToChannelPoint(&well, point);
    // The well outlives the point here, so deletion has to clear the well's pointer or it would
    // dangle.
    delete point;
    EXPECT_EQ(well.channelPoint(), nullptr);
}

TEST_F(ChannelPointTest, WellModeFollowsTheFactor) {
    ChannelPoint p(Point3D(0, 0, 0));
    EXPECT_EQ(p.wellFactor(), 0.0);
    struct Case {
        double factor;
        int32_t mode;
    };
    // A factor above 1 gives mode 1, below 1 mode 2 and exactly 1 mode 0. The same point is
    // reused, so the last case also shows the mode going back from 2 to 0.
    for (const Case& c : {Case{1.5, 1}, Case{0.5, 2}, Case{1.0, 0}}) {
        p.setWellFactor(c.factor);
        EXPECT_EQ(p.wellMode(), c.mode) << c.factor;
    }
}

TEST_F(ChannelPointTest, BaseStepBookkeeping) {
    ChannelPoint p(Point3D(0, 0, 10));
    p.applyBaseStep(-0.5);
    EXPECT_EQ(p.baseStep(), -0.5);
    EXPECT_EQ(p.z(), 9.5);
    // Undoing takes the step with the sign it was applied with: 9.5 - (-0.5) = 10.
    EXPECT_EQ(p.undoBaseStep(-0.5), 10.0);
    EXPECT_EQ(p.baseStep(), 0.0);
}

TEST_F(ChannelPointTest, GridIndexRoundsAndClamps) {
    const GridParams grid(10.0, 10.0, 5, 4, 0.0, 0.0);
    struct Case {
        double x;
        double y;
        int32_t i;
        int32_t j;
        bool inside;
    };
    // Coordinates are divided by the step of 10 and rounded: 14.9 gives 1, 15.0 gives 2. At -5.0
    // the point is already outside and its index is clamped to 0. The 1e300 case needs the bounds
    // applied before the conversion to int32_t, which is undefined for values out of range.
    const Case cases[] = {
        {14.9, 15.0, 1, 2, true}, {-4.9, 0, 0, 0, true}, {-5.0, 0, 0, 0, false},
        {44, 30, 4, 3, true},     {46, 36, 4, 3, false}, {1e300, -1e300, 4, 0, false},
    };
    for (const Case& c : cases) {
        ChannelPoint p(Point3D(c.x, c.y, 0));
        // No case expects -1, so a call that leaves an index unwritten fails, even for a point
        // outside the grid.
        int32_t i = -1;
        int32_t j = -1;
        EXPECT_EQ(p.gridIndex(grid, i, j), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(i, c.i) << c.x;
        EXPECT_EQ(j, c.j) << c.y;
    }
}

TEST_F(ChannelPointTest, InterfaceReadsTheFlow) {
    ChannelPoint p(&_calc, {}, 0.0, Point3D(1, 2, 3), nullptr, nullptr);
    p.flow().init(100.0, 2.0, 1.5, -0.1, 0.01, {});
    const iChannelPoint& view = p;
    EXPECT_EQ(view.x(), 1.0);
    EXPECT_EQ(view.y(), 2.0);
    EXPECT_EQ(view.z(), 3.0);
    EXPECT_EQ(view.maxDepth(), 3.0);
    EXPECT_EQ(view.getFlowHmean(), 2.0);
    EXPECT_EQ(view.flowDepth(), 2.0);
    EXPECT_EQ(view.velocity(), 1.5);
    EXPECT_EQ(view.velocityPerturbation(), -0.1);
    // The flow is not initialised again: flowDepth() looks at the parameters at each call and
    // switches from the mean depth 2 to the maximum depth 3.
    _parameters.setTurbidite();
    EXPECT_EQ(view.flowDepth(), 3.0);
}

}  // namespace
}  // namespace ravol
