/*
 * Checks one overbank flood step by step and as a whole. A flood first builds a map over domain,
 * margins and channel rows, then seeds the channel cells with the flood's values, orders the map
 * cells by distance to the channel, and spreads thickness and grain outwards into the domain's
 * columns. Tests call these steps singly, in that order, or all together through run(). The map
 * lives in buffers that outlast a flood, so the tests also check that neither an earlier flood nor
 * the number of threads alters the result.
 */
#include "kernel/channel/OverbankFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/wells/WellTestSupport.h"
#include "support/PoolSize.h"

namespace ravol {
namespace {

using test::expectInvariant;

const std::string OVERBANK_FLOW_SOURCE = "src/kernel/channel/OverbankFlow.cpp";

/// A domain of 20 x 10 cells of 10 m with margins of 2 cells, floodplain at 1 m, and a straight
/// channel 20 m wide at elevation 2 m along y = 45 (domain rows 4 and 5 are channel cells).
///
///   row 9  . . . . . . . . . .
///   row 5  = = = = = = = = = =   channel
///   row 4  = = = = = = = = = =   channel
///   row 3  . . . . . . . . . .   first cells fed
///   row 0  . . . . . . . . . .
class OverbankFlowTest : public test::ChannelDomainTest {
protected:
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain->setMargins(2, 2);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
        setTops(*_domain, 1.0);
    }

    // Events made here share _buffers and _domain, so a second flood in a test meets the map and
    // the columns that the first one left. The 7 comes back as the age of the units laid.
    OverbankFlow flood(const Channel& channel) {
        return OverbankFlow(*_domain, channel, _parameters, _tracer, _mb, _gauss, 7, _buffers);
    }

    size_t unitCount(int32_t i, int32_t j) const { return _domain->at(i, j)->units().size(); }

    /// What floods leave, bit for bit: map values, column units, tops and residuals, budget books,
    /// and a well's trace; `units` counts the column units.
    struct FloodTrail {
        // Doubles are kept as their 64-bit patterns, so that comparing two trails tells 0.0 from
        // -0.0 and finds equal NaN patterns equal, which comparing the doubles would not.
        std::vector<uint64_t> bits;
        std::vector<std::string> trace;
        size_t units = 0;
    };

    /// Two floods on a 60 x 40 domain of uneven floodplain with the kernel's pool at `threads`
    /// threads; a well stands in column (30, 14), which they reach. The channel winds across the
    /// domain, 60 m either side of y = 200 m, and falls downstream:
    ///
    ///   row 39  . . . . . . . . . . . .
    ///           . . ~ ~ . . . . ~ ~ . .
    ///           ~ ~ . . ~ . . ~ . . ~ ~
    ///           . . . . . ~ ~ . . . . .
    ///   row 0   . . . . . . . . . . . .
    FloodTrail twoFloods(unsigned threads) {
        // Domain, channel, well, budget, generators and buffers are all made inside the call, so
        // that two calls start from the same state and can differ by the thread count only.
        return test::withPoolOf(threads, [&] {
            auto domain = makeDomain(60, 40);
            domain->setMargins(2, 2);
            domain->setSlopeAndFlowDirection(0.001, 90.0);
            for (int32_t j = 0; j < 40; ++j) {
                // The remainder runs from 0 to 10, which puts the tops between 1.0 and 1.13 m:
                // cell (2, 1) gives 17 % 11 = 6 and a top of 1.078 m.
                for (int32_t i = 0; i < 60; ++i) setTop(*domain, i, j, 1.0 + 0.013 * ((7 * i + 3 * j) % 11));
            }
            std::vector<Point3D> positions;
            for (int k = 0; k < 70; ++k) {
                const double x = -20.0 + 10.0 * k;
                // The 70 points run from x = -20 to 670 and fall from 2.42 to 1.73 m, so that the
                // channel stays above the highest floodplain top of 1.13 m along its whole length.
                positions.emplace_back(x, 200.0 + 60.0 * std::sin(x / 80.0), 2.4 - 0.001 * x);
            }
            Channel channel(&_calc, positions);
            channel.setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
            channel.computeInitialFlow();
            test::WellWorld world;
            auto well = world.well({{test::codes::OB, 0.4}, {test::codes::PB, 2.0}}, 0.8);
            domain->at(30, 14)->attachWell(well.get());
            MassBalance mb(false);
            SeedGenerator seed;  // the same draws on every pool
            GaussianDistributionGenerator gauss{seed, 0.0, 1.0};
            FloodBuffers buffers;
            OverbankFlow(*domain, channel, _parameters, _tracer, mb, gauss, 7, buffers)
                .run(919.0, 180.0, 0.375, 0.1, false);
            // Thinner and randomised: residuals of the first flood meet the second.
            OverbankFlow(*domain, channel, _parameters, _tracer, mb, gauss, 9, buffers)
                .run(300.0, 90.0, 0.25, 0.1, true);
            FloodTrail trail;
            // Both floods used the same buffers, so this is the map as the second flood left it;
            // the first shows through the columns and the budget, which add up over both.
            appendMap(*buffers.map, trail);
            appendColumns(*domain, trail);
            for (const double v : mb.deposited()) trail.bits.push_back(std::bit_cast<uint64_t>(v));
            for (const double v : mb.available()) trail.bits.push_back(std::bit_cast<uint64_t>(v));
            for (const auto& message : world.sink.messages()) trail.trace.push_back(message.text);
            // Locals are destroyed in reverse order, the well before the domain. Detaching here
            // keeps the column from holding a pointer to a well that is gone.
            domain->at(30, 14)->detachWell();
            return trail;
        });
    }

