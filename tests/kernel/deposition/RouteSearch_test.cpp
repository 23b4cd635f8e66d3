/*
 * Walks routes cell by cell over a small domain towards the upstream or downstream margin line and
 * checks where and why they end. Margins, flow direction and the altered topography, derived from
 * tops and erodibility, are set up before findSteepestPath is called; it gives back a path, a
 * status and the channel point met, if there is one. collectPathCandidates, which lists and
 * weights the neighbours of a cell, is also tested on its own. The same random generator is handed
 * to the topography and to the walk, so the order of calls on it is part of the result.
 */
#include "kernel/deposition/RouteSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

using test::WARNING;

// Rounded to nine digits: the angles are compared to within a few units in the last place, so a
// longer value of pi here would not match.
constexpr double PI = 3.14159265;

/// A 10 x 5 domain of 10 m cells, margins of 2 cells, flow along +x, tops falling 0.1 m per
/// column from 5 m; channel depth 3 m.
class RouteSearchTest : public ::testing::Test {
protected:
    // The tops are set before computeAlteredTopography, which derives the altered elevations from
    // them.
    void SetUp() override {
        _domain = _world.make(10, 5);
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 10; ++i) _domain->at(i, j)->_zt = 5.0 - 0.1 * i;
        }
        _domain->setMargins(2, 2);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
        _domain->computeAlteredTopography(DEPTH, _generator);
    }

    // Starts in cell (ci, cj) as if coming from (pi, pj), which gives the first direction. The
    // results land in `_point`, `_path` and `_status`, so they must be checked before the next
    // walk of the same test.
    bool walk(int32_t pi, int32_t pj, int32_t ci, int32_t cj, bool upstream = false,
              const Grid2D<PointPair>* cells = nullptr) {
        return _domain->findSteepestPath(cells, _generator, pi, pj, ci, cj, _point, _path, _status, DEPTH,
                                         upstream);
    }

    static constexpr double DEPTH = 3.0;
    test::DomainWorld _world;
    // Declared before the generator that is built from it, since members are constructed in the
    // order of their declaration.
    SeedGenerator _walkSeed;
    UniformDistributionGenerator _generator{_walkSeed};
    std::unique_ptr<Domain> _domain;
    ChannelPoint* _point = nullptr;
    std::vector<PathCell> _path;
    // Starts at a value that no test expects, so a walk that sets no status is noticed.
    RouteStatus _status = RouteStatus::NOT_WALKED;
};

TEST(RouteSearchNames, EveryStatusHasItsText) {
    // Every code of the table the callers share, and codes outside it.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {-1, "Cutoff"},
        {0, "OK"},
        {1, "Self intersection"},
        {2, "Exit upstream or downstream"},
        {3, "New path too short"},
        {4, "Depression trap"},
        {5, "Path goes outside extrapolated domain"},
        {6, "Both old and new path are in margins"},
        {7, "Unable to complete path up to margins"},
        {8, "Unknown reason"},
        {-2, "Unknown reason"},
    };
    // The cast lets 8 and -2 through as well: a scoped enumeration can hold any value of its
    // underlying type.
    for (const auto& [status, text] : cases)
        EXPECT_EQ(Domain::pathFailureName(static_cast<RouteStatus>(status)), text) << status;
}

TEST(RouteSearchAngles, TurningAngleFollowsTheSteps) {
    // (lx, ly) is the last step and (sx, sy) the new one. The angle carries no sign, so going from
    // (1,1) to (1,-1) or to (-1,1) gives PI / 2 both times.
    struct Case {
        int32_t lx, ly, sx, sy;
        double angle;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0.0},         {1, 0, 1, 1, PI / 4},   {1, 0, 0, 1, PI / 2},   {1, 0, -1, 1, 3 * PI / 4},
        {1, 1, 0, 1, PI / 4},      {1, 1, 1, 0, PI / 4},   {1, 1, 1, -1, PI / 2},  {1, 1, -1, 1, PI / 2},
        {1, 1, -1, 0, 3 * PI / 4}, {0, -1, 1, -1, PI / 4}, {0, -1, -1, 0, PI / 2}, {0, -1, 1, 1, 3 * PI / 4},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RouteSearch::turningAngle(c.lx, c.ly, c.sx, c.sy), c.angle)
            << c.lx << "," << c.ly << " -> " << c.sx << "," << c.sy;
    }
}

