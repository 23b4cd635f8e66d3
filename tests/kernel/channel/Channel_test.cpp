/*
 * Exercises a channel as a linked list of points: building it from positions, indexing, cutting,
 * joining, copying and unlinking stretches, then its list of wells and its running extent. A
 * typical test builds a channel along x, changes its links, compares the x coordinates with a
 * literal list and lets expectConsistent check the structure. Refused input is checked through the
 * text of the failed condition. Points pass between channels by address, so much depends on which
 * channel holds a point afterwards.
 */
#include "kernel/channel/Channel.h"

#include <gtest/gtest.h>

#include <memory>

#include "kernel/wells/Well.h"

#include "ChannelTestSupport.h"

namespace ravol {
namespace {

using test::CHANNEL_SOURCE;
using test::expectInvariant;

class ChannelListTest : public test::ChannelTest {};

TEST_F(ChannelListTest, TwoPositionsGiveTwoPointsWithDefaultFlows) {
    Channel channel(&_calc, positions({{0, 0}, {10, 5}}));
    EXPECT_EQ(channel.pointCount(), 2);
    expectConsistent(channel);
    EXPECT_EQ(channel.first()->flow().width(), 0.0);
    EXPECT_EQ(channel.last()->getFlowHmean(), 0.0);
    EXPECT_TRUE(channel.last()->flow().grains().empty());
    EXPECT_EQ(channel.last()->y(), 5.0);
    EXPECT_EQ(channel.meanVelocity(), 0.0);
    // Building a channel does not measure it. The range starts inverted, lowest 1e30 and highest
    // -1e30, so that the first elevation met replaces both ends.
    EXPECT_EQ(channel.minElevation(), 1e30);
    EXPECT_EQ(channel.maxElevation(), -1e30);
}

TEST_F(ChannelListTest, OnePositionIsRefused) {
    expectInvariant([&] { Channel channel(&_calc, positions({{0, 0}})); }, "v.size() > 1", CHANNEL_SOURCE);
}

TEST_F(ChannelListTest, PointIndexCountsFromEitherEnd) {
    Channel channel(&_calc, straight(4, 10));
    struct Case {
        int32_t idx;
        double x;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 30}, Case{-1, 30}, Case{-4, 0}, Case{-2, 20}}) {
        EXPECT_EQ(channel.point(c.idx)->x(), c.x) << c.idx;
    }
    expectInvariant([&] { channel.point(4); }, "idx < nb_cp", CHANNEL_SOURCE);
    expectInvariant([&] { channel.point(-5); }, "-idx <= nb_cp", CHANNEL_SOURCE);
    // The negation of INT32_MIN does not fit in int32_t, so this index has to be refused without
    // relying on a 32-bit -idx.
    expectInvariant([&] { channel.point(INT32_MIN); }, "-idx <= nb_cp", CHANNEL_SOURCE);
}

TEST_F(ChannelListTest, CountPointsFollowsTheFlowOnly) {
    Channel channel(&_calc, straight(5, 10));
    ChannelPoint* a = channel.point(1);
    // Both ends are counted, so a point to itself gives 1 and index 1 to index 4 gives 4. The walk
    // goes downstream only: a target upstream is not met and gives 0.
    EXPECT_EQ(channel.countPoints(a, a), 1);
    EXPECT_EQ(channel.countPoints(a, channel.last()), 4);
    EXPECT_EQ(channel.countPoints(a, channel.first()), 0);
    EXPECT_EQ(channel.nextPoint(a), channel.point(2));
    EXPECT_EQ(channel.previousPoint(channel.first()), nullptr);
}

TEST_F(ChannelListTest, SplitAtTheFirstPointReturnsTheSameChannel) {
    Channel channel(&_calc, straight(5, 10));
    // Nothing lies before the first point, so no second channel is made. A caller that deletes the
    // result must first compare it with the original.
    EXPECT_EQ(channel.split(channel.first()), &channel);
    EXPECT_EQ(channel.pointCount(), 5);
    expectConsistent(channel);
}