    // Cells are appended row by row, so a position in the trail stands for the same value of the
    // same cell in each run, provided the maps have equal dimensions.
    static void appendMap(const Grid2D<AggradInfo>& map, FloodTrail& trail) {
        for (int32_t j = 0; j < map.get_ny(); ++j) {
            for (int32_t i = 0; i < map.get_nx(); ++i) {
                const AggradInfo& c = *map.at(i, j);
                for (const double v : {c.z, c.dch, c.thdec, c.h, c.th, c.df, c.level, c.grain, c.grdec})
                    trail.bits.push_back(std::bit_cast<uint64_t>(v));
                // A negative status such as -2 wraps to a large unsigned number, which does no
                // harm since trails are only compared for equality.
                trail.bits.push_back(static_cast<uint64_t>(c.status));
            }
        }
    }

    static void appendColumns(const Domain& domain, FloodTrail& trail) {
        for (int32_t j = 0; j < domain.get_ny(); ++j) {
            for (int32_t i = 0; i < domain.get_nx(); ++i) {
                const DepositionSet& column = *domain.at(i, j);
                trail.bits.push_back(std::bit_cast<uint64_t>(column.getTop(false)));
                trail.bits.push_back(std::bit_cast<uint64_t>(column.getResidual()));
                for (const DepositionUnit& unit : column.units()) {
                    // Packs a unit into one word, eight bits a field: code 7, class 5, 1 step and
                    // age delta 2 give 0x07050102. Different units get different words as long as
                    // each field stays below 256.
                    trail.bits.push_back(uint64_t{unit._facies.code()} << 24 |
                                         uint64_t{unit._facies.grain_class()} << 16 |
                                         uint64_t{unit._steps} << 8 | uint64_t{unit.age_delta()});
                }
                trail.units += column.units().size();
            }
        }
    }