TEST_F(RouteSearchTest, HighestAlteredElevationIsTheHighestTop) {
    // Starts far below the tops, so the first cell replaces it. The tops fall from 5.0 at i = 0,
    // and the altered surface has to keep that height as its highest.
    double highest = -1e30;
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i)
            highest = std::max(highest, _domain->at(i, j)->getAlteredElevation());
    }
    EXPECT_DOUBLE_EQ(highest, 5.0);
}

TEST_F(RouteSearchTest, ZeroErodibilityCoefficientKeepsElevationsFinite) {
    const std::vector<double> zero(1, 0.0);
    for (int32_t j = 0; j < 5; ++j) {
        // A single value with a level spacing of 1e30 covers the column at the elevations met
        // here.
        for (int32_t i = 0; i < 10; ++i) _domain->at(i, j)->setErodibility(zero, 1e30, 0.0);
    }
    _domain->setErodibilityStatistics(0.0, 0.0);
    // Drops the messages of the set-up, so the warning must come from the call below.
    _world.sink.clear();
    _domain->computeAlteredTopography(DEPTH, _generator);
    EXPECT_TRUE(_world.sink.logged(
        WARNING, "Erodibility coefficient is 0: erodibility is ignored in the altered topography"));
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i) {
            const double z = _domain->at(i, j)->getAlteredElevation();
            EXPECT_TRUE(std::isfinite(z));
            // With erodibility ignored, the altered surface follows the tops to within 1e-4 m.
            EXPECT_NEAR(z, 5.0 - 0.1 * i, 1e-4);
        }
    }
}

TEST_F(RouteSearchTest, AlteredElevationsStayWithinWhatASavedBlockMayHold) {
    // Erodibility 0 in the first column, 1 elsewhere, and a depth of 1e6 m as the range factor: the
    // erodible columns would fall about 1e6 m below the others.
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i)
            _domain->at(i, j)->setErodibility(std::vector<double>(1, i == 0 ? 0.0 : 1.0), 1e30, 0.0);
    }
    // Matches the profiles set above: the largest value is 1 and the mean is (0 + 9 x 1) / 10 =
    // 0.9.
    _domain->setErodibilityStatistics(1.0, 0.9);
    _domain->computeAlteredTopography(1e6, _generator);
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_NEAR(_domain->at(0, j)->getAlteredElevation(), 5.0, 1e-4);
        // The fall of about 1e6 m is cut at exactly -1e5, hence no tolerance here, while the
        // column of zero erodibility stays at its top.
        for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(_domain->at(i, j)->getAlteredElevation(), -1e5) << i;
    }
}

TEST_F(RouteSearchTest, DownstreamWalkReachesTheMarginLine) {
    // Coming from (-1, 2) into (0, 2) sets the walk off along +x, the flow direction.
    ASSERT_TRUE(walk(-1, 2, 0, 2));
    EXPECT_EQ(_status, RouteStatus::OK);
    ASSERT_GE(_path.size(), 2u);
    EXPECT_EQ(_path.front().i, 0);
    EXPECT_EQ(_path.front().j, 2);
    EXPECT_DOUBLE_EQ(_path.front().z, 5.0);
    // The widened grid ends at i = 11; the first cell past the margin line is appended.
    EXPECT_EQ(_path.back().i, 12);
    EXPECT_TRUE(_domain->isCellPastMargin(_path.back().i, _path.back().j, false));
    // Successive cells differ by at most 1 in i and in j, so the route has no gaps.
    for (size_t k = 0; k + 1 < _path.size(); ++k) {
        EXPECT_LE(std::abs(_path[k + 1].i - _path[k].i), 1);
        EXPECT_LE(std::abs(_path[k + 1].j - _path[k].j), 1);
    }
}

TEST_F(RouteSearchTest, SameSeedGivesTheSameRoute) {
    std::vector<std::vector<PathCell>> routes;
    for (int run = 0; run < 2; ++run) {
        // A fresh seed and generator for each run: `_generator` has already been handed to the
        // set-up, and its state would carry over from one walk to the next.
        SeedGenerator seed;
        UniformDistributionGenerator generator(seed);
        ASSERT_TRUE(
            _domain->findSteepestPath(nullptr, generator, -1, 2, 0, 2, _point, _path, _status, DEPTH, false));
        routes.push_back(_path);
    }
    ASSERT_EQ(routes[0].size(), routes[1].size());
    for (size_t k = 0; k < routes[0].size(); ++k) {
        EXPECT_EQ(routes[0][k].i, routes[1][k].i);
        EXPECT_EQ(routes[0][k].j, routes[1][k].j);
    }
}

