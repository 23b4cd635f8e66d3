/*
 * Checks the steepest-path search that lays a new channel course cell by cell, over a small
 * sloping plain whose tops and erodibility the tests set by hand. Each test shapes the domain,
 * then calls walk, which refreshes the altered topography, runs the search and wraps the resulting
 * chain in a channel so that its last point and point count can be read. Failed searches give no
 * chain and are told apart by their status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NetworkTestSupport.h"
#include "kernel/deposition/RouteStatus.h"

namespace ravol::test {
namespace {

/// A 10 x 5 domain of 10 m cells, flow along +x, channel 20 m wide, tops falling 0.1 m per column.
class NetworkRouteTest : public NetworkTest {
protected:
    // A positive fall makes the plain drop along +x: with 0.1, column 3 has its top at 4.7. A
    // negative one makes it rise.
    void setUpDomain(double margin, double fall) {
        _parameters.setValue("CHNL_WIDTH", 20.0);
        _parameters.setValue("CHNL_MARGIN", margin);
        build(10, 5);
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 10; ++i) setTop(*_dom, i, j, 5.0 - fall * i);
        }
    }

    /// Makes every column but the listed ones unerodible.
    void keepErodible(const std::vector<std::pair<int32_t, int32_t>>& cells) {
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 10; ++i) {
                const bool keep = std::find(cells.begin(), cells.end(), std::pair(i, j)) != cells.end();
                if (!keep) _dom->at(i, j)->setErodibility(std::vector<double>(1, 0.0), 1e30, 0.0);
            }
        }
    }

    // The path leaves cell (pi, pj) through (ci, cj). The end point lies 1 m past the cell's own
    // x, so 31 in a result means the end point and 30 would mean the cell. Each call replaces
    // _chain, so a chain returned earlier must be read before the next walk.
    ChannelPoint* walk(int32_t pi, int32_t pj, int32_t ci, int32_t cj, bool upstream = false,
                       Channel* target = nullptr, bool recompute = true) {
        if (recompute) _net->updateAlteredTopography();
        ChannelPoint* chain =
            _net->findSteepestPath(Point2D(pi * 10.0 + 1.0, pj * 10.0), Point2D(pi, pj), Point2D(ci, cj),
                                   _cut, _status, nullptr, target, upstream);
        _chain.reset(chain != nullptr ? new Channel(&_calc, *_model, chain) : nullptr);
        return chain;
    }

    ChannelPoint* _cut = nullptr;
    RouteStatus _status = RouteStatus::NOT_WALKED;
    std::unique_ptr<Channel> _chain;
    /// The members every chain is wrapped with.
    std::unique_ptr<Channel> _model = straightChannel(3, 10.0, 0.0, 0.0, 0.0, 20.0);
};

TEST_F(NetworkRouteTest, DepressionTrapFailsButFillsTheTarget) {
    setUpDomain(1.0, 0.1);
    keepErodible({{1, 2}, {2, 2}});
    auto target = straightChannel(3, 10.0, 0.0, 20.0, 5.0, 20.0);
    // Emptied so that the points counted below come from the walk alone.
    target->deleteAllPoints();
    EXPECT_EQ(walk(1, 2, 2, 2, false, target.get()), nullptr);
    EXPECT_EQ(_status, RouteStatus::DEPRESSION_TRAP);
    EXPECT_EQ(Domain::pathFailureName(_status), "Depression trap");
    // The end point, then the one path cell.
    ASSERT_EQ(target->pointCount(), 2);
    EXPECT_DOUBLE_EQ(target->first()->x(), 11.0);
    EXPECT_DOUBLE_EQ(target->first()->z(), 4.9);
    EXPECT_DOUBLE_EQ(target->last()->x(), 20.0);
}

TEST_F(NetworkRouteTest, LeavingTheExtrapolatedDomainFails) {
    // Margins of 0 cells: the open box ends at the first and last columns.
    setUpDomain(0.1, -1.0);
    ASSERT_EQ(_dom->getMarginX(), 0);
    EXPECT_EQ(walk(3, 2, 2, 2), nullptr);
    EXPECT_EQ(_status, RouteStatus::OUTSIDE_EXTRAPOLATED);
    EXPECT_EQ(Domain::pathFailureName(_status), "Path goes outside extrapolated domain");
}

TEST_F(NetworkRouteTest, DownstreamChainStartsAtTheEndPointUpstreamChainEndsThere) {
    setUpDomain(1.0, 0.1);
    ChannelPoint* down = walk(3, 2, 4, 2);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(_status, RouteStatus::OK);
    EXPECT_DOUBLE_EQ(down->x(), 31.0);
    EXPECT_DOUBLE_EQ(down->z(), 4.7);
    EXPECT_DOUBLE_EQ(_chain->last()->x(), 120.0) << "first cell past the margin line";
    ChannelPoint* up = walk(6, 2, 5, 2, true);
    ASSERT_NE(up, nullptr);
    // The margin is 2 columns, so the inlet margin line is at -20 and the first cell past it at
    // -30. The end point now closes the chain, with top 5 - 0.1 x 6 = 4.4.
    EXPECT_DOUBLE_EQ(up->x(), -30.0);
    EXPECT_DOUBLE_EQ(_chain->last()->x(), 61.0);
    EXPECT_DOUBLE_EQ(_chain->last()->z(), 4.4);
    for (const ChannelPoint* p = _chain->first(); p->next() != nullptr; p = p->next()) {
        EXPECT_LT(p->x(), p->next()->x()) << "the chain runs with the flow";
    }
}

TEST_F(NetworkRouteTest, SingleCandidatesDrawNothing) {
    setUpDomain(1.0, 0.1);
    keepErodible({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}});
    _net->updateAlteredTopography();
    // Copied after the topography update, and walk is told not to repeat it, so the comparison
    // covers the draws of the search alone.
    const SeedGenerator before = _seed;
    ASSERT_NE(walk(0, 2, 1, 2, false, nullptr, false), nullptr);
    // The end point, columns 1 to 9, margin columns 10 and 11, and column 12 past the margin line.
    EXPECT_EQ(_chain->pointCount(), 1 + 9 + 2 + 1);
    // Drawing from copies leaves _seed as it is; equal next values show that the walk did not
    // advance the generator.
    SeedGenerator expected = before;
    SeedGenerator actual = _seed;
    EXPECT_EQ(actual.next(), expected.next());
}

}  // namespace
}  // namespace ravol::test