    std::unique_ptr<Domain> _domain = makeDomain(20, 10);
    // Its 24 points run from x = -20 to 210, that is from one margin line to the other: the last
    // column lies at 190 and the margin adds 2 x 10 m.
    std::unique_ptr<Channel> _channel = straightChannel(24, 10.0, -20.0, 45.0, 2.0);
    GaussianDistributionGenerator _gauss{_seed, 0.0, 1.0};
    FloodBuffers _buffers;
};

TEST_F(OverbankFlowTest, MapCoversDomainMarginsAndChannelRows) {
    OverbankFlow event = flood(*_channel);
    int32_t b = -1;
    ASSERT_TRUE(event.buildAggradationMap(b));
    // b counts the rows the map adds below the domain, so domain row j is map row j + b. The 24
    // columns are the domain's 20 and 2 margin cells on either side.
    EXPECT_EQ(b, 1);
    const Grid2D<AggradInfo>& map = *event.map();
    EXPECT_EQ(map.get_nx(), 24);
    EXPECT_EQ(map.get_ny(), 12);
    EXPECT_EQ(map.get_ox(), -20.0);
    EXPECT_EQ(map.get_oy(), -10.0);
    EXPECT_EQ(map.at(5, 5)->z, 1.0);

    // A channel reaching less than one row below the domain adds no row there.
    auto low = straightChannel(24, 10.0, -20.0, 5.0, 2.0);
    OverbankFlow lowEvent = flood(*low);
    ASSERT_TRUE(lowEvent.buildAggradationMap(b));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(lowEvent.map()->get_oy(), 0.0);
    // Of the two rows added for the channel at y = 45, only the one above the domain remains: 10 +
    // 1 = 11.
    EXPECT_EQ(lowEvent.map()->get_ny(), 11);
}

TEST_F(OverbankFlowTest, FluvialChannelCellsSeedTheFloodSurface) {
    OverbankFlow event = flood(*_channel);
    int32_t b = 0;
    ASSERT_TRUE(event.buildAggradationMap(b));
    // Seeding writes into the map, so the map must exist, and it needs the b of that same map to
    // place the channel cells.
    event.seedChannelCells(919.0, 180.0, 0.4, 0.1, b);
    ASSERT_FALSE(event.channelCells().empty());
    for (const ChannelCell& cell : event.channelCells()) {
        const AggradInfo& seeded = *event.map()->at(cell.i, cell.j);
        EXPECT_EQ(seeded.status, -2);
        EXPECT_EQ(seeded.df, 1.0);
        EXPECT_EQ(seeded.level, 2.0);
        EXPECT_EQ(seeded.thdec, 919.0);
        EXPECT_EQ(seeded.grdec, 180.0);
        EXPECT_EQ(seeded.grain, 0.4);
        // A channel cell carries the flood's values to its neighbours but holds no thickness of
        // its own.
        EXPECT_EQ(seeded.th, 0.0);
        // Cell indices are map indices: with b = 1, the channel's domain rows 4 and 5 appear as
        // rows 5 and 6.
        EXPECT_TRUE(cell.j - b == 4 || cell.j - b == 5) << cell.j;
    }
}

TEST_F(OverbankFlowTest, CellCoveredTwiceTakesTheValuesOfTheLastSegmentListed) {
    // A channel falling 0.5 m from one point to the next and turning a right angle at x = 100 m:
    // the segments on either side of the bend cover some cells both, at different elevations.
    std::vector<Point3D> positions;
    // The first 13 points fall from 14 to 8 m up to the bend at (100, 25); the next seven go on
    // across the domain from 7.5 to 4.5 m.
    for (int k = 0; k < 13; ++k) positions.emplace_back(-20.0 + 10.0 * k, 25.0, 14.0 - 0.5 * k);
    for (int k = 1; k < 8; ++k) positions.emplace_back(100.0, 25.0 + 10.0 * k, 8.0 - 0.5 * k);
    Channel falling(&_calc, positions);
    falling.setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
    falling.computeInitialFlow();
    OverbankFlow event = flood(falling);
    int32_t b = 0;
    ASSERT_TRUE(event.buildAggradationMap(b));
    event.seedChannelCells(919.0, 180.0, 0.4, 0.1, b);
    // Elevations are collected in the order of the list, so back() is the value of the last
    // segment that covers the cell.
    std::map<std::pair<int32_t, int32_t>, std::vector<double>> listed;
    for (const ChannelCell& cell : event.channelCells()) listed[{cell.i, cell.j}].push_back(cell.elevation);
    int32_t differing = 0;
    for (const auto& [place, elevations] : listed) {
        differing += elevations.front() != elevations.back() ? 1 : 0;
        EXPECT_EQ(event.map()->at(place.first, place.second)->level, elevations.back());
    }
    // Without a cell whose first and last elevations differ, the check on the level would pass
    // whichever segment won.
    ASSERT_GT(differing, 0);
}

TEST_F(OverbankFlowTest, BuffersKeptFromAnotherFloodGiveTheMapOfFreshOnes) {
    // The buffers first serve a whole flood on a taller map (rows below the domain) or a shorter one.
    for (const double y : {-25.0, 5.0}) {
        auto other = straightChannel(24, 10.0, -20.0, y, 2.0);
        int32_t b = 0;
        ASSERT_TRUE(flood(*other).run(919.0, 180.0, 0.4, 0.1, false));
        // Read before the next event builds its map, which takes the place of this one in the
        // shared buffers.
        const int32_t otherRows = _buffers.map->get_ny();

        // The flood above has changed the columns, but the kept and the fresh event only build,
        // seed and sort. Neither deposits, so both read the same domain.
        OverbankFlow kept = flood(*_channel);
        ASSERT_TRUE(kept.buildAggradationMap(b));
        // Equal row counts would let the old map fit the new flood unchanged, and the test would
        // show little about resizing.
        ASSERT_NE(kept.map()->get_ny(), otherRows) << y;
        kept.seedChannelCells(919.0, 180.0, 0.4, 0.1, b);
        std::vector<AggradInfo*> keptOrder;
        kept.sortByChannelDistance(kept.channelCells(), *kept.map(), keptOrder);

        FloodBuffers freshBuffers;
        OverbankFlow fresh(*_domain, *_channel, _parameters, _tracer, _mb, _gauss, 7, freshBuffers);
        ASSERT_TRUE(fresh.buildAggradationMap(b));
        fresh.seedChannelCells(919.0, 180.0, 0.4, 0.1, b);
        std::vector<AggradInfo*> freshOrder;
        fresh.sortByChannelDistance(fresh.channelCells(), *fresh.map(), freshOrder);

        ASSERT_EQ(kept.map()->get_ny(), fresh.map()->get_ny());
        ASSERT_EQ(keptOrder.size(), freshOrder.size());
        for (size_t k = 0; k < keptOrder.size(); ++k) {
            const AggradInfo& a = *keptOrder[k];
            const AggradInfo& f = *freshOrder[k];
            const std::vector<double> keptValues{a.z,  a.dch,   a.thdec, a.h,    a.th,
                                                 a.df, a.level, a.grain, a.grdec};
            const std::vector<double> freshValues{f.z,  f.dch,   f.thdec, f.h,    f.th,
                                                  f.df, f.level, f.grain, f.grdec};
            // The comparison is exact: anything left over from the other flood in a reused cell
            // would show, as would a different order of the cells.
            EXPECT_EQ(keptValues, freshValues) << y << " cell " << f.i << "," << f.j;
            EXPECT_EQ(a.i, f.i);
            EXPECT_EQ(a.j, f.j);
            EXPECT_EQ(a.status, f.status);
        }
    }
}

TEST_F(OverbankFlowTest, DepositDecaysAwayFromTheChannel) {
    setTop(*_domain, 5, 2, 2.5);  // above the flood surface
    ASSERT_TRUE(flood(*_channel).run(919.0, 1e9, 0.375, 0.1, false));
    // Next to the channel: the flood height 1 m decayed over 10 m.
    const DepositionSet& near = *_domain->at(8, 3);
    // Channel at 2 m less floodplain at 1 m gives the height of 1 m. exp(-10 / 919) is 0.9892, cut
    // down to whole centimetres is 0.98, so the top ends at 1.98 m.
    EXPECT_NEAR(near.getTop(false), 1.0 + std::floor(std::exp(-10.0 / 919.0) * 100.0) / 100.0, 1e-9);
    EXPECT_EQ(near.getTopFacies().code(), 7);
    EXPECT_EQ(near.age(), 7u);
    EXPECT_LT(_domain->at(8, 0)->getTop(false), _domain->at(8, 2)->getTop(false));
    EXPECT_EQ(unitCount(5, 2), 0u);
    EXPECT_EQ(_domain->at(5, 2)->getTop(false), 2.5);
    // The channel cells themselves receive nothing from the flood.
    EXPECT_EQ(unitCount(8, 4), 0u);
}

// With a decay length of 1 m, the flood height of 1 m shrinks to exp(-10), about 0.00005 m, over
// the 10 m to the first row fed. That is far less than a centimetre, and no column gets a unit.
TEST_F(OverbankFlowTest, ThinMeanThicknessIsNotDeposited) {
    ASSERT_TRUE(flood(*_channel).run(1.0, 1e9, 0.375, 0.1, false));
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(unitCount(i, j), 0u) << i << "," << j;
    }
}