TEST_F(RouteSearchTest, UpstreamWalkClimbsToTheUpstreamMarginLine) {
    // Coming from (6, 2), the walk sets off against the flow. Margins of 2 cells reach to i = -2,
    // and the first cell past that line, -3, closes the path.
    ASSERT_TRUE(walk(6, 2, 5, 2, true));
    EXPECT_EQ(_status, RouteStatus::OK);
    EXPECT_EQ(_path.back().i, -3);
}

TEST_F(RouteSearchTest, BadStartsEndAtOnceAsTooShort) {
    // Zero erodibility at the start cell.
    _domain->at(3, 2)->setErodibility(std::vector<double>(1, 0.0), 1e30, 0.0);
    // The walk ends at its start cell before anything is stored in the path.
    EXPECT_FALSE(walk(2, 2, 3, 2));
    EXPECT_EQ(_status, RouteStatus::TOO_SHORT);
    EXPECT_TRUE(_path.empty());
    // A step higher than twice the depth.
    _domain->at(5, 2)->_zt = 20.0;
    // The start stands at 20 against 4.6 in the previous cell, a step of 15.4 m where 2 x 3 = 6 m
    // is the limit.
    EXPECT_FALSE(walk(4, 2, 5, 2));
    EXPECT_EQ(_status, RouteStatus::TOO_SHORT);
    // A start already past the margin line: nothing appended.
    EXPECT_FALSE(walk(11, 2, 12, 2));
    EXPECT_EQ(_status, RouteStatus::TOO_SHORT);
    EXPECT_TRUE(_path.empty());
}

TEST_F(RouteSearchTest, WalkNeedsTheMargins) {
    // A new domain, without the margins that the fixture sets on its own. The status is the
    // general TOO_SHORT, so the log has to tell the cause.
    auto domain = _world.make(4, 4);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    EXPECT_FALSE(
        domain->findSteepestPath(nullptr, _generator, -1, 1, 0, 1, _point, _path, _status, DEPTH, false));
    EXPECT_EQ(_status, RouteStatus::TOO_SHORT);
    EXPECT_TRUE(_world.sink.contains("Domain margins are not set yet"));
}

TEST_F(RouteSearchTest, RunningIntoTheChannelDependsOnThePathLength) {
    // A channel point on cell (2, j) for every row: a downstream walk from (0, 2) meets it.
    Grid2D<PointPair> cells(10.0, 10.0, 14, 9, 0.0, 0.0, 1);
    ChannelPoint point(Point3D(20.0, 20.0, 0.0));
    // The cell map covers the widened grid, 10 + 2 x 2 by 5 + 2 x 2 cells, so domain column 2 is
    // at index 4. All rows are filled because a step changes i by at most 1: the walk cannot get
    // past this column unnoticed.
    for (int32_t j = 0; j < 9; ++j) cells.at(2 + 2, j)->first = &point;
    // The path holds just the start cell (1, 2) when the channel is met. One cell is too few for a
    // cutoff, yet the point met is still handed out.
    EXPECT_FALSE(walk(0, 2, 1, 2, false, &cells));
    EXPECT_EQ(_status, RouteStatus::TOO_SHORT);
    EXPECT_EQ(_point, &point);
    EXPECT_EQ(_path.size(), 1u);

    // Started one column earlier, the path has two cells, in columns 0 and 1, and counts as a
    // cutoff. The cell of the channel point is not stored.
    ASSERT_TRUE(walk(-1, 2, 0, 2, false, &cells));
    EXPECT_EQ(_status, RouteStatus::CUTOFF);
    EXPECT_EQ(_path.size(), 2u);
    EXPECT_EQ(_point, &point);

    // A point behind the upstream border stops the walk all the same, but fails it.
    ChannelPoint behind(Point3D(-15.0, 20.0, 0.0));
    for (int32_t j = 0; j < 9; ++j) cells.at(2 + 2, j)->first = &behind;
    // False together with CUTOFF: the return value has to be tested, because the status alone
    // reads like the success above.
    EXPECT_FALSE(walk(-1, 2, 0, 2, false, &cells));
    EXPECT_EQ(_status, RouteStatus::CUTOFF);
}

