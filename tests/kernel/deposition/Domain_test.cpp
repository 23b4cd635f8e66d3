/*
 * Checks the grid of deposition columns on its own: construction, coordinate conversions, the flow
 * frame, extrapolation beyond the borders, the binary simulation block, and the passes that
 * deposit on or move every column. A shared fixture owns the services that a domain points to and
 * records its messages. Flow direction, margins and border extrema are state kept in the domain,
 * so tests of extrapolation fill the columns first and set the flow direction afterwards. Block
 * tests write a domain to a string and read it into another one, which must end up either fully
 * replaced or unchanged. Broken preconditions are caught as failure texts and compared by their
 * beginning.
 */
#include "kernel/deposition/Domain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/InvariantFailure.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

using test::FATAL;
using test::Logged;
using test::WARNING;

using namespace ravol::test::codes;
// Failure texts name the source file of the broken condition, so these paths tell whether the grid
// or a single column refused the call.
const std::string DOMAIN_SOURCE = "src/kernel/deposition/Domain.cpp";
const std::string COLUMN_SOURCE = "src/kernel/deposition/DepositionSet.cpp";
Facies overbank() {
    return Facies(8, 0);
}

/// Kernel services of a fluvial run with an inactive mass balance, messages recorded.
class DomainTest : public ::testing::Test {
protected:
    // The sink is attached first and cleared last, so a test starts with an empty record whatever
    // choosing the fluvial system has logged.
    void SetUp() override {
        _sink.attach(_tracer);
        _parameters.setFluvial();
        _sink.clear();
    }

    // Cell sizes differ by default, 10 along x and 20 along y, so that swapped axes show up. The
    // domain reads _flat while it is being built, so a test that wants flattening has to fill that
    // surface first.
    std::unique_ptr<Domain> make(int32_t nx, int32_t ny, double dx = 10.0, double dy = 20.0,
                                 Point2D location = Point2D(0, 0), double rotation = 0.0, double zref = 100.0,
                                 int32_t iteration = 0, Facies facies = Facies()) {
        return std::make_unique<Domain>(&_calc, &_seed, &_mb, &_flat, dx, dy, nx, ny, location, rotation,
                                        zref, iteration, facies);
    }

    /// Sets the relative top (bottom 0) and the water depth of column (i, j).
    static void setTop(Domain& domain, int32_t i, int32_t j, double top, double wd = 0.0) {
        DepositionSet* column = domain.at(i, j);
        // Writing _zt directly moves the top without adding any unit, which is enough for tests
        // that look at elevations alone.
        column->_zt = top;
        column->setWaterDepth(wd);
    }

    // Parameters take the tracer, and the calculator takes both, so this order of declaration
    // matters.
    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
    MeanderCalculator _calc{&_parameters, &_tracer};
    SeedGenerator _seed;
    MassBalance _mb{false};
    Topo _flat;
};

::testing::AssertionResult samePoint(const Point2D& actual, double x, double y, double tolerance = 1e-9) {
    // The tolerance applies to each coordinate separately. A coordinate that is not a number fails
    // the comparison and is reported as a mismatch.
    if (std::abs(actual.get_abscissa() - x) <= tolerance &&
        std::abs(actual.get_ordinate() - y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.to_string() << ") instead of (" << x << " " << y << ")";
}

// ---------------------------------------------------------------------------------------------
// Construction, conversions and whole-grid queries

TEST_F(DomainTest, ConstructionGivesEveryColumnTheInitialState) {
    const auto domain = make(3, 2, 10.0, 20.0, Point2D(1000, 2000), 0.0, 150.0);
    // The expected erodibility comes from the parameter's default, so this test keeps holding if
    // that default changes.
    const double erod = _parameters.getDoubleDefault("EROD_COEF");
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 3; ++i) {
            const DepositionSet* column = domain->at(i, j);
            EXPECT_EQ(column->age(), 0u);
            EXPECT_EQ(column->getTopFacies().raw(), 0);
            EXPECT_EQ(column->getBottom(), 0.0);
            EXPECT_EQ(column->getTop(false), 0.0);
            EXPECT_EQ(column->_zref, 150.0);
            // The profile starts with one level, and the size is asserted first because the next
            // line reads element 0.
            ASSERT_EQ(column->erodibilityProfile().size(), 1u);
            EXPECT_EQ(column->erodibilityProfile()[0], erod);
            EXPECT_TRUE(samePoint(column->_location, i * 10.0, j * 20.0));
            EXPECT_TRUE(samePoint(column->_location_geo, 1000 + i * 10.0, 2000 + j * 20.0));
        }
    }
    EXPECT_EQ(domain->getMaxAge(), 0u);
    EXPECT_EQ(domain->getReferenceElevation(), 150.0);
    EXPECT_EQ(domain->getErodibilityCoef(), erod);
    // The diagonal of a 10 by 20 cell: 100 + 400 = 500 under the root.
    EXPECT_DOUBLE_EQ(domain->getCellDiagonal(), std::sqrt(500.0));
    // The flow frame and the margins have not been set yet. The border extrema start with opposite
    // signs, UNDEFINED for a minimum and -UNDEFINED for a maximum.
    EXPECT_EQ(domain->getSlope(), UNDEFINED);
    EXPECT_EQ(domain->getFlowAngle(), UNDEFINED);
    EXPECT_EQ(domain->getMarginX(), INT_MAX);
    EXPECT_EQ(domain->getBorderSurfaceMin(), UNDEFINED);
    EXPECT_EQ(domain->getBorderAlteredMax(), -UNDEFINED);
}

TEST_F(DomainTest, ConstructionTakesTheIterationAndFacies) {
    const auto domain = make(2, 2, 10, 10, Point2D(), 0, 0, 7, overbank());
    // The starting iteration becomes the age of each column, and therefore the maximum age of the
    // grid.
    EXPECT_EQ(domain->at(1, 1)->age(), 7u);
    EXPECT_EQ(domain->at(1, 1)->getTopFacies().code(), 8);
    EXPECT_EQ(domain->getMaxAge(), 7u);
}

TEST_F(DomainTest, ConstructionRefusesAnEmptyGrid) {
    // Sizes are checked before any column exists, so the constructor itself fails; the second case
    // has a valid number of nodes but a cell without width.
    EXPECT_EQ(test::failureOf([&] { make(0, 3); }).rfind("nx > 0 failed at [", 0), 0u);
    EXPECT_EQ(test::failureOf([&] { make(3, 2, 0.0); }).rfind("dx != 0 failed at [", 0), 0u);
}

TEST_F(DomainTest, ConvertsBetweenWorldLocalAndIndices) {
    // Grid turned by 90 degrees: local +x points to world +y.
    const auto domain = make(4, 3, 10.0, 20.0, Point2D(100, 50), 90.0);
    EXPECT_TRUE(samePoint(domain->indexToLocal(2, 1), 20, 20));
    // Local (20, 20) turned by 90 degrees becomes (-20, 20), and adding the location (100, 50)
    // gives (80, 70).
    EXPECT_TRUE(samePoint(domain->indexToGeo(2, 1), 80, 70, 1e-6));
    EXPECT_TRUE(samePoint(domain->localToGeo(Point2D(20, 20)), 80, 70, 1e-6));
    EXPECT_TRUE(samePoint(domain->geoToLocal(Point2D(80, 70)), 20, 20, 1e-6));
    EXPECT_TRUE(samePoint(domain->geoToIndex(Point2D(80, 70)), 2, 1));
    // 24.9 / 10 = 2.49 goes down to 2, while 30.1 / 20 = 1.505 goes up to 2.
    EXPECT_TRUE(samePoint(domain->localToIndex(Point2D(24.9, 30.1)), 2, 2));
    EXPECT_EQ(domain->getRotation(), 90.0);
}