TEST_F(OverbankFlowTest, FaciesFollowsTheGrainClass) {
    struct Case {
        double grain;
        uint8_t code;
        uint8_t grainClass;
    };
    // The last two cases stand on either side of the change of facies: class 4 still gives code 8,
    // class 5 gives code 7. The grain's decay length of 1e9 m keeps the grain practically
    // unchanged on its way to the column read.
    for (const Case& c : {Case{0.05, 8, 1}, Case{0.3125, 8, 4}, Case{0.375, 7, 5}}) {
        // Each case must start from the bare plain at 1 m; otherwise the flood would meet columns
        // already raised by the case before.
        setTops(*_domain, 1.0);
        for (int32_t j = 0; j < 10; ++j) {
            for (int32_t i = 0; i < 20; ++i) _domain->at(i, j)->_units.clear();
        }
        ASSERT_TRUE(flood(*_channel).run(919.0, 1e9, c.grain, 0.1, false));
        const Facies top = _domain->at(8, 3)->getTopFacies();
        EXPECT_EQ(top.code(), c.code) << c.grain;
        EXPECT_EQ(top.grain_class(), c.grainClass) << c.grain;
    }
}

TEST_F(OverbankFlowTest, OneFloodLaysEachGrainClassWithItsFacies) {
    // The grain falls over 30 m: away from the channel the columns take finer classes.
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 20; ++i) _domain->at(i, j)->_units.clear();
    }
    ASSERT_TRUE(flood(*_channel).run(919.0, 30.0, 0.5, 0.1, false));
    std::set<int> classes;
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 20; ++i) {
            // Columns the flood left empty have no unit whose facies could be checked.
            if (unitCount(i, j) == 0) continue;
            const Facies top = _domain->at(i, j)->getTopFacies();
            EXPECT_EQ(top.code(), top.grain_class() <= 4 ? 8 : 7) << i << ", " << j;
            classes.insert(top.grain_class());
        }
    }
    // Three classes or more prove that the grain really fell across the plain; with a single class
    // the check on the facies would say little.
    EXPECT_GE(classes.size(), 3u);
}