TEST_F(RouteSearchTest, EscapeModeKeepsOnlyCellsAheadAlongTheFlow) {
    // From (4, 2) after a step along +x on flat ground, every neighbour is as high: escape mode.
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i) _domain->at(i, j)->_zt = 5.0;
    }
    RouteSearch::Candidates candidates;
    // The first flag after the previous cell selects escape mode, and 2 x DEPTH is the limit for a
    // step.
    const int32_t n = RouteSearch::collectPathCandidates(*_domain, 4, 2, 5.0, 5.0, 3, 2, true, false,
                                                         2 * DEPTH, candidates);
    // Of the eight neighbours the three in column 5 remain, although none of them is lower. A
    // wrong count stops the test before the loop reads the lists.
    ASSERT_EQ(n, 3);
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        EXPECT_EQ(candidates.cells[static_cast<size_t>(k)].first, 5);
        sum += candidates.weights[static_cast<size_t>(k)];
    }
    // The weights are normalised over the kept cells.
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // A step straight against the flow turns the walk round.
    const int32_t back = RouteSearch::collectPathCandidates(*_domain, 4, 2, 5.0, 5.0, 5, 2, true, false,
                                                            2 * DEPTH, candidates);
    // The last step went from column 5 to 4, so ahead now means column 3.
    ASSERT_EQ(back, 3);
    for (int32_t k = 0; k < back; ++k) EXPECT_EQ(candidates.cells[static_cast<size_t>(k)].first, 3);
}

TEST_F(RouteSearchTest, SaturatedCellIndicesGiveNoOverflow) {
    // A centerline point that left the grid saturates its cell index to an end of the int32 range.
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 10; ++i) _domain->at(i, j)->_zt = 5.0;
    }
    // In int32, 4 - LOW would be 2147483652, past the maximum of 2147483647, and signed overflow
    // is undefined behaviour in C++. HIGH + 1 has the same problem when the neighbours of a
    // saturated cell are formed.
    constexpr int32_t LOW = std::numeric_limits<int32_t>::min();
    constexpr int32_t HIGH = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t i, j, pi, pj;
        int32_t count;  // -1: any count
    };
    // A saturated current cell lies far outside the grid and gives 0 candidates. With a saturated
    // previous cell the direction alone counts; where -1 is given, the bounds on the count are
    // still checked.
    const Case cases[] = {
        {4, 2, LOW, 2, 3},  // far behind along the flow: the cells ahead, as after one step
        {4, 2, 4, LOW, -1}, {4, 2, LOW, LOW, -1}, {4, 2, HIGH, HIGH, -1}, {HIGH, 2, HIGH - 1, 2, 0},
        {LOW, 2, 4, 2, 0},  {4, HIGH, 4, 2, 0},   {4, LOW, LOW, LOW, 0},
    };
    for (const Case& c : cases) {
        RouteSearch::Candidates candidates;
        const int32_t n = RouteSearch::collectPathCandidates(*_domain, c.i, c.j, 5.0, 5.0, c.pi, c.pj, true,
                                                             false, 2 * DEPTH, candidates);
        const std::string name = std::to_string(c.i) + "," + std::to_string(c.j) + " from " +
                                 std::to_string(c.pi) + "," + std::to_string(c.pj);
        if (c.count >= 0) {
            EXPECT_EQ(n, c.count) << name;
        }
        // A cell has eight neighbours, so 8 is the most there can be.
        EXPECT_TRUE(n >= 0 && n <= 8) << name;
        // The count is returned and also stored with the candidates, and the two must agree.
        EXPECT_EQ(n, candidates.count) << name;
    }
}

TEST_F(RouteSearchTest, NormalModeKeepsLowerCellsWeightedBySlopeAndStraightness) {
    RouteSearch::Candidates candidates;
    const double a = _domain->getExtrapolatedElevation(false, true, 4, 2, INT_MAX, INT_MAX, true);
    // 4.6 is the top of column 4, 5.0 - 0.1 x 4. The altered elevation is passed 1 m higher than
    // it is, so that neighbours count as lower and the list is not empty.
    const int32_t n = RouteSearch::collectPathCandidates(*_domain, 4, 2, 4.6, a + 1.0, 3, 2, false, false,
                                                         2 * DEPTH, candidates);
    ASSERT_GT(n, 0);
    // Straight ahead (5, 2) weighs most.
    int32_t best = 0;
    // Strictly greater keeps the first of equal weights; starting from index 0 relies on the check
    // above that n is positive.
    for (int32_t k = 1; k < n; ++k) {
        if (candidates.weights[static_cast<size_t>(k)] > candidates.weights[static_cast<size_t>(best)])
            best = k;
    }
    // Coming from (3, 2), cell (5, 2) needs no turn and lies straight down the slope.
    EXPECT_EQ(candidates.cells[static_cast<size_t>(best)], std::make_pair(5, 2));
}

