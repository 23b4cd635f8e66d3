#include "kernel/channel/CenterlineAdmission.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "ChannelDomainSupport.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol::test {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// A 6 x 4 domain of 10 m cells with margins of 2 cells in x and 1 in y, flowing east:
///
///    y = 80  . . . . . . . . . . . . . .     reach: 40 m (twice the larger margin) beyond
///                                            the margins, along and across the flow
///    y = 40    +------------------+
///              |  +----------+    |
///              |  |  domain  |    |  -->   margins: x from -20 to 70, y from -10 to 40
///              |  +----------+    |
///    y = -10   +------------------+
///    y = -50 . . . . . . . . . . . . . .
///         x = -60  x = 0   x = 50      x = 110
class CenterlineAdmissionTest : public ChannelDomainTest {
protected:
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain = makeDomain(6, 4);
        _domain->setMargins(2, 1);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
    }

    std::string refusal(double x, double y, double z = 0.0) const {
        // Five points 10 m wide span 30 m, less than twice the margins.
        return CenterlineAdmission(*_domain, 5, 10.0).positionRefusal(Point3D(x, y, z), 2);
    }

    std::unique_ptr<Domain> _domain;
};

TEST_F(CenterlineAdmissionTest, PointsWithinTheMarginsAndTheReachBeyondAreAdmitted) {
    for (const Point3D& p : {Point3D(0, 0, 0), Point3D(50, 30, 0), Point3D(-60, -50, 0), Point3D(110, 80, 0),
                             Point3D(-60, 80, 0), Point3D(25, 15, -1e5), Point3D(25, 15, 1e5)}) {
        EXPECT_EQ(refusal(p.get_abscissa(), p.get_ordinate(), p.get_z()), "") << p.to_string();
    }
}

TEST_F(CenterlineAdmissionTest, APointBeyondTheReachIsRefusedNamingItAndTheExtent) {
    const std::string extent =
        " in the domain's local frame lies outside the domain: x in [0, 50], y in [0, 30] m after the "
        "domain's origin and rotation, reached up to 40 m beyond its margins along and across the flow "
        "(twice the channel's margins)";
    struct Case {
        double x;
        double y;
        const char* at;
    };
    for (const Case& c :
         {Case{-60.001, 0, "(-60.001, 0)"}, Case{110.001, 0, "(110.001, 0)"},
          Case{0, -50.001, "(0, -50.001)"}, Case{0, 80.001, "(0, 80.001)"}, Case{1e7, 15, "(1e+07, 15)"},
          Case{500005, 15, "(500005, 15)"}, Case{25, 1e300, "(25, 1e+300)"}, Case{NaN, 15, "(nan, 15)"},
          Case{INFINITY, 15, "(inf, 15)"}}) {
        EXPECT_EQ(refusal(c.x, c.y), std::string("point 3 of 5 at ") + c.at + extent) << c.at;
    }
}

// The channel's ends lie on the margin lines, which a diagonal flow takes far beyond the corners of
// the grid's box: the corners of the flow rectangle that the domain draws around its margins are
// within reach, and a metre beyond the reach outside, whatever the direction.
TEST_F(CenterlineAdmissionTest, TheMarginsInTheFlowsFrameAreWithinReachInEveryDirection) {
    for (int direction = 0; direction < 360; direction += 5) {
        _domain->setSlopeAndFlowDirection(0.001, direction);
        const Point2D along(_domain->getFlowCos(), _domain->getFlowSin());
        const Point2D across(-along.get_ordinate(), along.get_abscissa());
        const std::array<Point2D, 4>& corners = _domain->getFlowRectangle();
        Point2D centre;
        for (const Point2D& corner : corners) centre = centre + corner * 0.25;
        for (const Point2D& corner : corners) {
            const Point2D out = corner - centre;
            // One step along and across the flow, each away from the centre.
            const Point2D step =
                along * (out.dot(along) < 0 ? -1.0 : 1.0) + across * (out.dot(across) < 0 ? -1.0 : 1.0);
            EXPECT_EQ(refusal(corner.get_abscissa(), corner.get_ordinate()), "") << direction;
            const Point2D inside = corner + step * 39.9;
            EXPECT_EQ(refusal(inside.get_abscissa(), inside.get_ordinate()), "") << direction;
            const Point2D beyond = corner + step * 41.0;
            EXPECT_NE(refusal(beyond.get_abscissa(), beyond.get_ordinate()), "") << direction;
        }
    }
}