TEST_F(OverbankFlowTest, DecayLengthRandomisedOnlyWhenAsked) {
    OverbankFlow event = flood(*_channel);
    // Without the flag the length comes back exactly as given; with it, a draw of the Gaussian
    // generator changes it.
    EXPECT_EQ(event.thicknessDecreaseExtension(919.0, false), 919.0);
    _tracer.setVerbosity(5);
    _tracer.setTraceAggradation(true);
    const double lambda = event.thicknessDecreaseExtension(919.0, true);
    EXPECT_NE(lambda, 919.0);
    EXPECT_TRUE(_sink.contains("New thickness decrease extension is: "));
}

TEST_F(OverbankFlowTest, ChannelOutsideTheMapDepositsNothing) {
    UniformDistributionGenerator random(_seed);
    Network network(&_calc, &_parameters, _domain.get(), &_seed, &_mb, &random);
    network._iteration = 70;
    // This channel runs from x = 1000 to 1190, while the map ends at the margin line at x = 210,
    // so no channel cell can fall into it.
    network.setChannel(straightChannel(20, 10.0, 1000.0, 45.0, 2.0));
    network.overbankFlow(919.0, 180.0, 0.375, 0.1, false);
    EXPECT_TRUE(_sink.contains("   Channel is too far from the domain: no aggradation"));
    // A flood that deposits nothing must not count as the last overbank event: the iteration, 70,
    // is recorded only by the flood of the second channel, which crosses the domain.
    EXPECT_EQ(network._lastOverbank, 0);
    network.setChannel(straightChannel(24, 10.0, -20.0, 45.0, 2.0));
    network.overbankFlow(919.0, 180.0, 0.375, 0.1, false);
    EXPECT_EQ(network._lastOverbank, 70);
}