TEST_F(ChannelListTest, SplitCutsBeforeThePoint) {
    struct Case {
        int32_t at;
        int upstream;
        int downstream;
    };
    for (const Case& c : {Case{4, 4, 1}, Case{2, 2, 3}, Case{1, 1, 4}}) {
        Channel channel(&_calc, straight(5, 10));
        ChannelPoint* cut = channel.point(c.at);
        // The downstream part is a new channel that the caller must delete. Cutting at index 2 of
        // 5 leaves points 0 and 1 upstream, ending at x = 10, and hands the cut point itself over
        // as the first of the rest.
        std::unique_ptr<Channel> rest(channel.split(cut));
        EXPECT_EQ(channel.pointCount(), c.upstream);
        EXPECT_EQ(rest->pointCount(), c.downstream);
        EXPECT_EQ(rest->first(), cut);
        EXPECT_EQ(channel.last()->x(), 10.0 * (c.at - 1));
        expectConsistent(channel);
        expectConsistent(*rest);
    }
}

TEST_F(ChannelListTest, SplitRefusesAForeignPoint) {
    Channel channel(&_calc, straight(3, 10));
    Channel other(&_calc, straight(3, 10));
    expectInvariant([&] { channel.split(other.point(1)); }, "idx != 0", CHANNEL_SOURCE);
}

TEST_F(ChannelListTest, AppendChannelTakesEveryPoint) {
    Channel channel(&_calc, straight(3, 10));
    auto other = std::make_unique<Channel>(&_calc, positions({{30, 0}, {40, 0}}));
    channel.appendChannel(other.get());
    EXPECT_EQ(channel.pointCount(), 5);
    EXPECT_EQ(other->pointCount(), 0);
    EXPECT_EQ(other->first(), nullptr);
    EXPECT_EQ(other->last(), nullptr);
    other.reset();  // deletes none of the moved points
    EXPECT_EQ(xs(channel), (std::vector<double>{0, 10, 20, 30, 40}));
    expectConsistent(channel);
    // A null source and the channel itself both leave the list as it is. Linking a list to its own
    // head would close it into a ring.
    channel.appendChannel(nullptr);
    channel.appendChannel(&channel);
    EXPECT_EQ(channel.pointCount(), 5);
}

/// A chain of new points along x, owned by whoever takes it.
ChannelPoint* chain(MeanderCalculator& calc, const std::vector<double>& x) {
    ChannelPoint* start = nullptr;
    ChannelPoint* previous = nullptr;
    for (double v : x) {
        // The loop sets no forward link, so walking from start relies on the constructor to hook
        // the new point behind previous. An empty x gives a null start.
        previous = new ChannelPoint(&calc, {}, 0.0, Point3D(v, 0.0, 0.0), previous, nullptr);
        if (start == nullptr) start = previous;
    }
    return start;
}

TEST_F(ChannelListTest, AppendAndPrependChains) {
    Channel channel(&_calc, straight(3, 10));
    channel.appendPoints(chain(_calc, {30, 40}));
    channel.prependPoints(chain(_calc, {-20, -10}));
    EXPECT_EQ(xs(channel), (std::vector<double>{-20, -10, 0, 10, 20, 30, 40}));
    EXPECT_EQ(channel.pointCount(), 7);
    expectConsistent(channel);
}

TEST_F(ChannelListTest, EmptyChannelTakesAChainEitherWay) {
    Channel source(&_calc, straight(3, 10));
    // Fewer than two positions are refused, so a copy without points serves to get an empty
    // channel. The chain then has to supply both the first and the last point.
    Channel appended(&_calc, source, false);
    appended.appendPoints(chain(_calc, {1, 2, 3}));
    Channel prepended(&_calc, source, false);
    prepended.prependPoints(chain(_calc, {4, 5}));
    EXPECT_EQ(xs(appended), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xs(prepended), (std::vector<double>{4, 5}));
    expectConsistent(appended);
    expectConsistent(prepended);
}