// A bend goes beyond the margins as far as its chain lets it: the reach is the length of the line's
// points at the longest spacing the resampling leaves, when that is more than twice the margins.
TEST_F(CenterlineAdmissionTest, ALongChannelReachesItsLengthBeyondTheMargins) {
    struct Case {
        int count;
        double widest;
        double reach;
    };
    for (const Case& c : {Case{101, 30.0, 2250.0}, Case{3, 40.0, 60.0}, Case{601, 4000.0, 1.8e6},
                          Case{2, 1e3, 750.0}, Case{1000, 0.0, 40.0}, Case{1000, NaN, 40.0}}) {
        const CenterlineAdmission admission(*_domain, c.count, c.widest);
        const std::string label = std::to_string(c.count) + " x " + std::to_string(c.widest);
        for (const Point2D& inside : {Point2D(50 + 20 + c.reach, 15), Point2D(-20 - c.reach, 40 + c.reach),
                                      Point2D(25, -10 - c.reach)}) {
            EXPECT_EQ(admission.positionRefusal(Point3D(inside.get_abscissa(), inside.get_ordinate(), 0), 0),
                      "")
                << label << " " << inside.to_string();
        }
        const std::string beyond =
            admission.positionRefusal(Point3D(50 + 20 + c.reach * 1.001 + 0.01, 15, 0), 0);
        EXPECT_NE(beyond.find("reached up to " + NumberText::roundTrip(c.reach) + " m beyond"),
                  std::string::npos)
            << label << ": " << beyond;
    }
    EXPECT_NE(
        CenterlineAdmission(*_domain, 101, 30.0)
            .positionRefusal(Point3D(2400, 15, 0), 4)
            .find("point 5 of 101 at (2400, 15) in the domain's local frame lies outside the domain: x in "
                  "[0, 50], y in [0, 30] m after the domain's origin and rotation, reached up to 2250 m "
                  "beyond its margins along and across the flow (the length of a channel of 101 points "
                  "30 m wide, its points at most 0.75 widths apart)"),
        std::string::npos);
}

// Far points stay out, whatever the line: a point at 1e7 m, eastings or northings typed on a domain
// placed at 0, values that are not numbers.
TEST_F(CenterlineAdmissionTest, PointsNoChannelCanHoldAreRefused) {
    const CenterlineAdmission admission(*_domain, 2000, 500.0);
    for (const Point2D& far : {Point2D(1e7, 15), Point2D(25, -1e7), Point2D(500123.5, 4000123.5),
                               Point2D(4000123.5, 15), Point2D(NaN, 15), Point2D(25, INFINITY)}) {
        EXPECT_NE(admission.positionRefusal(Point3D(far.get_abscissa(), far.get_ordinate(), 0), 0), "")
            << far.to_string();
    }
}

TEST_F(CenterlineAdmissionTest, AnElevationBeyondAHundredKilometresIsRefused) {
    EXPECT_EQ(refusal(25, 15, 1.5e5), "z = 150000 is out of [-100000, 100000] at point 3 of 5");
    EXPECT_EQ(refusal(25, 15, NaN),
              "z = nan is not a finite number within [-100000, 100000] at point 3 of 5");
}

TEST_F(CenterlineAdmissionTest, WithoutMarginsTheReachIsTheChainAlone) {
    _domain->setMargins(INT_MAX, INT_MAX);
    EXPECT_EQ(refusal(80, 60), "");
    EXPECT_NE(refusal(80.001, 30), "");
    EXPECT_NE(refusal(50, 60.001), "");
    const CenterlineAdmission single(*_domain, 1, 10.0);
    EXPECT_EQ(single.positionRefusal(Point3D(50, 30, 0), 0), "");
    EXPECT_NE(single.positionRefusal(Point3D(50.001, 30, 0), 0), "");
    EXPECT_EQ(single.extentText(), "x in [0, 50], y in [0, 30] m after the domain's origin and rotation");
}

TEST(CenterlineAdmission, EachSavedColumnHoldsWhatAChannelCanCarry) {
    struct Case {
        const char* name;
        double inside;
        double outside;
        const char* bounds;
    };
    const Case cases[] = {{"BASE_STEP", -1e5, 1.1e5, "[-100000, 100000]"},
                          {"FLOW_WIDTH", 1e-3, 0.0, "[0.001, 100000]"},
                          {"FLOW_HMEAN", 1e5, -2.0, "[0.001, 100000]"},
                          {"FLOW_HMAX", 3.0, 1e300, "[0.001, 100000]"},
                          {"FLOW_SE_COEF", 1e29, 1e31, "[-1e+30, 1e+30]"},
                          {"FLOW_SE", -3.0, -1e6, "[-100000, 100000]"},
                          {"FLOW_U0", 1000.0, -0.1, "[0, 1000]"},
                          {"FLOW_U1", -1000.0, 1e300, "[-1000, 1000]"},
                          {"FLOW_CMEAN", 1.0, 1.5, "[0, 1]"},
                          {"FLOW_CF", 0.01, 1e300, "[0, 10]"},
                          {"FLOW_BEND1", 2.0, 2e3, "[0, 1000]"},
                          {"FLOW_BEND2", 0.01, -1e31, "[-1e+30, 1e+30]"},
                          {"FLOW_BEND3", -5e3, 1e31, "[-1e+30, 1e+30]"},
                          {"FLOW_BEND4", 20.0, 1e31, "[-1e+30, 1e+30]"}};
    ASSERT_EQ(std::size(cases) + CenterlineAdmission::POSITION_COLUMNS, CenterlineAdmission::STATE.size());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const size_t column = k + CenterlineAdmission::POSITION_COLUMNS;
        EXPECT_STREQ(CenterlineAdmission::STATE[column].name, c.name);
        EXPECT_EQ(CenterlineAdmission::stateRefusal(column, c.inside, 0, 9), "") << c.name;
        EXPECT_EQ(CenterlineAdmission::stateRefusal(column, NaN, 0, 9),
                  std::string(c.name) + " = nan at point 1 of 9 is not a finite number within " + c.bounds);
        const std::string refused = CenterlineAdmission::stateRefusal(column, c.outside, 3, 9);
        EXPECT_EQ(refused.find(std::string(c.name) + " = "), 0u) << refused;
        EXPECT_NE(refused.find(" at point 4 of 9 is out of " + std::string(c.bounds)), std::string::npos)
            << refused;
    }
}

}  // namespace
}  // namespace ravol::test
