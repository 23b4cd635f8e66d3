/*
 * Loads erodibility maps into small domains and checks what the columns end up with, along with
 * the messages that report repairs. A flat or layered GridReal is built with a known fill, some
 * nodes are overwritten, and loadEMap turns it into column profiles, filling undefined nodes,
 * clamping values and setting the domain's coefficient and mean. Two further tests derive
 * erodibility from column upper limits and from a channel centerline. The fixture makes the
 * domains and collects the log texts, so message counts cover one test at a time.
 */
#include "kernel/deposition/ErodibilityMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/FaciesCodes.h"

namespace ravol {
namespace {

using test::DEBUG;
using test::WARNING;

using namespace ravol::test::codes;

class ErodibilityMapsTest : public ::testing::Test {
protected:
    // Raised before any domain is made, because some tests look for DEBUG messages in the sink.
    void SetUp() override { _world.tracer.setVerbosity(5); }

    /// A 2-D map over the nodes of an nx x ny domain of 10 m cells.
    static GridReal flatMap(int32_t nx, int32_t ny, double fill) {
        return GridReal(10.0, 10.0, nx, ny, 0.0, 0.0, fill);
    }

    // Counts messages, not occurrences: a text that holds the part twice adds 1.
    int32_t count(const std::string& part) const {
        int32_t n = 0;
        for (const std::string& text : _world.sink.texts()) n += text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    test::DomainWorld _world;
};

TEST_F(ErodibilityMapsTest, FlatMapGivesOneLevelProfilesAndSetsTheStatistics) {
    auto domain = _world.make(2, 2);
    GridReal map = flatMap(2, 2, 1e-8);
    map.set_value_2d(1, 1, 5e-8);
    ASSERT_TRUE(domain->loadEMap(map));
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 2; ++i) {
            const DepositionSet* column = domain->at(i, j);
            ASSERT_EQ(column->erodibilityProfile().size(), 1u);
            // A map without levels leaves a single value per column, marked by an UNDEFINED
            // spacing and level 0.
            EXPECT_EQ(column->levelSpacing(), UNDEFINED);
            EXPECT_EQ(column->level(), 0);
            EXPECT_DOUBLE_EQ(column->erodibility(), i == 1 && j == 1 ? 5e-8 : 1e-8);
        }
    }
    // The coefficient is the largest value; the mean is taken over the nodes: (3 x 1e-8 + 5e-8) /
    // 4 = 2e-8.
    EXPECT_DOUBLE_EQ(domain->getErodibilityCoef(), 5e-8);
    EXPECT_DOUBLE_EQ(domain->getMeanErodibility(), 8e-8 / 4.0);
}

TEST_F(ErodibilityMapsTest, UndefinedNodeTakesTheFirstDefinedNeighbour) {
    // Map nodes around (1, 1), in the order tried:
    //   (0,0) (0,1) (0,2) (1,0) ... : p outer, q inner.
    auto domain = _world.make(3, 3);
    // The fill differs from the values set below, so the result tells which neighbour was used.
    // (0,0) is undefined and skipped, then (0,1) gives 3e-8; with p as the inner index (1,0) would
    // come second and give 5e-8.
    GridReal map = flatMap(3, 3, 9e-8);
    map.set_value_2d(1, 1, UNDEFINED);
    map.set_value_2d(0, 0, UNDEFINED);
    map.set_value_2d(0, 1, 3e-8);
    map.set_value_2d(0, 2, 4e-8);
    map.set_value_2d(1, 0, 5e-8);
    ASSERT_TRUE(domain->loadEMap(map));
    EXPECT_DOUBLE_EQ(domain->at(1, 1)->erodibility(), 3e-8);
    // Borrowing from a neighbour is silent, unlike the fall-back to the mean.
    EXPECT_EQ(count("undefined"), 0);
}

TEST_F(ErodibilityMapsTest, UndefinedColumnWithoutNeighboursTakesTheMapMeanOnce) {
    // Nodes 0 and 1 undefined at every level; column 0 sees no defined neighbour.
    auto domain = _world.make(5, 1);
    GridReal map;
    map.init_3d(10.0, 10.0, 2.0, 5, 1, 3, 0.0, 0.0, 0.0, 6e-8);
    for (int32_t k = 0; k < 3; ++k) {
        map.set_value(0, 0, k, UNDEFINED);
        // Node 0 comes before node 2 in the order tried for node 1, so the 6e-8 expected there
        // also shows that the mean filled into node 0 is not passed on.
        map.set_value(1, 0, k, UNDEFINED);
    }
    // One differing value keeps the mean, about 5.67e-8, apart from the 6e-8 that a neighbour
    // would give.
    map.set_value(4, 0, 2, 3e-8);
    ASSERT_TRUE(domain->loadEMap(map));
    // Of 15 nodes 6 are undefined, which leaves 9 in the mean: eight of 6e-8 and one of 3e-8.
    const double mean = (6e-8 * 8 + 3e-8) / 9.0;
    EXPECT_EQ(domain->at(0, 0)->erodibilityProfile(), std::vector<double>(3, mean));
    EXPECT_EQ(count("Erodibility map value at [0,0,0] is undefined and has been set to emap mean value"), 1);
    // Neither the upper levels of column 0 nor node 1 add a message.
    EXPECT_EQ(count("is undefined"), 1);
    // Node 1 finds node 2 among its neighbours.
    EXPECT_DOUBLE_EQ(domain->at(1, 0)->erodibilityProfile()[0], 6e-8);
}

TEST_F(ErodibilityMapsTest, ValuesAreClampedToTheAdmittedRange) {
    auto domain = _world.make(2, 1);
    // -1e-8 lies below the lower bound 0 and 5e-7 above the upper bound 2e-7; both are repaired
    // and the load still succeeds.
    GridReal map = flatMap(2, 1, -1e-8);
    map.set_value_2d(1, 0, 5e-7);
    ASSERT_TRUE(domain->loadEMap(map));
    EXPECT_EQ(domain->at(0, 0)->erodibility(), 0.0);
    EXPECT_DOUBLE_EQ(domain->at(1, 0)->erodibility(), 2e-7);
    // Taken after clamping, otherwise it would be 5e-7.
    EXPECT_DOUBLE_EQ(domain->getErodibilityCoef(), 2e-7);
    EXPECT_TRUE(_world.sink.logged(
        DEBUG, "Erodibility map value  at [0,0,0] is < to minimal value and has been set to 0"));
    EXPECT_TRUE(_world.sink.contains(
        "Erodibility map value  at [1,0,0] is > to maximal value and has been set to 2e-07"));
}

TEST_F(ErodibilityMapsTest, RepairMessagesStopAfterTen) {
    auto domain = _world.make(12, 1);
    // 12 bad nodes give 10 messages and one "..." in place of the last two.
    ASSERT_TRUE(domain->loadEMap(flatMap(12, 1, -1.0)));
    EXPECT_EQ(count("is < to minimal value"), 10);
    EXPECT_EQ(_world.sink.countLogged(DEBUG, "..."), 1);
}

TEST_F(ErodibilityMapsTest, UncoveredNodesWarnTenTimesThenOnce) {
    auto domain = _world.make(14, 1);
    // Nodes 2 to 13 lie off the map: of these 12, 10 are named and then one "..." follows.
    ASSERT_TRUE(domain->loadEMap(flatMap(2, 1, 1e-8)));
    EXPECT_TRUE(_world.sink.logged(WARNING, "Domain not fully covered by Imported Emap at : 2 0"));
    EXPECT_EQ(count("Domain not fully covered"), 10);
    EXPECT_EQ(_world.sink.countLogged(WARNING, "..."), 1);
    // Node 2 borrows from its covered neighbour, the others take the map mean.
    EXPECT_DOUBLE_EQ(domain->at(2, 0)->erodibility(), 1e-8);
    // The mean of the two covered nodes is 1e-8 too, so both ways of filling lead to the same
    // number.
    EXPECT_DOUBLE_EQ(domain->at(13, 0)->erodibility(), 1e-8);
}

TEST_F(ErodibilityMapsTest, LevelsOfAThreeDimensionalMapStartHalfALevelBelowItsLocation) {
    auto domain = _world.make(1, 1, 10.0, 10.0, 100.0);
    domain->at(0, 0)->_zt = 3.5;
    GridReal map;
    map.init_3d(10.0, 10.0, 2.0, 1, 1, 4, 0.0, 0.0, 0.0, 1e-8);
    // Relative to the domain's reference of 100 m the map lies at 101 - 100 = 1; less half a 2 m
    // level, the origin is 0. With the top at 3.5 the level is 3.5 / 2 = 1.75, cut to 1.
    map.set_location(0.0, 0.0, 101.0);
    ASSERT_TRUE(domain->loadEMap(map));
    const DepositionSet* column = domain->at(0, 0);
    EXPECT_DOUBLE_EQ(column->levelOrigin(), 0.0);
    EXPECT_DOUBLE_EQ(column->levelSpacing(), 2.0);
    EXPECT_EQ(column->level(), 1);
}

TEST_F(ErodibilityMapsTest, UpperLimitRoomRunsFromLowToHighBound) {
    struct Case {
        double coefficient;
        bool withLimits;
        double least;
        double most;
    };
    // The bounds are 0.5 and 1.5 times the coefficient, the upper one capped at 2e-7: for a
    // coefficient of 2e-7 it would be 3e-7. Without limits the columns get the low bound.
    const Case cases[] = {
        {4e-8, false, 2e-8, 2e-8},
        {4e-8, true, 2e-8, 6e-8},
        {2e-7, true, 1e-7, 2e-7},
    };
    for (const Case& c : cases) {
        auto domain = _world.make(3, 1);
        if (c.withLimits) {
            // Limits of 0, 2 and 4 put the middle column halfway, so it gets the average of the
            // bounds after the cap: 1.5e-7 in the last case.
            for (int32_t i = 0; i < 3; ++i) domain->at(i, 0)->setUpperLimit(2.0 * i);
        }
        domain->computeBorderMinima();
        domain->computeBorderMaxima();
        domain->setErodibilityFromUpperLimit(c.coefficient);
        EXPECT_DOUBLE_EQ(domain->at(0, 0)->erodibility(), c.least);
        EXPECT_DOUBLE_EQ(domain->at(2, 0)->erodibility(), c.most);
        EXPECT_DOUBLE_EQ(domain->at(1, 0)->erodibility(), c.withLimits ? (c.least + c.most) / 2 : c.least);
    }
}

TEST_F(ErodibilityMapsTest, CenterlineMapRaisesARidgeAlongTheChannel) {
    auto domain = _world.make(10, 5);
    // Points 20 m apart along y = 20 m on a channel 10 m wide (the hydraulic set-up resamples
    // the channel, so the points are moved in afterwards).
    const auto channelOf = [&](int points) {
        std::vector<Point3D> positions;
        for (int k = 0; k < points; ++k) positions.emplace_back(20.0 * k, 20.0, 0.0);
        Channel wide(&_world.calc, {Point3D(0, 0, 0), Point3D(20, 0, 0), Point3D(40, 0, 0)});
        wide.setHydraulicParameters(3.0, 10.0, 120.0, 0.001, 1.0);
        // The copy takes over the width from the hydraulic set-up but not the points of `wide`;
        // the check further down that the first point is followed by the last relies on this.
        auto channel = std::make_unique<Channel>(&_world.calc, wide, false);
        Channel plain(&_world.calc, positions);
        channel->appendChannel(&plain);
        return channel;
    };
    GridReal map;
    // A fourth argument of 0 or a fifth of -1 is refused.
    EXPECT_FALSE(domain->fillErodibilityFromCenterline(map, *channelOf(3), 4e-8, 0.0, 1.0));
    EXPECT_FALSE(domain->fillErodibilityFromCenterline(map, *channelOf(3), 4e-8, 1.0, -1.0));

    const auto two = channelOf(2);
    ASSERT_EQ(two->width(), 10.0);
    ASSERT_EQ(two->first()->next(), two->last());
    // The last segment is left out of the ridge, so two points draw nothing: the call succeeds and
    // a node on the line keeps the low value, 0.5 x 4e-8.
    ASSERT_TRUE(domain->fillErodibilityFromCenterline(map, *two, 4e-8, 1.0, 1.0));
    double v = 0.0;
    ASSERT_TRUE(map.get_value_2d(1, 2, v));
    EXPECT_DOUBLE_EQ(v, 2e-8);

    // Points at x = 0, 20, 40 and 60 m leave two drawn segments; node (3, 2) at x = 30, y = 20
    // lies on the second and gets the high value, 1.5 x 4e-8.
    ASSERT_TRUE(domain->fillErodibilityFromCenterline(map, *channelOf(4), 4e-8, 1.0, 1.0));
    ASSERT_TRUE(map.get_value_2d(3, 2, v));
    EXPECT_DOUBLE_EQ(v, 6e-8);
    // One cell (10 m, one channel width) aside: lo + (hi - lo) e^-1.
    ASSERT_TRUE(map.get_value_2d(3, 3, v));
    EXPECT_NEAR(v, 2e-8 + 4e-8 * std::exp(-1.0), 1e-20);
    // Three widths past the last drawn segment (it ends at x = 40 m); nothing beyond.
    ASSERT_TRUE(map.get_value_2d(7, 2, v));
    // The decay goes with the square of the distance in widths, so 3 widths give e^-9.
    EXPECT_NEAR(v, 2e-8 + 4e-8 * std::exp(-9.0), 1e-20);
    // At 4 widths e^-16 would still add about 4.5e-15, far more than the comparison admits, so the
    // ridge is really cut off there.
    ASSERT_TRUE(map.get_value_2d(8, 2, v));
    EXPECT_DOUBLE_EQ(v, 2e-8);
}

}  // namespace
}  // namespace ravol
