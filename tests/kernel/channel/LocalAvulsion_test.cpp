/*
 * Checks how a levee breach is judged at a channel point and how a new path is spliced into the
 * channel. The fixture builds a flat domain and a straight channel whose points fall on grid
 * columns, so bank points, cells and heights can be worked out by hand. Several tests shape the
 * bank, pass testBreach a candidate, which pairs a velocity perturbation with a channel point, and
 * read the verdict from the returned breach and from the trace text in the sink. The last tests
 * call the network directly with a candidate list and check the trace, the join precondition and
 * the points left after a splice.
 */
#include "kernel/channel/LocalAvulsion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

using test::expectInvariant;

/// A network over a domain of 20 x 10 cells of 10 m (tops 0) with a straight channel 20 m wide at
/// elevation 1 m along y = 45; the candidate is the point at x = 100. Its left bank point is
/// (100, 55): the bank cell is (10, 6), the outer cell (10, 7), and the interpolated bank height
/// the mean of rows 5 and 6 at column 10.
///
///   row 7   r      outer cell
///   row 6   b      bank cell
///   row 5   .
///   y = 45  ====C====  channel
class LocalAvulsionTest : public test::ChannelDomainTest {
protected:
    // The base fixture is set up first, since the lines below work on its tracer and parameters.
    // Point k of the channel lies at x = -20 + 10 k, so point 12 is at x = 100, and the first two
    // points lie before the grid.
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain->setMargins(2, 2);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
        setTops(*_domain, 0.0);
        setErodibility(1.0);
        _domain->setErodibilityStatistics(1.0, 1.0);
        _network.setChannel(straightChannel(24, 10.0, -20.0, 45.0, 1.0));
        // The attempt trace prints this iteration, so LeveeHeightTest expects "Iter 300" in its
        // text.
        _network._iteration = 300;
        _tracer.setVerbosity(6);
        _tracer.setTraceAvulsion(true);
    }

    // Changes the cells only; the erodibility statistics given in SetUp stay at 1 when a test
    // later sets the cells to 0.
    void setErodibility(double e) {
        for (int32_t j = 0; j < 10; ++j) {
            for (int32_t i = 0; i < 20; ++i) _domain->at(i, j)->setErodibility({e}, 1e30, 0.0);
        }
    }

    /// Bank rows 5 and 6 at `bank`, outer row 7 at `outer`, along the whole column 10.
    void setLevee(double bank, double outer) {
        setTop(*_domain, 10, 5, bank);
        setTop(*_domain, 10, 6, bank);
        setTop(*_domain, 10, 7, outer);
        // Column 11 gets the same bank height, so interpolating between columns 10 and 11 in rows
        // 5 and 6 still yields `bank`.
        setTop(*_domain, 11, 5, bank);
        setTop(*_domain, 11, 6, bank);
    }

    ChannelPoint* point(int32_t k) const { return _network.channel()->point(k); }
    // Highest bank still accepted: the channel elevation of 1 m plus a fifth of the current
    // maximum depth.
    double leveeLimit() const { return 1.0 + _network.currentMaxDepth() / 5; }

    // Declaration order matters: the network takes pointers to the domain and the generator, so
    // both are built before it and destroyed after it.
    std::unique_ptr<Domain> _domain = makeDomain(20, 10);
    UniformDistributionGenerator _random{_seed};
    Network _network{&_calc, &_parameters, _domain.get(), &_seed, &_mb, &_random};
};

TEST_F(LocalAvulsionTest, BankPointsAtHalfTheFlowWidth) {
    const ChannelPoint& c = *point(12);
    EXPECT_EQ(LocalAvulsion::bankPointPlus(c), Point2D(100, 55));
    EXPECT_EQ(LocalAvulsion::bankPointMinus(c), Point2D(100, 35));
}

// Two conditions are tested: the bank may not exceed the limit, and the outer cell must lie below
// the bank by more than a tiny tolerance. A bank exactly at the limit passes, while a drop of only
// 0.5e-6 m or none at all is refused. Both refusals give the same "too high" text.
TEST_F(LocalAvulsionTest, LeveeHeightTest) {
    struct Case {
        double bank;
        double outer;
        bool possible;
        const char* line;
    };
    const double limit = leveeLimit();
    const Case cases[] = {
        {limit, 0.0, true, "       The levee is Ok ("},
        {limit + 0.01, 0.0, false, "       The levee is too high ("},
        {limit, limit - 0.5e-6, false, "       The levee is too high ("},
        {0.0, -0.5, true, "       The levee is Ok ("},
        {0.0, 0.0, false, "       The levee is too high ("},
    };
    for (const Case& c : cases) {
        setLevee(c.bank, c.outer);
        // The sink is emptied for each case, as a line left by an earlier case would satisfy the
        // search.
        _sink.clear();
        LocalAvulsion avulsion(_network);
        // The huge perturbation keeps the random toss from deciding the result, so only the levee
        // heights do.
        const LocalAvulsion::Breach breach = avulsion.testBreach({1e9, point(12)}, 3, false);
        EXPECT_EQ(breach.possible, c.possible) << c.bank << " " << c.outer;
        EXPECT_TRUE(_sink.contains(c.line)) << c.bank << " " << c.outer;
        EXPECT_TRUE(_sink.contains("   Attempt for Levee Breach Iter 300 #3 at point 100 45 1 with normal "));
    }
}