TEST_F(ChannelListTest, CopiesKeepTheMembersAndRestartTheExtent) {
    Channel source(&_calc, straight(5, 50));
    source.setHydraulicParameters(3.0, 100.0, 1000.0, 0.001, 1.0);
    source.setBirth(7);
    source.shiftElevation(2.0);
    Channel deep(&_calc, source, true);
    EXPECT_EQ(xs(deep), xs(source));
    EXPECT_NE(deep.first(), source.first());
    EXPECT_EQ(deep.first()->flow().width(), 100.0);
    EXPECT_EQ(deep.halfWidth(), 50.0);
    EXPECT_EQ(deep.birth(), 7);
    EXPECT_EQ(deep.section(), source.section());
    // The extent is not carried over but starts inverted again, so a copy has to be measured
    // before its bounds are used.
    EXPECT_EQ(deep.boundingBoxMin(), Point2D(1e30, 1e30));
    EXPECT_EQ(deep.boundingBoxMax(), Point2D(-1e30, -1e30));
    EXPECT_EQ(deep.minElevation(), 1e30);
    expectConsistent(deep);
    Channel shallow(&_calc, source, false);
    EXPECT_EQ(shallow.pointCount(), 0);
    EXPECT_EQ(shallow.first(), nullptr);
    Channel adopted(&_calc, source, chain(_calc, {0, 1, 2, 3}));
    EXPECT_EQ(adopted.pointCount(), 4);
    EXPECT_EQ(adopted.halfWidth(), 50.0);
    expectConsistent(adopted);
}

TEST_F(ChannelListTest, ReplacePointsCopiesTheChain) {
    Channel channel(&_calc, straight(3, 10));
    Channel ghost(&_calc, straight(4, 5));
    channel.replacePoints(ghost.first());
    EXPECT_EQ(xs(channel), (std::vector<double>{0, 5, 10, 15}));
    // The ghost still holds its own points and deletes them at the end of the test, so sharing
    // them would free them twice.
    EXPECT_NE(channel.first(), ghost.first());
    expectConsistent(channel);
}

TEST_F(ChannelListTest, TakePointsNeedsAnEmptyChannel) {
    Channel channel(&_calc, straight(3, 10));
    expectInvariant([&] { channel.takePoints(channel.first(), true); }, "_first == NULL", CHANNEL_SOURCE);
    expectInvariant([&] { Channel c(&_calc, channel, static_cast<ChannelPoint*>(nullptr)); }, "cp != NULL",
                    CHANNEL_SOURCE);
}

TEST_F(ChannelListTest, RemoveLoopUnlinksTheStretch) {
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<double> left;
    };
    // Both ends of the stretch go as well: 1 to 2 drops x = 10 and 20. The cases cover the middle,
    // either end, a single point and the whole list.
    const Case cases[] = {
        {1, 2, {0, 30, 40}}, {0, 1, {20, 30, 40}}, {3, 4, {0, 10, 20}}, {2, 2, {0, 10, 30, 40}}, {0, 4, {}},
    };
    for (const Case& c : cases) {
        Channel channel(&_calc, straight(5, 10));
        channel.removeLoop(channel.point(c.from), channel.point(c.to));
        EXPECT_EQ(xs(channel), c.left) << c.from << "-" << c.to;
        expectConsistent(channel);
        if (channel.first() != nullptr) {
            EXPECT_EQ(channel.first()->prev(), nullptr);
        }
    }
}

TEST_F(ChannelListTest, RemoveLoopRefusesAStretchNotInTheChannel) {
    Channel channel(&_calc, straight(5, 10));
    ChannelPoint* from = channel.point(3);
    ChannelPoint* to = channel.point(1);
    // Index 3 lies downstream of index 1, so countPoints gives 0. The refusal comes before
    // anything is unlinked, as the count of 5 shows.
    expectInvariant([&] { channel.removeLoop(from, to); },
                    "countPoints(from, to) > 0 && countPoints(_first, from) > 0", CHANNEL_SOURCE);
    EXPECT_EQ(channel.pointCount(), 5);
}