// In turbidite mode seeding requires a flood surface above the channel. A maximum depth of 40 m
// leaves no such height, so the map is still built but seedChannelCells stops on its invariant.
TEST_F(OverbankFlowTest, TurbiditeFloodMustStandAboveTheChannel) {
    _parameters.setTurbidite();
    _parameters.setValue("CHNL_MAX_DEPTH", 40.0);
    OverbankFlow event = flood(*_channel);
    int32_t b = 0;
    ASSERT_TRUE(event.buildAggradationMap(b));
    expectInvariant([&] { event.seedChannelCells(919.0, 180.0, 0.4, 0.1, b); }, "h_above_ch > 0.",
                    OVERBANK_FLOW_SOURCE);
}

TEST_F(OverbankFlowTest, FloodsOnAPoolOfEightLeaveWhatOneThreadLeaves) {
    const FloodTrail one = twoFloods(1);
    const FloodTrail eight = twoFloods(8);
    EXPECT_EQ(one.bits, eight.bits);
    EXPECT_EQ(one.trace, eight.trace);
    // The floods reached the well's column and a good part of the others.
    EXPECT_FALSE(one.trace.empty());
    // Two floods that laid nothing would also leave equal trails; a minimum of 1000 units over the
    // 60 x 40 = 2400 columns rules that out.
    EXPECT_GT(one.units, 1000u);
}

