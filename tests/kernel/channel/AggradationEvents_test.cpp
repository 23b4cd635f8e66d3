/*
 * Checks how Network's vertical events change the cell tops, the channel and the network's own
 * counters. Each test starts from flat tops at 1 m and iteration 100, calls one kind of event and
 * reads back the cells or the network's fields. Events that depend on elapsed time compare
 * _iteration with _lastOverbank, so the tests set these directly instead of running iterations.
 * There is no channel until addChannel is called, and the tests of incision and ghost migration
 * need one.
 */
#include "kernel/channel/AggradationEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChannelDomainSupport.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

using test::expectInvariant;

/// A network over a dry domain of 20 x 10 cells of 10 m at relative top 1 m, margins of 2 cells.
class AggradationEventsTest : public test::ChannelDomainTest {
protected:
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain->setMargins(2, 2);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
        setTops(*_domain, 1.0);
        _network._iteration = 100;
    }

    void addChannel() { _network.setChannel(straightChannel(24, 10.0, -20.0, 45.0, 2.0)); }

    double top(int32_t i, int32_t j) const { return _domain->at(i, j)->getTop(false); }

    // The declaration order matters: the network is built with pointers to the domain and the
    // generator, so both must be declared before it.
    std::unique_ptr<Domain> _domain = makeDomain(20, 10);
    UniformDistributionGenerator _random{_seed};
    Network _network{&_calc, &_parameters, _domain.get(), &_seed, &_mb, &_random};
};

TEST_F(AggradationEventsTest, DrapeFaciesByCode) {
    struct Case {
        int32_t code;
        uint8_t expected;
    };
    double expectedTop = 1.0;
    // Code 5 is laid down as facies 0, yet it still adds its full 0.5 m, so the top goes 1.5, 2,
    // 2.5, 3 over the four cases.
    for (const Case& c : {Case{12, 12}, Case{13, 13}, Case{0, 0}, Case{5, 0}}) {
        _network.drape(0.5, c.code);
        expectedTop += 0.5;
        EXPECT_NEAR(top(3, 3), expectedTop, 1e-9);
        const Facies facies = _domain->at(3, 3)->getTopFacies();
        EXPECT_EQ(facies.code(), c.expected) << c.code;
        if (c.expected != 0) {
            EXPECT_EQ(facies.grain_class(), 1) << c.code;
        }
    }
}

TEST_F(AggradationEventsTest, DrapeRaisesTheChannel) {
    addChannel();
    _network.drape(0.25, 12);
    EXPECT_DOUBLE_EQ(_network.channel()->first()->z(), 2.25);
    EXPECT_NEAR(top(0, 0), 1.25, 1e-9);
}

TEST_F(AggradationEventsTest, ChannelAggradationNeedsAChannel) {
    expectInvariant([&] { _network.aggradeChannel(0.1); }, "_ch != NULL",
                    "src/kernel/channel/AggradationEvents.cpp");
}

TEST_F(AggradationEventsTest, IncisionLowersTheBaseLevelOnlyDownward) {
    addChannel();
    _network._baseLevel = -5.0;
    _network.incise(1.0);  // mean 2 - 1 = 1 stays above -5
    EXPECT_EQ(_network._baseLevel, -5.0);
    // The overbank iteration is updated even though the base level stayed where it was.
    EXPECT_EQ(_network._lastOverbank, 100);
    _network._iteration = 120;
    const double mean = _network.channel()->meanElevation();
    // With a mean of 2 the target is -6, below the present -5, so this time the base level moves.
    _network.incise(8.0);
    EXPECT_DOUBLE_EQ(_network._baseLevel, mean - 8.0);
    EXPECT_EQ(_network._lastOverbank, 120);
}

TEST_F(AggradationEventsTest, PeatOnlyInFluvialSystems) {
    _network._lastOverbank = 50;
    // Puts this one cell 1 m below its neighbours, a hollow for the peat to fill.
    setTop(*_domain, 4, 4, 0.0);
    _network.depositPeat(0.5);
    ASSERT_FALSE(_domain->at(4, 4)->units().empty());
    EXPECT_EQ(_domain->at(4, 4)->getTopFacies().code(), 11);
    _parameters.setTurbidite();
    setTop(*_domain, 4, 4, 0.0);
    // Removes the peat of the first half, so that an empty list afterwards shows the turbidite
    // call deposited nothing.
    _domain->at(4, 4)->_units.clear();
    _network.depositPeat(0.5);
    EXPECT_TRUE(_domain->at(4, 4)->units().empty());
}

TEST_F(AggradationEventsTest, PelagicSettlingNeedsElapsedTime) {
    _network._lastOverbank = 100;
    _network.pelagicDrape(5.0);  // incision mode: no time has passed
    EXPECT_EQ(top(2, 2), 1.0);
    _network.pelagicDrape(0.0);
    EXPECT_EQ(top(2, 2), 1.0);
    _network._lastOverbank = 60;  // 40 iterations at 5 / 10000 m per iteration
    _network.pelagicDrape(5.0);
    // 40 iterations times 5 / 10000 gives 0.02 m on top of 1 m.
    EXPECT_NEAR(top(2, 2), 1.02, 1e-9);
}

TEST_F(AggradationEventsTest, GhostFillStopsAtTheCurrentMaximumDepth) {
    addChannel();
    _network.channel()->updateHydraulics();
    const double M = _network.currentMaxDepth();
    // Asks for twice the maximum depth, and the fill is cut to M.
    _network.ghostMigration(1, 2.0 * M);
    EXPECT_FALSE(_network._ghostEnded);
    ASSERT_NE(_network.ghost(), nullptr);
    EXPECT_DOUBLE_EQ(_network._ghostFill, M);
    std::string before;
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 20; ++i) before += _domain->at(i, j)->print();
    }
    _network._iteration = 101;
    // The fill already stands at M, so a further 1 m must leave the printed content of all 200
    // cells unchanged.
    _network.ghostMigration(1, 1.0);
    std::string after;
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 20; ++i) after += _domain->at(i, j)->print();
    }
    EXPECT_EQ(before, after);
    EXPECT_DOUBLE_EQ(_network._ghostFill, M);
}

}  // namespace
}  // namespace ravol