// A perturbation of 0 counts as positive and selects the left bank at y = 55; -1 selects the right
// bank at y = 35. Both attempts are forced, so no toss is involved.
TEST_F(LocalAvulsionTest, BankSideFollowsTheSignOfTheVelocityPerturbation) {
    setLevee(0.0, -0.5);
    LocalAvulsion avulsion(_network);
    LocalAvulsion::Breach breach = avulsion.testBreach({0.0, point(12)}, 1, true);
    EXPECT_EQ(breach.bank, Point2D(100, 55));
    EXPECT_EQ(breach.bankJ, 6);
    EXPECT_EQ(breach.outerJ, 7);
    EXPECT_TRUE(_sink.contains("     Possible Levee Breach at left bank point [100 55] : "));
    breach = avulsion.testBreach({-1.0, point(12)}, 2, true);
    EXPECT_EQ(breach.bank, Point2D(100, 35));
    EXPECT_TRUE(_sink.contains("at right bank point [100 35] : "));
}

TEST_F(LocalAvulsionTest, TossesOnErodibilityAndVelocity) {
    setLevee(0.0, -0.5);
    LocalAvulsion avulsion(_network);
    EXPECT_TRUE(avulsion.testBreach({1e9, point(12)}, 1, false).possible);
    EXPECT_TRUE(_sink.contains("     Possible Levee Breach at point: Toss on erodibility and velocity OK."));
    // With zero erodibility even a perturbation of 1e9 cannot win the toss.
    setErodibility(0.0);
    _sink.clear();
    EXPECT_FALSE(avulsion.testBreach({1e9, point(12)}, 2, false).possible);
    EXPECT_TRUE(_sink.contains("     No Levee Breach at point: Toss on erodibility or velocity."));
    // Forced: no toss, whatever the erodibility.
    EXPECT_TRUE(avulsion.testBreach({1e9, point(12)}, 3, true).possible);
    EXPECT_TRUE(_sink.contains("     Forced Levee Breach at point: No toss on erodibility and velocity."));
}

// Point 0 is at x = -20, off the grid. Even a forced attempt is refused, and this happens before
// the attempt line is traced.
TEST_F(LocalAvulsionTest, CandidateBeyondTheGridIsDroppedSilently) {
    LocalAvulsion avulsion(_network);
    EXPECT_FALSE(avulsion.testBreach({1e9, point(0)}, 1, true).possible);
    EXPECT_FALSE(_sink.contains("Attempt for Levee Breach"));
}

// From the last column there is no further column downstream to measure a slope on, so the ratio
// takes its maximum of 1 and the trace says so.
TEST_F(LocalAvulsionTest, SlopeRatioAtItsMaximumFromTheLastColumn) {
    LocalAvulsion avulsion(_network);
    const ChannelPoint& lastColumn = *point(21);  // x = 190 = (nx - 1) dx
    EXPECT_EQ(avulsion.slopeRatio(lastColumn, lastColumn, nullptr), 1.0);
    EXPECT_TRUE(
        _sink.contains("   Slope ratio at maximal value - Centerline breach point out of the domain!"));
}

TEST_F(LocalAvulsionTest, CandidateListTrace) {
    const std::vector<BreachCandidate> candidates = {{1.5, point(12)}, {-0.25, point(13)}};
    _network.traceBreachCandidates(candidates, "Maximum velocity perturbation :");
    EXPECT_TRUE(_sink.contains("Maximum velocity perturbation :"));
    EXPECT_TRUE(_sink.contains("  max=1.5 <=> {100, 45}"));
    EXPECT_TRUE(_sink.contains("  max=-0.25 <=> {110, 45}"));
}

// The join point is a precondition of the splice: a null one breaks the invariant before any path
// is attached.
TEST_F(LocalAvulsionTest, SpliceNeedsAJoinPoint) {
    std::vector<BreachCandidate> candidates = {{1.0, point(12)}};
    expectInvariant([&] { _network.joinNewPath(_network.channel(), nullptr, candidates, nullptr); },
                    "join != NULL", "src/kernel/channel/LocalAvulsion.cpp");
}

TEST_F(LocalAvulsionTest, SpliceReplacesTheLoopAndDropsItsCandidates) {
    // Route of three points from beside point 12 back onto point 16.
    const std::vector<double> fractions = _parameters.getSedLoadFractions();
    // Each point is linked to the one before it through the constructor, which is why the last one
    // needs no variable. The route passes to the channel with the splice.
    auto* a = new ChannelPoint(&_calc, fractions, 0.0, Point3D(100, 60, 1), nullptr, nullptr);
    auto* b = new ChannelPoint(&_calc, fractions, 0.0, Point3D(120, 65, 1), a, nullptr);
    new ChannelPoint(&_calc, fractions, 0.0, Point3D(140, 60, 1), b, nullptr);
    ChannelPoint* join = point(16);
    std::vector<BreachCandidate> candidates = {{1.0, point(12)}, {1.0, point(14)}, {1.0, point(18)}};
    // Points 12 to 15 are cut out and the three new ones take their place, so the join point moves
    // from index 16 to 15. Candidates 12 and 14 go with the loop; only point 18, two past the
    // join, stays in the list.
    _network.joinNewPath(_network.channel(), a, candidates, join);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.front().second, join->next()->next());
    const Channel& channel = *_network.channel();
    expectConsistent(channel);
    EXPECT_EQ(channel.pointCount(), 24 - 4 + 3);
    EXPECT_EQ(channel.point(12), a);
    EXPECT_EQ(channel.point(15), join);
}

}  // namespace
}  // namespace ravol