TEST_F(ChannelListTest, WellsListKeepsChildrenAndDetachesOneEntry) {
    Channel channel(&_calc, straight(3, 10));
    Well main(&_parameters, &_tracer, nullptr);
    Well other(&_parameters, &_tracer, nullptr);
    main.addChild(std::make_unique<Well>(&_parameters, &_tracer, &main));
    main.addChild(std::make_unique<Well>(&_parameters, &_tracer, &main));
    channel.attachWell(&main);
    channel.attachWell(&other);
    channel.attachWell(&main);
    // Attaching adds the well followed by its children and does not look for duplicates, so main,
    // other, main gives 3 + 1 + 3 = 7 entries.
    const std::vector<Well*> attached{&main, main.children()[0].get(), main.children()[1].get(), &other,
                                      &main, main.children()[0].get(), main.children()[1].get()};
    EXPECT_EQ(channel.wells(), attached);
    // Detaching drops the first matching entry alone and leaves the children. The second call
    // drops the other main entry, the third finds none, and 7 - 2 = 5 remain.
    channel.detachWell(&main);
    EXPECT_EQ(channel.wells(), std::vector<Well*>(attached.begin() + 1, attached.end()));
    channel.detachWell(&main);
    channel.detachWell(&main);
    EXPECT_EQ(channel.wells().size(), 5u);
    Channel copy(&_calc, channel, true);
    EXPECT_EQ(copy.wells(), channel.wells());
}

TEST_F(ChannelListTest, ExtentOnlyWidens) {
    Channel channel(&_calc, positions({{0, 0}, {10, 5}, {20, -5}}));
    channel.first()->set_z(4.0);
    channel.last()->set_z(-1.0);
    channel.updateBoundingBox();
    channel.updateElevationRange();
    channel.first()->setPosition(Point2D(5, 1));
    channel.first()->set_z(1.0);
    channel.updateBoundingBox();
    channel.updateElevationRange();
    EXPECT_EQ(channel.boundingBoxMin(), Point2D(0, -5));
    EXPECT_EQ(channel.boundingBoxMax(), Point2D(20, 5));
    EXPECT_EQ(channel.maxElevation(), 4.0);
    EXPECT_EQ(channel.minElevation(), -1.0);
    // The shift moves the recorded range along with the points and returns the new lowest value,
    // -1 + 0.5. The highest becomes 4.5 although the first point is now at 1.5, while the mean
    // comes from the points themselves.
    EXPECT_EQ(channel.shiftElevation(0.5), -0.5);
    EXPECT_EQ(channel.maxElevation(), 4.5);
    EXPECT_EQ(channel.first()->z(), 1.5);
    EXPECT_DOUBLE_EQ(channel.meanElevation(), (1.5 + 0.5 - 0.5) / 3.0);
}

TEST_F(ChannelListTest, YRangeAndBaseLevelGaps) {
    Channel channel(&_calc, straight(5, 50));
    channel.setHydraulicParameters(3.0, 100.0, 1000.0, 0.001, 1.0);
    channel.point(1)->setPosition(Point2D(50, 12));
    channel.point(2)->set_z(-3.0);
    double low = 0;
    double high = 0;
    channel.yRange(low, high);
    EXPECT_EQ(low, -50.0);
    EXPECT_EQ(high, 62.0);
    // The entry put in beforehand must vanish: 5 results for 5 points, not 6. A gap has no sign:
    // elevation -3 against level -1 gives 2.
    std::vector<BaseLevelGap> gaps{{9, 9, nullptr}};
    channel.baseLevelGaps(-1.0, gaps);
    ASSERT_EQ(gaps.size(), 5u);
    EXPECT_EQ(gaps[2].z, -3.0);
    EXPECT_EQ(gaps[2].gap, 2.0);
    EXPECT_EQ(gaps[2].point, channel.point(2));
    EXPECT_EQ(gaps[0].gap, 1.0);
}

}  // namespace
}  // namespace ravol