TEST_F(DomainTest, IndicesRoundHalvesAwayFromZero) {
    const auto domain = make(4, 3, 10.0, 20.0);
    EXPECT_TRUE(samePoint(domain->geoToIndex(Point2D(25, 0)), 3, 0));
    // -2.5 becomes -3 and -0.5 becomes -1. Rounding halves upwards would give -2 and 0 instead.
    EXPECT_TRUE(samePoint(domain->geoToIndex(Point2D(-25, -10)), -3, -1));
    // Just under the half both stay down: 2.499 gives 2 and 1.4995 gives 1.
    EXPECT_TRUE(samePoint(domain->localToIndex(Point2D(24.99, 29.99)), 2, 1));
}

TEST_F(DomainTest, IsInsideCoversTheNodesOnly) {
    const auto domain = make(4, 3);
    struct Case {
        int32_t i, j;
        bool inside;
    } cases[] = {{0, 0, true}, {3, 2, true}, {4, 2, false}, {3, 3, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases) EXPECT_EQ(domain->isInside(c.i, c.j), c.inside) << c.i << "," << c.j;
}

TEST_F(DomainTest, WholeGridExtremaCoverEveryColumn) {
    const auto domain = make(3, 2, 10, 10, Point2D(), 0, 100.0);
    setTop(*domain, 0, 0, -2.0, 0.5);  // lowest surface -1.5
    setTop(*domain, 2, 1, 4.0, 1.0);   // highest top 4, water surface 5
    setTop(*domain, 1, 1, 3.0);
    // Here the bottom is moved as well, so that the lowest bottom and the lowest surface belong to
    // different columns.
    domain->at(1, 0)->_zb = -6.0;
    domain->at(1, 0)->_zt = -1.0;
    domain->at(2, 0)->setAge(12);
    EXPECT_EQ(domain->getSurfaceMin(), -1.5);
    EXPECT_EQ(domain->getSurfaceMinGeo(), 98.5);
    // Water is left out of the highest top: the column with 1 m of water counts as 4, not 5.
    EXPECT_EQ(domain->getTopMax(), 4.0);
    EXPECT_EQ(domain->getTopMaxGeo(), 104.0);
    EXPECT_EQ(domain->getBottomMin(), -6.0);
    EXPECT_EQ(domain->getBottomMinGeo(), 94.0);
    EXPECT_EQ(domain->getMaxAge(), 12u);
    double low = 0;
    double high = 0;
    // The range runs from the lowest bottom to the highest top, both geographic.
    domain->getElevationRange(&low, &high);
    EXPECT_EQ(low, 94.0);
    EXPECT_EQ(high, 104.0);
    // Either end may be left out by passing null.
    domain->getElevationRange(nullptr, &high);
    EXPECT_EQ(high, 104.0);
    // Tops -2, -1, 0, 0, 3, 4 and water 0.5 + 1.
    EXPECT_DOUBLE_EQ(domain->getMeanTopGeo(false), 100.0 + 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(domain->getMeanTopGeo(true), 100.0 + 5.5 / 6.0);
}

TEST_F(DomainTest, TheInterfaceReachesTheDomainAndDeletesIt) {
    std::unique_ptr<Domain> domain = make(3, 2);
    domain->at(1, 1)->_zt = 2.5;
    // The test gives up ownership here and deletes the domain through its interface at the end,
    // which requires a virtual destructor in iDomain.
    iDomain* view = domain.release();
    EXPECT_EQ(view->getZMax(), 2.5);
    EXPECT_EQ(view->getZMaxGeo(), 102.5);
    EXPECT_EQ(view->getNx(), 3);
    EXPECT_EQ(view->getNy(), 2);
    EXPECT_EQ(view->getDx(), 10.0);
    EXPECT_EQ(view->getDy(), 20.0);
    EXPECT_EQ(view->getGridParams().get_nx(), 3);
    delete view;
}

struct LimitCase {
    // Number of columns, out of 1000, whose limit leaves room above the water surface.
    int32_t below;
    int32_t percent;
};

TEST_F(DomainTest, PercentBelowUpperLimitCountsColumnsWithRoomLeft) {
    // Small shares are raised to 1: a single column is 0.1 % and still gives 1. Otherwise the
    // percentage is cut down, so 99.9 % gives 99, and 100 means that every column has room.
    const LimitCase cases[] = {{0, 0}, {1, 1}, {9, 1}, {10, 1}, {333, 33}, {999, 99}, {1000, 100}};
    for (const LimitCase& c : cases) {
        const auto domain = make(40, 25);
        EXPECT_EQ(domain->percentBelowUpperLimit(), 0);
        for (int32_t k = 0; k < 1000; ++k) {
            // Columns past `below` get a limit at or under their water surface: no room.
            DepositionSet* column = domain->at(k % 40, k / 40);
            // The top is 0, so the water surface lies at 1. A limit of 1.5 leaves room, and a
            // limit equal to the surface does not.
            column->setWaterDepth(1.0);
            column->setUpperLimit(k < c.below ? 1.5 : 1.0);
        }
        EXPECT_EQ(domain->percentBelowUpperLimit(), c.percent) << c.below;
    }
}

TEST_F(DomainTest, FlatteningShiftsColumnsAboveTheSurfaceMinimum) {
    // Flattening surface 10 .. 25 over a 4 x 4 grid.
    _flat = Topo(10, 10, 4, 4, 0, 0, 0);
    // The values have to be in place before the domain is made, because its constructor already
    // applies the flattening.
    for (int32_t k = 0; k < 16; ++k) _flat.set_value_2d(k % 4, k / 4, 10.0 + k);
    const auto domain = make(4, 4, 10, 10, Point2D(), 0, 100.0);
    for (int32_t k = 0; k < 16; ++k) {
        const DepositionSet* column = domain->at(k % 4, k / 4);
        // The shift is the surface value less the surface minimum 10. The geographic top stays at
        // 100 because the relative top goes down by as much: 100 + k - k.
        EXPECT_EQ(column->_zflat, k);
        EXPECT_EQ(column->getTopGeo(false), 100.0);
        EXPECT_EQ(column->getTop(false), -k);
    }
    // Applying the same surface twice must not add the shifts up.
    domain->applyFlattening();  // again: nothing moves
    EXPECT_EQ(domain->at(3, 3)->getTopGeo(false), 100.0);
    EXPECT_EQ(domain->at(3, 3)->_zflat, 15.0);
}

TEST_F(DomainTest, NoFlatteningWithoutSurfaceValues) {
    const auto domain = make(2, 2);
    EXPECT_EQ(domain->at(1, 1)->_zflat, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Flow frame

struct CornerCase {
    // Direction is a compass angle, 0 for +y and 90 for +x, and the expected corners are written
    // as indices to keep the table readable.
    double direction;                                // azimuth [degrees], grid not rotated
    Point2D upMargin, downMargin, upGrid, downGrid;  // index coordinates
};

TEST_F(DomainTest, FlowDirectionChoosesTheCornersOfEachOctant) {
    // nx = 5, ny = 4, margins e = 2, f = 1.
    const CornerCase cases[] = {
        {0, {-2, -1}, {6, 4}, {0, 0}, {4, 3}},    // +y
        {180, {-2, 4}, {6, -1}, {0, 3}, {4, 0}},  // -y
        {90, {-2, -1}, {6, 4}, {0, 0}, {4, 3}},   // +x
        {270, {6, -1}, {-2, 4}, {4, 0}, {0, 3}},  // -x
        {45, {-2, -1}, {6, 4}, {0, 0}, {4, 3}},   // cos > 0, sin > 0
        {135, {-2, 4}, {6, -1}, {0, 3}, {4, 0}},  // cos > 0, sin < 0
        {315, {6, -1}, {-2, 4}, {4, 0}, {0, 3}},  // cos < 0, sin > 0
        {225, {6, 4}, {-2, -1}, {4, 3}, {0, 0}},  // cos < 0, sin < 0
    };
    for (const CornerCase& c : cases) {
        const auto domain = make(5, 4, 10.0, 20.0);
        // With these margins the widened grid reaches from index (-2, -1) to (4 + 2, 3 + 1) = (6,
        // 4), the extremes used in the table.
        domain->setMargins(2, 1);
        domain->setSlopeAndFlowDirection(0.001, c.direction);
        // Turns the table's indices into local coordinates with the cell sizes 10 and 20, since
        // the domain returns its corners as positions.
        const auto local = [](const Point2D& p) {
            return Point2D(p.get_abscissa() * 10, p.get_ordinate() * 20);
        };
        const Point2D expected[] = {local(c.upMargin), local(c.downMargin), local(c.upGrid),
                                    local(c.downGrid)};
        const Point2D actual[] = {domain->getUpstreamMarginCorner(), domain->getDownstreamMarginCorner(),
                                  domain->getUpstreamGridCorner(), domain->getDownstreamGridCorner()};
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(samePoint(actual[k], expected[k].get_abscissa(), expected[k].get_ordinate()))
                << "direction " << c.direction << " corner " << k;
        }
        EXPECT_EQ(domain->getFlowDirection(), c.direction);
    }
}

TEST_F(DomainTest, FlowFrameHoldsSlopeComponentsAndProjections) {
    const auto domain = make(5, 4, 10.0, 20.0, Point2D(), 30.0);
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.002, 30.0);  // angle (90 - 30 - 30) degrees
    // The truncated value of pi is deliberate here: the comparisons below allow a few units in the
    // last place, and a more precise pi would differ by more than that.
    const double angle = 30.0 * 3.14159265 / 180.0;
    EXPECT_DOUBLE_EQ(domain->getFlowAngle(), angle);
    EXPECT_DOUBLE_EQ(domain->getSlopeX(), 0.002 * std::cos(angle));
    EXPECT_DOUBLE_EQ(domain->getSlopeY(), 0.002 * std::sin(angle));
    // The direction comes back as the compass angle given, not as the local angle derived from it.
    EXPECT_EQ(domain->getFlowDirection(), 30.0);
    // Steps (-1,-1), (0,-1), (1,-1), (-1,0), (1,0), (-1,1), (0,1), (1,1).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Each entry is the step's x times the cosine plus its y times the sine. Neighbours go row by
    // row from (-1, -1), without the cell itself.
    const double expected[] = {-c - s, -s, c - s, -c, c, -c + s, s, c + s};
    for (int32_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(domain->getNeighbourProjection(k), expected[k]) << k;
}

TEST_F(DomainTest, MarginLinesAreAcrossTheFlow) {
    // Flow along +y: the margin lines are horizontal.
    const auto domain = make(5, 4, 10.0, 20.0);
    domain->setMargins(2, 1);
    domain->setSlopeAndFlowDirection(0.001, 0.0);
    // One row of margin puts the upstream line at y = -20 and the downstream line at y = 80. The x
    // values lie far off the grid because a line has no ends.
    EXPECT_NEAR(domain->getUpstreamMarginLine().distance(Point2D(500, -20)), 0.0, 1e-6);
    EXPECT_NEAR(domain->getDownstreamMarginLine().distance(Point2D(-300, 80)), 0.0, 1e-6);
    EXPECT_NEAR(domain->getDownstreamMarginLine().distance(Point2D(0, 70)), 10.0, 1e-6);
}

TEST_F(DomainTest, PointsOnABorderLineAreNotPastIt) {
    const auto domain = make(5, 4, 10.0, 20.0);
    domain->setMargins(2, 1);
    domain->setSlopeAndFlowDirection(0.001, 90.0);  // along +x: margins at x = -20 and x = 60
    struct Case {
        double x;
        bool pastUpMargin, pastDownMargin, pastUpBorder, pastDownBorder;
    } cases[] = {
        {-20.0, false, false, true, false}, {-20.001, true, false, true, false},
        {0.0, false, false, false, false},  {40.0, false, false, false, false},
        {40.5, false, false, false, true},  {60.0, false, false, false, true},
        {60.001, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The value of y is arbitrary, since these lines run straight across a flow along x.
        const Point2D p(c.x, 33.0);
        EXPECT_EQ(domain->isPastUpstreamMargin(p), c.pastUpMargin) << c.x;
        EXPECT_EQ(domain->isPastDownstreamMargin(p), c.pastDownMargin) << c.x;
        EXPECT_EQ(domain->isPastUpstreamBorder(p), c.pastUpBorder) << c.x;
        EXPECT_EQ(domain->isPastDownstreamBorder(p), c.pastDownBorder) << c.x;
    }
}

TEST_F(DomainTest, FlowRectangleEnclosesTheWidenedGrid) {
    // Flow along +x: the rectangle is the widened grid itself.
    auto domain = make(5, 4, 10.0, 20.0);
    domain->setMargins(2, 1);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    // This reference points into the current domain, so its corners are read before the variable
    // is given a new domain further down.
    const auto& straight = domain->getFlowRectangle();
    // Corners 0 and 3 lie on the upstream line and corners 1 and 2 on the downstream line; 0 and 1
    // are opposite each other.
    EXPECT_TRUE(samePoint(straight[0], -20, -20));
    EXPECT_TRUE(samePoint(straight[1], 60, 80));
    EXPECT_TRUE(samePoint(straight[2], 60, -20));
    EXPECT_TRUE(samePoint(straight[3], -20, 80));
    // Flow at 45 degrees over a 2 x 2 grid without margins:
    //   U = (0, 0), D = (10, 10); upstream line x + y = 0, downstream line x + y = 20.
    domain = make(2, 2, 10.0, 10.0);
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.001, 45.0);
    const auto& turned = domain->getFlowRectangle();
    // For the turned flow, corners 0 and 3 satisfy x + y = 0 and corners 1 and 2 satisfy x + y =
    // 20. The rectangle is wider than the grid, whose other two corners lie on its edges.
    EXPECT_TRUE(samePoint(turned[0], 5, -5, 1e-6));
    EXPECT_TRUE(samePoint(turned[1], 5, 15, 1e-6));
    EXPECT_TRUE(samePoint(turned[2], 15, 5, 1e-6));
    EXPECT_TRUE(samePoint(turned[3], -5, 5, 1e-6));
}

TEST_F(DomainTest, FlowLengthRunsFromTheUpstreamToTheDownstreamMarginLine) {
    //   U ---- flow ----> D      the length is the projection of D - U on the flow direction
    struct Case {
        int32_t nx, ny;
        double dx, dy, rotation;
        int32_t marginX, marginY;
        // Along x, for example, four cell widths of 10 plus two margins of two cells each give 40
        // + 40 = 80. Reversing the flow leaves the length unchanged.
        double direction, length;
    } cases[] = {
        {5, 4, 10.0, 20.0, 0.0, 2, 1, 90.0, 80.0},    // +x: x from -20 to 60
        {5, 4, 10.0, 20.0, 0.0, 2, 1, 270.0, 80.0},   // -x
        {5, 4, 10.0, 20.0, 0.0, 2, 1, 0.0, 100.0},    // +y: y from -20 to 80
        {5, 4, 10.0, 20.0, 0.0, 2, 1, 180.0, 100.0},  // -y
        {5, 4, 10.0, 20.0, 0.0, 0, 0, 90.0, 40.0},    // no margins
        {2, 2, 10.0, 10.0, 0.0, 0, 0, 45.0, 20.0 / std::sqrt(2.0)},
        {2, 2, 10.0, 10.0, 0.0, 0, 0, 135.0, 20.0 / std::sqrt(2.0)},
        // Local flow angle 30 degrees: 40 cos 30 + 60 sin 30.
        {5, 4, 10.0, 20.0, 30.0, 0, 0, 30.0,
         40.0 * std::cos(3.14159265 / 6) + 60.0 * std::sin(3.14159265 / 6)},
        {1, 1, 10.0, 10.0, 0.0, 0, 0, 90.0, 0.0},  // one node: the margin lines meet
    };
    for (const Case& c : cases) {
        // The world location cancels out in D - U, so a location far from the origin must make no
        // difference.
        const auto domain = make(c.nx, c.ny, c.dx, c.dy, Point2D(500, 700), c.rotation);
        domain->setMargins(c.marginX, c.marginY);
        domain->setSlopeAndFlowDirection(0.001, c.direction);
        EXPECT_NEAR(domain->flowLength(), c.length, 1e-6) << c.nx << "x" << c.ny << " at " << c.direction;
    }
}

TEST_F(DomainTest, FlowLengthIsZeroBeforeTheFlowFrameIsSet) {
    // Without a direction there are no margin lines to measure between, and the query answers 0
    // instead of failing.
    EXPECT_EQ(make(5, 4)->flowLength(), 0.0);
}

TEST_F(DomainTest, UnitVectorFromAnglePicksTheOctant) {
    // Each octant is 45 degrees wide and centred on its step, and its lower bound belongs to it.
    // The bound 0.39269908125 is 3.14159265 / 8, and from there on the step is (1, 1). Angles
    // outside one turn are wrapped first, so -1.6 becomes about 4.68 and gives (0, -1). Diagonal
    // steps keep components of 1 and are not scaled to unit length.
    const auto domain = make(2, 2);
    struct Case {
        double angle;
        double x, y;
    } cases[] = {
        {-0.1, 1, 0},
        {0.0, 1, 0},
        {0.39269908125, 1, 1},
        {0.39269908, 1, 0},
        {1.17809724375, 0, 1},
        {1.5707963, 0, 1},
        {1.96349540625, -1, 1},
        {2.74889356875, -1, 0},
        {3.14159265, -1, 0},
        {3.53429173125, -1, -1},
        {4.31968989375, 0, -1},
        {5.10508805625, 1, -1},
        {5.89048621875, 1, 0},
        {6.2831853, 1, 0},
        {6.2831853 + 0.5, 1, 1},
        {-6.2831853 - 0.1, 1, 0},
        {-1.6, 0, -1},
        {1e12, 0, -1},
    };
    for (const Case& c : cases) {
        const Vector2D step = domain->unitVectorFromAngle(c.angle);
        EXPECT_EQ(step.get_abscissa(), c.x) << c.angle;
        EXPECT_EQ(step.get_ordinate(), c.y) << c.angle;
    }
    // 1e12 mod 6.2831853 is 4.7524...: the (0, -1) octant.
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(DomainTest, UnitVectorFromANonNumberIsFatal) {
    const auto domain = make(2, 2);
    // Neither value can be wrapped into one turn. The call returns a zero step and logs one fatal
    // message, so a caller that goes on would stay where it is.
    for (const double angle : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        _sink.clear();
        const Vector2D step = domain->unitVectorFromAngle(angle);
        EXPECT_EQ(step.get_abscissa(), 0.0);
        EXPECT_EQ(step.get_ordinate(), 0.0);
        ASSERT_EQ(_sink.messages().size(), 1u);
        EXPECT_TRUE(_sink.loggedStartingWith(FATAL, "Wrong angle: a="));
        // The turn is printed with six significant digits, hence 6.28319.
        EXPECT_NE(_sink.texts()[0].find(" should be inside [0, 2*PI=6.28319]"), std::string::npos);
    }
}

TEST_F(DomainTest, StepAlongFlowMovesOneNeighbour) {
    const auto domain = make(5, 5);
    struct Case {
        double direction;
        bool backward;
        int32_t i, j;
    } cases[] = {
        {90, false, 3, 2}, {90, true, 1, 2}, {45, false, 3, 3}, {45, true, 1, 1}, {180, false, 2, 1}};
    for (const Case& c : cases) {
        domain->setSlopeAndFlowDirection(0.001, c.direction);
        // The indices are changed in place, so each case starts again from the centre.
        int32_t i = 2;
        int32_t j = 2;
        // Going backward reverses the step: (1, 1) at 45 degrees leads from (2, 2) to (1, 1).
        domain->stepAlongFlow(i, j, c.backward);
        EXPECT_EQ(i, c.i) << c.direction << c.backward;
        EXPECT_EQ(j, c.j) << c.direction << c.backward;
    }
}

TEST_F(DomainTest, WidenedSizeNeedsMargins) {
    const auto domain = make(5, 4);
    int32_t nx = 0;
    int32_t ny = 0;
    // The margins still hold their initial value here, which counts as not set.
    EXPECT_FALSE(domain->getWidenedSize(nx, ny));
    EXPECT_TRUE(_sink.contains("Domain margins are not set yet"));
    domain->setMargins(2, 3);
    ASSERT_TRUE(domain->getWidenedSize(nx, ny));
    // A margin widens both sides: 5 + 2 x 2 = 9 and 4 + 2 x 3 = 10.
    EXPECT_EQ(nx, 9);
    EXPECT_EQ(ny, 10);
    // Twice this margin does not fit in an int32_t, so the size is refused instead of wrapping
    // around.
    domain->setMargins(INT_MAX - 1, 3);
    EXPECT_FALSE(domain->getWidenedSize(nx, ny));
    EXPECT_TRUE(_sink.contains("Domain margins are too wide"));
}

// ---------------------------------------------------------------------------------------------
// Borders and extrapolation

/// 3 x 3 relative tops (no water), row j = 2 first:
///   7 1 8
///   5 4 3
///   2 6 9
/// Border cells hold every value but the centre's 4: border range [1, 9].
const double GRID3[3][3] = {{2, 6, 9}, {5, 4, 3}, {7, 1, 8}};  // [j][i]

class ExtrapolationTest : public DomainTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since making the domain relies on its parameters and
        // messages.
        DomainTest::SetUp();
        _domain = make(3, 3, 10.0, 10.0);
        for (int32_t j = 0; j < 3; ++j) {
            for (int32_t i = 0; i < 3; ++i) {
                DepositionSet* column = _domain->at(i, j);
                column->_zt = GRID3[j][i];
                // Altered elevations are the tops less 100, so their border range [-99, -91]
                // cannot be confused with that of the surfaces.
                column->setAlteredElevation(GRID3[j][i] - 100.0);
                // A single erodibility level equal to the top lets one set of numbers check both
                // extrapolations, which differ in how they are clamped.
                column->setErodibility({GRID3[j][i]}, UNDEFINED, 0.0);
            }
        }
        _domain->setMargins(2, 2);
        // This call also computes the border extrema, so it has to come after the columns have
        // received their values.
        _domain->setSlopeAndFlowDirection(0.01, 90.0);
    }
    std::unique_ptr<Domain> _domain;
};

TEST_F(ExtrapolationTest, BorderExtremaSkipInnerCells) {
    EXPECT_EQ(_domain->getBorderSurfaceMin(), 1.0);
    EXPECT_EQ(_domain->getBorderSurfaceMax(), 9.0);
    EXPECT_EQ(_domain->getBorderAlteredMin(), -99.0);
    EXPECT_EQ(_domain->getBorderAlteredMax(), -91.0);
    // This border cell has top 6, so its water surface is 16. The stored maximum does not follow
    // by itself and has to be computed again.
    _domain->at(1, 0)->setWaterDepth(10.0);  // border surfaces include the water
    _domain->computeBorderMaxima();
    EXPECT_EQ(_domain->getBorderSurfaceMax(), 16.0);
    EXPECT_EQ(_domain->getBorderSurfaceMin(), 1.0);
}

struct ExtrapolationCase {
    int32_t i, j;
    double elevation;    // clamped to [1, 9]
    double erodibility;  // not clamped, never below 0
};

TEST_F(ExtrapolationTest, MirrorsAndBlendsTowardTheBorder) {
    // Bands of w = 2 cells; weights (distance / 2)^2.
    const ExtrapolationCase cases[] = {
        {1, 1, 4.0, 4.0},     // inside: the cell itself
        {-1, 1, 5.75, 5.75},  // from column 1, mirrored about 5: 2 x 5 - (0.75 x 4 + 0.25 x 5)
        {3, 1, 2.25, 2.25},   // from column 1, mirrored about 3
        {4, 1, 3.0, 3.0},     // from column 0, at the band's depth: the border value
        {5, 1, 3.75, 3.75},   // from column 1, not mirrored: 0.75 x 4 + 0.25 x 3
        {1, -1, 7.5, 7.5},    // from row 1, mirrored about 6
        {1, 3, 1.0, 0.0},     // 2 x 1 - 3.25 = -1.25: clamped, or raised to 0
        {-1, -1, 1.0, 0.0},   // corner: -6.0625 before clamping
    };
    // The corner folds along both axes. Row -1 is -0.25 at column 0 and 7.5 at column 1, so the
    // result is 2 x -0.25 - (0.75 x 7.5 + 0.25 x -0.25) = -6.0625. Clamping comes after both
    // folds, not between them.
    for (const ExtrapolationCase& c : cases) {
        EXPECT_DOUBLE_EQ(_domain->getExtrapolatedElevation(true, false, c.i, c.j), c.elevation)
            << c.i << "," << c.j;
        EXPECT_DOUBLE_EQ(_domain->getExtrapolatedErodibility(c.i, c.j), c.erodibility) << c.i << "," << c.j;
    }
}

TEST_F(ExtrapolationTest, ExtrapolatedValuesStayInTheBorderRange) {
    // The loop goes eight cells out on each side, past a full period of four cells for margins of
    // two.
    for (int32_t j = -8; j < 11; ++j) {
        for (int32_t i = -8; i < 11; ++i) {
            // Cells of the grid return their own value, so the range promised for extrapolated
            // values does not concern them.
            if (_domain->isInside(i, j)) continue;
            const double surface = _domain->getExtrapolatedElevation(true, true, i, j);
            EXPECT_GE(surface, 1.0);
            EXPECT_LE(surface, 9.0);
            const double altered = _domain->getExtrapolatedElevation(false, false, i, j);
            EXPECT_GE(altered, -99.0);
            EXPECT_LE(altered, -91.0);
            EXPECT_GE(_domain->getExtrapolatedErodibility(i, j), 0.0);
        }
    }
    // An inside value is never clamped.
    EXPECT_EQ(_domain->getExtrapolatedElevation(true, false, 1, 1, 2, 2), 4.0);
}

TEST_F(ExtrapolationTest, FoldingFollowsTheMarginGiven) {
    // Wider grid: tops 10, 12, 15, 5, 8, 20 along x, the same in every row; border range [5, 20].
    auto domain = make(6, 3, 10.0, 10.0);
    const double tops[] = {10, 12, 15, 5, 8, 20};
    for (int32_t j = 0; j < 3; ++j) {
        for (int32_t i = 0; i < 6; ++i) domain->at(i, j)->_zt = tops[i];
    }
    // No margins are set on this domain; the band of three cells comes from the last two arguments
    // of the call below. The row is inside the grid, so folding happens along x alone.
    domain->setSlopeAndFlowDirection(0.0, 90.0);
    struct Case {
        int32_t i;
        double expected;
    } cases[] = {
        {-1, 20.0 - 106.0 / 9.0},  // column 1, mirrored
        {-2, 20.0 - 115.0 / 9.0},  // column 2, mirrored
        {-3, 10.0},                // column 3 at the band's depth: the border value
        {-4, 115.0 / 9.0},         // column 2, not mirrored
        {-6, 10.0},                // column 0, mirrored
        {-7, 20.0 - 106.0 / 9.0},  // period 2w = 6
    };
    for (const Case& c : cases) {
        // At -1 the blend is 8/9 x 12 + 1/9 x 10 = 106/9. At -2 the border weighs (2/3)^2 = 4/9,
        // which gives (75 + 40) / 9 = 115/9. Mirroring about 10 subtracts each from 20.
        EXPECT_NEAR(domain->getExtrapolatedElevation(true, false, c.i, 1, 3, 3), c.expected, 1e-12) << c.i;
    }
}

TEST_F(ExtrapolationTest, TiltRemovesTheRegionalSlopeFromAlteredValues) {
    // Flow along +x with slope 0.01: term i x 10 x 0.01.
    EXPECT_DOUBLE_EQ(_domain->getExtrapolatedElevation(false, false, 2, 1, INT_MAX, INT_MAX, true),
                     -97.0 - 0.2);
    // Outside the grid the index is negative, so removing the slope adds 0.1. With INT_MAX the
    // margins set on the domain are used: -94.25 is the mirrored 5.75 less 100.
    EXPECT_DOUBLE_EQ(_domain->getExtrapolatedElevation(false, false, -1, 1, INT_MAX, INT_MAX, true),
                     -94.25 + 0.1);
    // Surface elevations ignore the tilt flag.
    EXPECT_DOUBLE_EQ(_domain->getExtrapolatedElevation(true, false, 2, 1, INT_MAX, INT_MAX, true), 3.0);
}

TEST_F(DomainTest, ExtrapolationWithoutBorderRangesWarnsThenFails) {
    const auto domain = make(3, 3);
    // An inside cell is answered from its own column before the border range is looked at.
    EXPECT_EQ(domain->getExtrapolatedElevation(true, false, 1, 1), 0.0);  // inside needs no range
    const std::string failure =
        test::failureOf([&] { domain->getExtrapolatedElevation(false, false, -1, 1, 1, 1); });
    // Outside the grid there is nothing to clamp to. The warning is logged before the failure is
    // raised, which is why it can still be read afterwards.
    EXPECT_EQ(failure.rfind(test::invariantPrefix("false", DOMAIN_SOURCE), 0), 0u) << failure;
    EXPECT_EQ(_sink.logged().at(0),
              (Logged{WARNING, "Domain border elevations not yet computed... Is there any valid domain?"}));
}

TEST_F(DomainTest, AlteredExtrapolationFallsBackOnTheSurfaceRange) {
    const auto domain = make(3, 3);
    for (int32_t k = 0; k < 9; ++k) {
        domain->at(k % 3, k / 3)->_zt = k;
        // With every altered value undefined, no altered range can be computed, although the
        // surface range exists.
        domain->at(k % 3, k / 3)->setAlteredElevation(UNDEFINED);
    }
    domain->setSlopeAndFlowDirection(0.0, 90.0);
    const double value = domain->getExtrapolatedElevation(false, false, -1, 1, 1, 1);
    // The value is held within the surface range of the border, 0 to 8, and the warning is still
    // given.
    EXPECT_LE(value, 8.0);
    EXPECT_GE(value, 0.0);
    EXPECT_TRUE(_sink.contains("Domain border elevations not yet computed"));
}

TEST_F(DomainTest, ExtrapolationNeedsTwoCellsPerAxis) {
    // One cell outside a grid of a single column, folding asks for column 1. That column does not
    // exist, and the bounds check on column access stops the call.
    const auto domain = make(1, 3);
    domain->setSlopeAndFlowDirection(0.0, 90.0);
    const std::string failure =
        test::failureOf([&] { domain->getExtrapolatedElevation(true, false, -1, 1, 2, 2); });
    EXPECT_EQ(failure.rfind("i < _nx failed at [", 0), 0u) << failure;
}

TEST_F(DomainTest, HighestDryNeighbour) {
    // 3 x 3 tops; the centre is wet.
    const auto domain = make(3, 3);
    for (int32_t k = 0; k < 9; ++k) domain->at(k % 3, k / 3)->_zt = k;
    domain->at(1, 1)->setWaterDepth(2.0);
    // Wet neighbours are skipped and the highest dry top wins; cell (2, 2) drops out as soon as it
    // carries water, which leaves 7.
    EXPECT_EQ(domain->getMaxNeighbourBankElevation(1, 1), 8.0);
    domain->at(2, 2)->setWaterDepth(0.5);
    EXPECT_EQ(domain->getMaxNeighbourBankElevation(1, 1), 7.0);
    // Corner (0, 0): neighbours (1, 0), (0, 1) and the wet centre.
    EXPECT_EQ(domain->getMaxNeighbourBankElevation(0, 0), 3.0);
    domain->at(1, 0)->setWaterDepth(0.1);
    domain->at(0, 1)->setWaterDepth(0.1);
    EXPECT_EQ(domain->getMaxNeighbourBankElevation(0, 0), 0.0);  // all wet: its own water surface
    // The fallback includes the cell's own water: 0 + 0.25.
    domain->at(0, 0)->setWaterDepth(0.25);
    EXPECT_EQ(domain->getMaxNeighbourBankElevation(0, 0), 0.25);
}

// ---------------------------------------------------------------------------------------------
// Simulation block

/// A domain whose columns all differ: deposits, water, erodibility levels, altered elevations.
class BlockTest : public DomainTest {
protected:
    std::unique_ptr<Domain> filled(int32_t nx, int32_t ny) {
        auto domain = make(nx, ny);
        for (int32_t j = 0; j < ny; ++j) {
            for (int32_t i = 0; i < nx; ++i) {
                DepositionSet* column = domain->at(i, j);
                const int32_t k = i + nx * j;
                // Profiles alternate between three levels and one, so records differ in length and
                // a wrong offset in one of them spoils the next.
                column->setErodibility(
                    k % 2 == 0 ? std::vector<double>{0.5, 1.5, 2.5} : std::vector<double>{3.0},
                    k % 2 == 0 ? 0.4 : UNDEFINED, -0.2);
                // The odd 0.005 m leaves part of the thickness below one 0.01 m step, which gives
                // columns a residual to store.
                column->deposit(0.013 * k + 0.005, Facies(static_cast<uint8_t>(1 + k % 12), 2),
                                static_cast<uint32_t>(3 * k), _mb);
                // 2.9 m is 290 steps, more than the uint8_t step count of one unit can hold, so
                // every third column gets several units. The later iteration keeps ages from going
                // backwards, which deposit would refuse.
                if (k % 3 == 0) column->deposit(2.9, overbank(), static_cast<uint32_t>(300 + 3 * k), _mb);
                column->setWaterDepth(0.1 * (k % 4));
                column->setAlteredElevation(-0.5 * k);
                column->setUpdated(k % 5 == 0);
            }
        }
        return domain;
    }

    static uint64_t recordSize(const DepositionSet& column) {
        // Each record has 78 fixed bytes, 8 for each erodibility level and 3 for each unit. The
        // block tests depend on this layout to find records and fields.
        return 78 + 8 * column.erodibilityProfile().size() + 3 * column.units().size();
    }

    static void expectSameColumns(const Domain& expected, const Domain& actual) {
        for (int32_t j = 0; j < expected.get_ny(); ++j) {
            for (int32_t i = 0; i < expected.get_nx(); ++i) {
                const DepositionSet& a = *expected.at(i, j);
                const DepositionSet& b = *actual.at(i, j);
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
                // Values are compared for exact equality, reals included, because the block is
                // expected to carry them bit for bit.
                EXPECT_EQ(a.getTopFacies().raw(), b.getTopFacies().raw());
                EXPECT_EQ(a.age(), b.age());
                EXPECT_EQ(a.getWaterDepth(), b.getWaterDepth());
                EXPECT_EQ(a.getResidual(), b.getResidual());
                EXPECT_EQ(a.levelSpacing(), b.levelSpacing());
                EXPECT_EQ(a.levelOrigin(), b.levelOrigin());
                EXPECT_EQ(a.erodibilityProfile(), b.erodibilityProfile());
                EXPECT_EQ(a.level(), b.level());
                EXPECT_EQ(a.getAlteredElevation(), b.getAlteredElevation());
                EXPECT_EQ(a.isUpdated(), b.isUpdated());
                EXPECT_EQ(a._zref, b._zref);
                EXPECT_EQ(a.getBottom(), b.getBottom());
                EXPECT_EQ(a.getTop(false), b.getTop(false));
                // Asserted, not just expected, because the loop below indexes both lists with the
                // size of the first.
                ASSERT_EQ(a.units().size(), b.units().size());
                for (size_t u = 0; u < a.units().size(); ++u) {
                    EXPECT_EQ(a.units()[u]._facies.raw(), b.units()[u]._facies.raw());
                    EXPECT_EQ(a.units()[u]._steps, b.units()[u]._steps);
                    EXPECT_EQ(a.units()[u]._age_delta, b.units()[u]._age_delta);
                }
            }
        }
    }

    // Returns the whole block as a string, which also serves as a fingerprint: two domains with
    // equal blocks hold the same stored state.
    static std::string block(Domain& domain) {
        std::ostringstream out(std::ios::binary);
        domain.write(out);
        EXPECT_TRUE(out.good());
        return out.str();
    }

    /// Every progress step, with the block bytes written or read when it came.
    std::vector<std::streamoff> _steps;
};

TEST_F(BlockTest, WriteThenReadGivesIdenticalColumns) {
    auto source = filled(4, 3);
    const std::string bytes = block(*source);
    uint64_t expectedSize = 0;
    for (int32_t j = 0; j < 3; ++j) {
        for (int32_t i = 0; i < 4; ++i) expectedSize += recordSize(*source->at(i, j));
    }
    EXPECT_EQ(bytes.size(), expectedSize);
    EXPECT_GT(source->at(3, 0)->units().size(), 1u);

    // The copy starts with blank columns, so whatever matches afterwards must have come from the
    // block.
    auto copy = make(4, 3);
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(copy->read(in));
    expectSameColumns(*source, *copy);
    // Writing the copy again gives the same bytes, which also covers stored fields that the
    // comparison above does not look at.
    EXPECT_EQ(block(*copy), bytes);
}

TEST_F(BlockTest, AnEmptyColumnWithOneLevelWrites86Bytes) {
    auto domain = make(1, 1);
    // 78 fixed bytes plus 8 for the one level.
    EXPECT_EQ(block(*domain).size(), 86u);
}

TEST_F(BlockTest, ReadingRefreshesBorderExtremaAndFlattening) {
    auto source = filled(3, 3);
    const std::string bytes = block(*source);
    // The source was made without a flattening surface. The surface is set now so that only the
    // copy has one.
    _flat = Topo(10, 20, 3, 3, 0, 0, 5.0);
    _flat.set_value_2d(2, 2, 7.0);
    auto copy = make(3, 3);
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(copy->read(in));
    // The source has no border extrema of its own yet, since nothing has computed them. The copy
    // got its extrema from reading.
    source->computeBorderMinima();
    EXPECT_EQ(copy->getBorderSurfaceMin(), source->getBorderSurfaceMin());
    // Altered elevations are -0.5 k, so the largest belongs to column 0.
    EXPECT_EQ(copy->getBorderAlteredMax(), 0.0);
    // The surface is 7 here against a minimum of 5, hence a shift of 2.
    EXPECT_EQ(copy->at(2, 2)->_zflat, 2.0);
    // The relative tops come from the file; the shift already in force is kept.
    EXPECT_EQ(copy->at(2, 2)->getTop(false), source->at(2, 2)->getTop(false));
}

TEST_F(BlockTest, ProgressStepsComeOncePerRow) {
    // nx = 10: after records 10, 20 and 30, as many steps as rows; an empty column's record is 86 bytes.
    auto domain = make(10, 3);
    std::ostringstream out(std::ios::binary);
    // Noting the stream position at each call shows that a row is complete in the stream before
    // its progress is reported.
    _tracer.setProgressCallback([&](int32_t step) {
        EXPECT_EQ(step, 1);
        _steps.push_back(out.tellp());
        return true;
    });
    domain->write(out);
    EXPECT_EQ(_steps, (std::vector<std::streamoff>{10 * 86, 20 * 86, 30 * 86}));

    _steps.clear();
    std::istringstream in(out.str(), std::ios::binary);
    auto copy = make(10, 3);
    ASSERT_TRUE(copy->read(in));
    // Reading reports one step per row too; only their number matters here, as the positions noted
    // belong to the finished output stream.
    EXPECT_EQ(_steps.size(), 3u);
}

TEST_F(BlockTest, ACancelledWriteFailsTheStream) {
    auto domain = filled(10, 3);
    std::ostringstream out(std::ios::binary);
    // Refuses to go on at the very first report, which comes after row 0.
    _tracer.setProgressCallback([](int32_t) { return false; });
    EXPECT_FALSE(domain->write(out).good());
    uint64_t row = 0;
    for (int32_t i = 0; i < 10; ++i) row += recordSize(*domain->at(i, 0));
    // What was written before the cancellation stays in the stream, so the failed state is the
    // caller's sign that the block is incomplete.
    EXPECT_EQ(out.str().size(), row);
}

TEST_F(BlockTest, ABadBlockIsRefusedAndLeavesTheColumnsAlone) {
    auto source = filled(4, 3);
    const std::string bytes = block(*source);
    auto smaller = filled(3, 3);
    const std::string shorter = block(*smaller);
    // The block has to end exactly where the stream ends: a shortage and a surplus are both
    // refused, even a single extra byte.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated by one byte", bytes.substr(0, bytes.size() - 1)},
        {"one record short", shorter},
        {"one byte too many", bytes + std::string(1, '\0')},
        {"twice the block", bytes + bytes},
        {"a crafted unit count",
         [&] {
             std::string crafted = bytes;
             // The count takes four bytes, lowest first, after 74 bytes and three levels. Setting
             // its lowest and highest bytes to 0x7f claims more than two billion units, far beyond
             // the bytes that follow.
             crafted[74 + 8 * 3] = '\x7f';  // first record: 3 levels; unit count high byte
             crafted[77 + 8 * 3] = '\x7f';
             return crafted;
         }()},
    };
    for (const Case& c : cases) {
        auto target = filled(4, 3);
        // This extra deposit makes the target differ from the source. Without it, columns
        // overwritten by a partial read would look unchanged.
        target->at(0, 0)->deposit(1.0, overbank(), 1000, _mb);
        const std::string before = block(*target);
        std::istringstream in(c.bytes, std::ios::binary);
        EXPECT_FALSE(target->read(in)) << c.name;
        // Reading is all or nothing, so even records that came intact ahead of the damage must not
        // have been applied.
        EXPECT_EQ(block(*target), before) << c.name;
    }
}

// A block several reader windows long comes back byte for byte, and damage near its end, past every
// window boundary, is refused before any column changes.
TEST_F(BlockTest, ABlockOfSeveralWindowsComesBackAndItsDamagedTailIsRefused) {
    auto source = filled(12, 10);
    for (int32_t k = 0; k < 120; ++k) {
        // More than 3000 levels of 8 bytes in each of 120 columns make about 2.9 million bytes.
        source->at(k % 12, k / 12)->setErodibility(std::vector<double>(3000 + k, 0.5 + k), 0.4, -0.2);
    }
    const std::string bytes = block(*source);
    // Guards the purpose of the test: if the reader's window grew past half the block, the data
    // would no longer cross several windows.
    ASSERT_GT(bytes.size(), 2 * BinaryReader::WINDOW_BYTES);
    auto copy = make(12, 10);
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(copy->read(in));
    expectSameColumns(*source, *copy);
    EXPECT_EQ(block(*copy), bytes);

    const DepositionSet& last = *source->at(11, 9);
    // Counted from the end of the block: the last record closes with 3 bytes per unit, preceded by
    // its four-byte unit count.
    const size_t lastCount = bytes.size() - 3 * last.units().size() - 4;
    std::string crafted = bytes;
    crafted[lastCount + 3] = '\x7f';  // the last record's unit count, high byte
    const std::string cases[] = {crafted, bytes.substr(0, bytes.size() - 1)};
    for (const std::string& damaged : cases) {
        // This target lacks the long erodibility profiles of the source, so a column replaced by
        // mistake would change its block.
        auto target = filled(12, 10);
        const std::string before = block(*target);
        std::istringstream damagedIn(damaged, std::ios::binary);
        EXPECT_FALSE(target->read(damagedIn));
        EXPECT_EQ(block(*target), before);
    }
}

TEST_F(BlockTest, AHostileRealInARecordIsRefusedByFieldAndValue) {
    // Offsets in the record of column (1, 2), which has one erodibility level: water depth 5,
    // residual 13, level spacing 21, level origin 29, the level 41, altered elevation 49, then the
    // base record: reference elevation 58, bottom 66, top 74.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double denormal = std::numeric_limits<double>::denorm_min();
    struct Case {
        size_t offset;
        double value;
        const char* text;
    } cases[] = {
        {5, nan, "water depth = nan"},
        {5, -1.0, "water depth = -1"},
        {13, inf, "residual thickness = inf"},
        {21, 0.0, "erodibility level spacing = 0"},
        {29, -1e308, "erodibility level origin = -1e+308"},
        {41, denormal, "erodibility = 5e-324 is too close to 0 (subnormal)"},
        {49, nan, "altered elevation = nan"},
        {49, -1e6, "altered elevation = -1000000 is out of"},
        {49, 1e30, "altered elevation = 1e+30"},
        {58, 4294967296.0, "reference elevation = 4294967296 is out of"},
        {66, -1e6, "bottom = -1000000 is out of"},
        {74, -inf, "top = -inf"},
        {74, -1.0, "above top -1"},
    };
    auto source = filled(4, 3);
    uint64_t start = 0;
    // Records are stored row by row with i running fastest, so nine of them precede column (1, 2)
    // = 1 + 4 x 2.
    for (int32_t k = 0; k < 9; ++k) start += recordSize(*source->at(k % 4, k / 4));
    // The offsets in the table hold for one level alone; each further level would move the later
    // fields by 8 bytes.
    ASSERT_EQ(source->at(1, 2)->erodibilityProfile().size(), 1u);
    const std::string bytes = block(*source);
    for (const Case& c : cases) {
        std::ostringstream value(std::ios::binary);
        // The value goes through the same writer as the block, so its byte order matches.
        BinaryWriter(value).writeF64(c.value);
        std::string hostile = bytes;
        hostile.replace(start + c.offset, 8, value.str());
        auto target = filled(4, 3);
        const std::string before = block(*target);
        // Cleared for each case, or a message from an earlier one could satisfy the checks below.
        _sink.clear();
        std::istringstream in(hostile, std::ios::binary);
        EXPECT_FALSE(target->read(in)) << c.text;
        EXPECT_EQ(block(*target), before) << c.text;
        // The message has to name the column as well as the field, so that a damaged file can be
        // traced to one record.
        EXPECT_TRUE(_sink.contains("Simulation block record of column (1, 2): ")) << c.text;
        EXPECT_TRUE(_sink.contains(c.text)) << c.text;
    }
}

TEST_F(BlockTest, ACancelledReadLeavesTheColumnsAlone) {
    auto source = filled(10, 3);
    const std::string bytes = block(*source);
    auto target = make(10, 3);
    const std::string before = block(*target);
    int32_t calls = 0;
    // Lets the first row pass and cancels at the second. The count then stays at 2 because no
    // further row is reported.
    _tracer.setProgressCallback([&](int32_t) { return ++calls < 2; });
    std::istringstream in(bytes, std::ios::binary);
    EXPECT_FALSE(target->read(in));
    EXPECT_EQ(calls, 2);
    // The callback has to go before the block is written again. Writing reports progress too, and
    // this callback would now cancel it at once.
    _tracer.setProgressCallback(nullptr);
    EXPECT_EQ(block(*target), before);
}

// ---------------------------------------------------------------------------------------------
// Passes over every column

TEST_F(DomainTest, PelagicRainFallsOnDryColumnsOnly) {
    auto domain = make(3, 1);
    // A tenth of a millimetre of water is enough to keep the rain off.
    domain->at(1, 0)->setWaterDepth(0.0001);
    domain->at(2, 0)->deposit(0.5, Facies(12, 1), 0, _mb);  // a draping top
    // 0.003 m is below one step, so it stays as a residual on top of the single 0.5 m unit.
    domain->at(2, 0)->deposit(0.003, Facies(12, 1), 0, _mb);
    domain->depositPelagic(50.0, 1.0, 10);  // 0.005 m: below one step
    EXPECT_DOUBLE_EQ(domain->at(0, 0)->getResidual(), 0.005);
    EXPECT_TRUE(domain->at(0, 0)->units().empty());
    EXPECT_EQ(domain->at(1, 0)->getResidual(), 0.0);
    // 0.003 + 0.005 = 0.008 is still short of 0.01, so no new unit appears.
    EXPECT_DOUBLE_EQ(domain->at(2, 0)->getResidual(), 0.008);
    EXPECT_EQ(domain->at(2, 0)->units().size(), 1u);

    domain->depositPelagic(1000.0, 1.0, 20);  // 0.1 m of draping in the fluvial system
    EXPECT_EQ(domain->at(0, 0)->getTopFacies().code(), 12);
    EXPECT_EQ(domain->at(0, 0)->getTopFacies().grain_class(), 1);
    // The residual joins the new rain: 0.005 + 0.1 = 0.105 gives ten whole steps, and the rest
    // remains residual.
    EXPECT_DOUBLE_EQ(domain->at(0, 0)->getTop(false), 0.1);
    EXPECT_TRUE(domain->at(1, 0)->units().empty());

    _parameters.setTurbidite();
    domain->depositPelagic(1000.0, 1.0, 30);
    // The same call lays code 13 once the system is turbidite, where the fluvial system gave code
    // 12.
    EXPECT_EQ(domain->at(0, 0)->getTopFacies().code(), 13);
}

TEST_F(DomainTest, PelagicRainNeedsAPositiveIntervalAndRate) {
    auto domain = make(2, 2);
    for (const auto& [dt, rate] : {std::pair{0.0, 1.0}, std::pair{-1.0, 1.0}, std::pair{50.0, 0.0}}) {
        // Init-captures give the lambda its own copies of the structured bindings, which C++17
        // does not let a lambda capture directly.
        const std::string failure =
            test::failureOf([&, dt = dt, rate = rate] { domain->depositPelagic(dt, rate, 1); });
        EXPECT_EQ(failure.rfind(test::invariantPrefix("dt > 0 && pel_drap_int > 0", DOMAIN_SOURCE), 0), 0u)
            << failure;
    }
}

TEST_F(DomainTest, UniformLayerCoversWetAndDryColumns) {
    auto domain = make(2, 2);
    // Unlike pelagic rain, the uniform layer ignores water, so this column must receive the same
    // thickness as the others.
    domain->at(1, 1)->setWaterDepth(3.0);
    domain->depositUniformLayer(0.25, overbank(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        const DepositionSet* column = domain->at(k % 2, k / 2);
        EXPECT_DOUBLE_EQ(column->getTop(false), 0.25);
        EXPECT_EQ(column->age(), 4u);
        EXPECT_EQ(column->getTopFacies().code(), 8);
    }
}

TEST_F(DomainTest, AFailingDepositStopsThePassAtItsColumn) {
    auto domain = make(3, 1);
    // A deposit may not be older than the column's last one; the pass uses iteration 5 and this
    // column is already at 10.
    domain->at(1, 0)->setAge(10);
    const std::string failure = test::failureOf([&] { domain->depositUniformLayer(0.5, overbank(), 5); });
    EXPECT_EQ(failure.rfind(test::invariantPrefix("a >= _age", COLUMN_SOURCE), 0), 0u) << failure;
    // The pass does not undo finished work: the column before the failing one keeps its layer, and
    // the one after it is never reached.
    EXPECT_DOUBLE_EQ(domain->at(0, 0)->getTop(false), 0.5);
    EXPECT_EQ(domain->at(2, 0)->getTop(false), 0.0);
}

/// Ten dry columns with tops 1 .. 10 and two wet ones lower down.
class DepressionTest : public DomainTest {
protected:
    void SetUp() override {
        DomainTest::SetUp();
        _domain = make(6, 2);
        // The last two columns are the lowest but carry a film of water, so they would take most
        // of the fill if wet columns were not left out.
        for (int32_t k = 0; k < 12; ++k) setTop(*_domain, k % 6, k / 6, TOPS[k], k >= 10 ? 0.0001 : 0.0);
    }
    /// What the dry column of initial top `top` received [m].
    double received(int32_t top) const {
        for (int32_t k = 0; k < 10; ++k) {
            if (TOPS[k] != top) continue;
            const DepositionSet* column = _domain->at(k % 6, k / 6);
            // The residual is included because a fill, or the rest of one, below 0.01 m does not
            // raise the top.
            return column->getTop(false) + column->getResidual() - top;
        }
        return -1.0;
    }
    static constexpr double TOPS[12] = {7, 3, 10, 1, 5, 2, 9, 4, 8, 6, 0, 0.5};
    std::unique_ptr<Domain> _domain;
};

TEST_F(DepressionTest, FillsTheDryColumnsBelowTheQuantileLevel) {
    // q = 0.35: k = 3, level 4; columns at 1, 2 and 3 receive (3, 2, 1) x (1 - exp(-0.05 dt)) x 0.06.
    const double dt = 100.0;
    _domain->fillDepressions(dt, 0.35, 0.05, 0.6, 7);
    // The factor approaches 1 as the interval grows; here 1 - exp(-5) is about 0.993, so a column
    // 1 m below the level receives about 0.0596 m.
    const double share = (1.0 - std::exp(-0.05 * dt)) * 0.6 * 0.1;
    const double expected[] = {3 * share, 2 * share, share, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t top = 1; top <= 10; ++top) EXPECT_NEAR(received(top), expected[top - 1], 1e-12) << top;
    EXPECT_EQ(_domain->at(4, 1)->getTop(false), 0.0);  // wet columns get nothing
    EXPECT_EQ(_domain->at(5, 1)->getResidual(), 0.0);
    // Column (3, 0) has top 1, the lowest dry one, and its new deposit carries code 11 and the
    // iteration given.
    EXPECT_EQ(_domain->at(3, 0)->getTopFacies().code(), 11);
    EXPECT_EQ(_domain->at(3, 0)->age(), 7u);
}

TEST_F(DepressionTest, AQuantileAboveOneTakesTheHighestDryColumn) {
    _domain->fillDepressions(100.0, 2.0, 0.05, 0.6, 7);
    const double share = (1.0 - std::exp(-5.0)) * 0.06;
    // The level is capped at the highest dry top, 10, so the column at the top itself receives
    // nothing and the one at 1 receives nine shares.
    for (int32_t top = 1; top <= 10; ++top) EXPECT_NEAR(received(top), (10 - top) * share, 1e-12) << top;
}

TEST_F(DepressionTest, NothingHappensWithoutQuantileOrInterval) {
    // A zero interval or a zero quantile turns the pass off quietly; neither is treated as an
    // error.
    _domain->fillDepressions(0.0, 0.35, 0.05, 0.6, 7);
    _domain->fillDepressions(100.0, 0.0, 0.05, 0.6, 7);
    for (int32_t k = 0; k < 12; ++k) EXPECT_TRUE(_domain->at(k % 6, k / 6)->units().empty());
}

TEST_F(DomainTest, TectonicsMovesColumnsWithoutChangingTheirThickness) {
    auto domain = make(2, 3);
    domain->depositUniformLayer(0.4, overbank(), 1);
    domain->at(1, 2)->setTectonicRate(-0.001);
    domain->at(0, 1)->setTectonicRate(0.002);
    // The shift is the rate times the number of iterations: -0.001 x 1000 = -1 and 0.002 x 1000 =
    // 2. Bottom and top move together, so the 0.4 m layer keeps its thickness.
    domain->applyTectonics(1000);
    EXPECT_DOUBLE_EQ(domain->at(1, 2)->getBottom(), -1.0);
    EXPECT_DOUBLE_EQ(domain->at(1, 2)->getTop(false), -0.6);
    EXPECT_DOUBLE_EQ(domain->at(0, 1)->getTop(false), 2.4);
    // A column without a rate stays where it is.
    EXPECT_DOUBLE_EQ(domain->at(0, 0)->getTop(false), 0.4);
}

TEST_F(DomainTest, ResidualsAreResetEverywhere) {
    auto domain = make(3, 2);
    // This amount, 0.005 m, is below one step, so it is held entirely as residual and gives the
    // reset something to clear.
    domain->depositPelagic(50.0, 1.0, 1);
    EXPECT_GT(domain->at(2, 1)->getResidual(), 0.0);
    domain->resetResidualThickness();
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(domain->at(k % 3, k / 3)->getResidual(), 0.0);
}

}  // namespace
}  // namespace ravol