/// Rough 8 x 6 fields (tops in metres, row j = 0 first) on which an upstream walk from column 6
/// wanders in escape mode: into its own trail (self intersection) or out past the downstream
/// border (an exit at the other end). Margins of 1 cell, channel depth 3 m, a fresh default seed.
TEST(RouteSearchWanderingWalks, EndWithTheirFailureStatus) {
    // The expected ends hang on the exact tops and on the random sequence, so a change in the
    // number or order of draws can turn these walks to another status.
    const struct {
        double direction;
        int32_t row;
        // 48 values for 8 columns by 6 rows: cell (i, j) is at j x 8 + i, so (6, 2) is entry 22,
        // which is 0.465 in the first case.
        std::vector<double> tops;
        RouteStatus status;
    } cases[] = {
        {45.0,
         2,
         {0.010, 0.512, 0.423, 0.153, 0.278, 0.534, 0.579, 0.420,  //
          0.261, 0.203, 0.409, 0.444, 0.643, 0.651, 0.570, 0.352,  //
          0.277, 0.156, 0.530, 0.319, 0.210, 0.620, 0.465, 0.611,  //
          0.496, 0.375, 0.469, 0.494, 0.653, 0.321, 0.474, 0.561,  //
          0.407, 0.471, 0.386, 0.596, 0.261, 0.480, 0.695, 0.631,  //
          0.183, 0.363, 0.371, 0.385, 0.528, 0.420, 0.551, 0.849},
         RouteStatus::SELF_INTERSECTION},
        {90.0,
         3,
         {0.044, 0.198, 0.343, 0.235, 0.533, 0.645, 0.360, 0.747,  //
          0.094, 0.249, 0.451, 0.498, 0.535, 0.315, 0.522, 0.491,  //
          0.066, 0.546, 0.499, 0.185, 0.264, 0.513, 0.744, 0.772,  //
          0.190, 0.137, 0.354, 0.552, 0.668, 0.691, 0.655, 0.493,  //
          0.342, 0.306, 0.207, 0.487, 0.472, 0.706, 0.720, 0.804,  //
          0.242, 0.095, 0.416, 0.622, 0.401, 0.517, 0.583, 0.752},
         RouteStatus::WRONG_EXIT},
    };
    for (const auto& c : cases) {
        // World, domain and generator are new for each case, so the second walk does not depend on
        // draws made for the first.
        test::DomainWorld world;
        std::unique_ptr<Domain> domain = world.make(8, 6);
        for (int32_t j = 0; j < 6; ++j) {
            for (int32_t i = 0; i < 8; ++i) domain->at(i, j)->_zt = c.tops[static_cast<size_t>(j * 8 + i)];
        }
        domain->setMargins(1, 1);
        domain->setSlopeAndFlowDirection(0.0, c.direction);
        SeedGenerator seed;
        UniformDistributionGenerator generator(seed);
        // Takes the generator before the walk does, so this call belongs to the sequence that
        // leads to the expected end.
        domain->computeAlteredTopography(3.0, generator);
        ChannelPoint* point = nullptr;
        std::vector<PathCell> path;
        RouteStatus status = RouteStatus::NOT_WALKED;
        // Starts in column 6 coming from column 7, which heads the walk upstream, as the last
        // argument asks.
        EXPECT_FALSE(
            domain->findSteepestPath(nullptr, generator, 7, c.row, 6, c.row, point, path, status, 3.0, true));
        EXPECT_EQ(status, c.status) << Domain::pathFailureName(status);
        // Two cells or more show that the walk got under way and was not refused at its start,
        // where the path would be empty.
        EXPECT_GE(path.size(), 2u) << Domain::pathFailureName(c.status);
    }
}

}  // namespace
}  // namespace ravol