TEST_F(OverbankFlowTest, DistancesOrderedWithTiesInArrayOrder) {
    // 4 x 3 map, one channel cell at (1, 1).
    Grid2D<AggradInfo> map(10.0, 10.0, 4, 3, 0.0, 0.0, 1);
    std::vector<ChannelCell> cells(1, ChannelCell(&_calc));
    cells[0].i = 1;
    cells[0].j = 1;
    std::vector<AggradInfo*> sorted;
    // The sort works on the map passed in, so the event needs none of its own. The result points
    // into that map, which must therefore outlive it.
    flood(*_channel).sortByChannelDistance(cells, map, sorted);
    // Array order is j * 4 + i. The four cells 10 m away have indices 1, 4, 6 and 9 and come in
    // that order, then the four diagonal ones with 0, 2, 8 and 10, then the cell at 20 m and the
    // two at 22.4 m.
    const int32_t expected[12][2] = {{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {0, 0},
                                     {2, 0}, {0, 2}, {2, 2}, {3, 1}, {3, 0}, {3, 2}};
    ASSERT_EQ(sorted.size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(sorted[k]->i, expected[k][0]) << k;
        EXPECT_EQ(sorted[k]->j, expected[k][1]) << k;
    }
    EXPECT_DOUBLE_EQ(map.at(3, 2)->dch, std::sqrt(500.0));
    EXPECT_DOUBLE_EQ(map.at(0, 0)->dch, std::sqrt(200.0));

    // With no channel cell there is no distance to order by, so an empty list is refused.
    cells.clear();
    expectInvariant([&] { flood(*_channel).sortByChannelDistance(cells, map, sorted); }, "!pts.empty()",
                    OVERBANK_FLOW_SOURCE);
}

TEST_F(OverbankFlowTest, DistancesToTheNearestChannelCellAcrossTheMap) {
    // Maps of cells 10 m x 7 m. The nearest channel cell is the nearest in cells; between equally
    // near ones the sweeps may keep either.
    struct Case {
        const char* name;
        int32_t nx;
        int32_t ny;
        std::vector<std::pair<int32_t, int32_t>> seeds;
    };
    const Case cases[] = {
        {"centre", 7, 5, {{3, 2}}},
        {"lower left corner", 7, 5, {{0, 0}}},
        {"upper right corner", 7, 5, {{6, 4}}},
        {"two far apart", 9, 6, {{1, 4}, {7, 1}}},
        {"a diagonal line", 6, 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"one row", 8, 1, {{5, 0}}},
        // Farther from the channel than the map is wide.
        {"one column", 1, 8, {{0, 2}}},
        {"narrow and tall", 2, 9, {{1, 0}}},
    };
    // Nearness counts in cells, not metres. A seed 2 columns away (4 in squared cells, 20 m) wins
    // over one 1 column and 2 rows away (5 in squared cells, 17.2 m), although the second is
    // closer on the ground.
    for (const Case& c : cases) {
        Grid2D<AggradInfo> map(10.0, 7.0, c.nx, c.ny, 0.0, 0.0, 1);
        std::vector<ChannelCell> cells;
        for (const auto& [i, j] : c.seeds) {
            cells.emplace_back(&_calc);
            cells.back().i = i;
            cells.back().j = j;
        }
        std::vector<AggradInfo*> sorted;
        flood(*_channel).sortByChannelDistance(cells, map, sorted);
        for (int32_t j = 0; j < c.ny; ++j) {
            for (int32_t i = 0; i < c.nx; ++i) {
                // A brute-force search over the seeds finds the smallest squared cell distance;
                // the second loop then accepts the metric distance to any seed that reaches it. A
                // tie between one column and one row thus allows 10 m or 7 m.
                int32_t fewest = INT32_MAX;
                for (const auto& [si, sj] : c.seeds)
                    fewest = std::min(fewest, (i - si) * (i - si) + (j - sj) * (j - sj));
                bool nearest = false;
                for (const auto& [si, sj] : c.seeds) {
                    const double x = (i - si) * 10.0;
                    const double y = (j - sj) * 7.0;
                    const bool fewestCells = (i - si) * (i - si) + (j - sj) * (j - sj) == fewest;
                    nearest = nearest || (fewestCells && map.at(i, j)->dch == std::sqrt(x * x + y * y));
                }
                EXPECT_TRUE(nearest) << c.name << " at " << i << ", " << j << ": " << map.at(i, j)->dch;
            }
        }
    }
}

// The checks are met in turn: a null cell, a cell already loaded, a missing map, a cell from
// outside the map. The first four calls come before buildAggradationMap, so the event has no map
// yet.
TEST_F(OverbankFlowTest, SpreadCellInvariants) {
    OverbankFlow event = flood(*_channel);
    expectInvariant([&] { event.spreadCell(nullptr); }, "local != NULL", OVERBANK_FLOW_SOURCE);
    AggradInfo loaded;
    loaded.th = 0.5;
    // The map is missing here as well, so the message shows that the thickness is checked before
    // the map.
    expectInvariant([&] { event.spreadCell(&loaded); }, "local->th == 0.", OVERBANK_FLOW_SOURCE);
    expectInvariant([&] { event.spreadAggradation(0); }, "_amap != NULL", OVERBANK_FLOW_SOURCE);
    // A default cell has no thickness and passes the check above, which lets the call reach the
    // one on the map.
    AggradInfo unset;
    expectInvariant([&] { event.spreadCell(&unset); }, "_amap != NULL", OVERBANK_FLOW_SOURCE);
    // Neighbours are read beside the cell in the map: a copy of a map cell is refused.
    int32_t b = 0;
    ASSERT_TRUE(event.buildAggradationMap(b));
    AggradInfo copy = *event.map()->at(1, 1);
    // With valid indices the lookup finds the original at (1, 1), so the copy is refused for its
    // address alone.
    copy.i = 1;
    copy.j = 1;
    expectInvariant([&] { event.spreadCell(&copy); }, "local == _amap->at(local->i, local->j)",
                    OVERBANK_FLOW_SOURCE);
}

}  // namespace
}  // namespace ravol
