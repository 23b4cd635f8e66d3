/*
 * Tests the list of border cells where a flow can enter a domain. Building chooses the cells from
 * the flow direction and the margins, weighting gives them a share that grows with their depth
 * below the highest cell, and picking draws one in proportion and marks it as tried. The order
 * matters: margins and direction must be set before building, and weighting needs a built list.
 * Weighting also clears the tried marks, so the tests weigh again before a new series of draws.
 */
#include "kernel/channel/EntryPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChannelTestSupport.h"
#include "kernel/deposition/DomainTestSupport.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {
namespace {

using EntryCells = std::vector<std::pair<int32_t, int32_t>>;

const std::string ENTRY_POINTS_SOURCE = "src/kernel/channel/EntryPoints.cpp";

EntryCells cellsOf(const EntryPoints& entries) {
    EntryCells cells;
    for (const EntryPoints::Entry& e : entries.entries()) cells.emplace_back(e.i, e.j);
    return cells;
}

/// Cells (fixed, first), (fixed, first + 1), ... of a column, or of a row when `row`.
EntryCells line(bool row, int32_t fixed, const std::vector<int32_t>& along) {
    EntryCells cells;
    for (int32_t k : along) cells.push_back(row ? std::make_pair(k, fixed) : std::make_pair(fixed, k));
    return cells;
}

EntryCells join(EntryCells a, const EntryCells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// Azimuth [degrees] of a flow of angle atan2(fy, fx) from the local +x axis.
double azimuth(double fx, double fy) {
    // Azimuths turn clockwise from +y, while atan2 turns the other way from +x, hence 90 minus the
    // angle: (2, 1) gives about 63.4. Flows toward -x and +y come out negative here, (-2, 1) as
    // about -63.4.
    return 90.0 - std::atan2(fy, fx) * 180.0 / 3.14159265;
}

/// A 4 x 3 domain of 10 m cells with margins of 1 cell along x and 2 along y: i runs over -1 .. 4,
/// j over -2 .. 4.
TEST(EntryPointsBuild, BorderCellsFollowTheFlowDirection) {
    const std::vector<int32_t> allI = {-1, 0, 1, 2, 3, 4};
    const std::vector<int32_t> allJ = {-2, -1, 0, 1, 2, 3, 4};
    struct Case {
        const char* name;
        double direction;
        EntryCells expected;
    };
    // The side facing the main component is listed whole. The other side is thinned by R, the
    // rounded ratio of the larger to the smaller component (2.6 gives 3): counting its cells from
    // 0 at the low end, counts R + 1, 2R + 1 and so on are kept. With R = 2 the row from i = -1
    // keeps counts 3 and 5, which are i = 2 and 4. For a flow toward -x, i = 4 is already in the
    // column, so it is not repeated.
    const std::vector<Case> cases = {
        {"+x: upstream column i = -mx", 90.0, line(false, -1, allJ)},
        {"-x: upstream column i = nx + mx - 1", 270.0, line(false, 4, allJ)},
        {"+y: upstream row j = -my", 0.0, line(true, -2, allI)},
        {"-y: upstream row j = ny + my - 1", 180.0, line(true, 4, allI)},
        {"45 degrees, R = 1: row from its third cell", azimuth(1.0, 0.9),
         join(line(false, -1, allJ), line(true, -2, {1, 2, 3, 4}))},
        {"x twice y, R = 2: row cells of counts 3 and 5", azimuth(2.0, 1.0),
         join(line(false, -1, allJ), line(true, -2, {2, 4}))},
        {"y twice x, R = 2: column cells of counts 3 and 5", azimuth(1.0, 2.0),
         join(line(true, -2, allI), line(false, -1, {1, 3}))},
        {"y 2.6 times -x, R = 3: column cell of count 4", azimuth(-1.0, 2.6),
         join(line(true, -2, allI), line(false, 4, {2}))},
        {"-x twice y, R = 2: the shared corner is listed once", azimuth(-2.0, 1.0),
         join(line(false, 4, allJ), line(true, -2, {2}))},
        {"-x and -y at 45 degrees: the shared corner is listed once", azimuth(-1.0, -0.9),
         join(line(false, 4, allJ), line(true, 4, {1, 2, 3}))},
    };
    for (const Case& c : cases) {
        test::DomainWorld world;
        auto domain = world.make(4, 3);
        domain->setMargins(1, 2);
        domain->setSlopeAndFlowDirection(0.001, c.direction);
        EntryPoints entries;
        entries.build(*domain);
        EXPECT_EQ(cellsOf(entries), c.expected) << c.name;
        // Building only lists the cells; weights and total stay at 0 until the list is weighted.
        for (const EntryPoints::Entry& e : entries.entries()) {
            EXPECT_EQ(e.weight, 0.0) << c.name;
            EXPECT_EQ(e.tried, 0) << c.name;
        }
        EXPECT_EQ(entries.total(), 0.0) << c.name;
    }
}

TEST(EntryPointsBuild, RebuildReplacesTheList) {
    test::DomainWorld world;
    auto domain = world.make(4, 3);
    domain->setMargins(1, 2);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    EntryPoints entries;
    entries.build(*domain);
    domain->setSlopeAndFlowDirection(0.001, 0.0);
    entries.build(*domain);
    EXPECT_EQ(cellsOf(entries), line(true, -2, {-1, 0, 1, 2, 3, 4}));
    entries.clear();
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(entries.total(), 0.0);
}

TEST(EntryPointsBuild, MarginsNotSetRaiseEmptyList) {
    test::DomainWorld world;
    auto domain = world.make(4, 3);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    EntryPoints entries;
    test::expectInvariant([&] { entries.build(*domain); }, "!empty()", ENTRY_POINTS_SOURCE);
    EXPECT_TRUE(world.sink.contains("Domain margins are not set yet"));
    EXPECT_TRUE(entries.empty());
}

/// Flow along +x, no margins: the entries are the cells (0, j) of a 3 x 3 grid, whose altered
/// elevations the tests set.
class EntryPointsWeightTest : public ::testing::Test {
protected:
    void SetUp() override {
        _domain = _world.make(3, 3);
        _domain->setMargins(0, 0);
        _domain->setSlopeAndFlowDirection(0.001, 90.0);
        _entries.build(*_domain);
    }

    void setElevations(const std::vector<double>& z, double depth) {
        for (size_t j = 0; j < z.size(); ++j)
            _domain->at(0, static_cast<int32_t>(j))->setAlteredElevation(z[j]);
        // The weights are computed from the elevations at this moment, so the cells must be set
        // before this call.
        _entries.weight(*_domain, depth);
    }

    std::vector<double> weights() const {
        std::vector<double> result;
        for (const EntryPoints::Entry& e : _entries.entries()) result.push_back(e.weight);
        return result;
    }

    test::DomainWorld _world;
    std::unique_ptr<Domain> _domain;
    EntryPoints _entries;
    SeedGenerator _seed;
};

TEST_F(EntryPointsWeightTest, WeightsRiseWithDepthBelowTheHighestCell) {
    struct Case {
        const char* name;
        std::vector<double> elevations;
        double depth;
        std::vector<double> weights;
    };
    // A weight is the highest elevation minus the cell's own, plus a hundredth of the depth: 5 - 3
    // + 0.02 = 2.02. The last term gives the highest cell, or a flat border, a chance to be drawn;
    // with depth 0 the highest cell has none.
    const std::vector<Case> cases = {
        {"uneven border", {5.0, 3.0, 4.0}, 2.0, {0.02, 2.02, 1.02}},
        {"flat border", {1.5, 1.5, 1.5}, 4.0, {0.04, 0.04, 0.04}},
        {"no depth: the highest cell weighs 0", {-1.0, 0.0, -3.0}, 0.0, {1.0, 0.0, 3.0}},
    };
    for (const Case& c : cases) {
        setElevations(c.elevations, c.depth);
        double sum = 0.0;
        for (size_t k = 0; k < c.weights.size(); ++k) {
            EXPECT_NEAR(weights()[k], c.weights[k], 1e-12) << c.name << " entry " << k;
            sum += c.weights[k];
        }
        EXPECT_NEAR(_entries.total(), sum, 1e-12) << c.name;
    }
}

TEST_F(EntryPointsWeightTest, WeightingAnEmptyListRaises) {
    EntryPoints empty;
    test::expectInvariant([&] { empty.weight(*_domain, 3.0); }, "!empty()", ENTRY_POINTS_SOURCE);
}

TEST_F(EntryPointsWeightTest, PickOnAnEmptyListAnswersFalse) {
    EntryPoints empty;
    EntryPoints::Entry entry;
    EXPECT_FALSE(empty.pick(_seed, entry));
}

TEST_F(EntryPointsWeightTest, DrawsOnTriedEntriesOnlyAnswerFalse) {
    // Only the lowest cell has weight: once tried, every draw falls on it again.
    setElevations({0.0, 10.0, 10.0}, 0.0);
    EntryPoints::Entry entry;
    ASSERT_TRUE(_entries.pick(_seed, entry));
    EXPECT_EQ(std::make_pair(entry.i, entry.j), std::make_pair(0, 0));
    EXPECT_EQ(entry.tried, 1);
    // A tried entry keeps its share of the draw, so here the pick gives up and answers false
    // instead of turning to the cells of weight 0.
    EXPECT_FALSE(_entries.pick(_seed, entry));
    EXPECT_EQ(_entries.entries()[1].tried, 0);
    EXPECT_EQ(_entries.entries()[2].tried, 0);
    // Weighting again clears the tried flags.
    _entries.weight(*_domain, 0.0);
    EXPECT_TRUE(_entries.pick(_seed, entry));
    EXPECT_EQ(std::make_pair(entry.i, entry.j), std::make_pair(0, 0));
}

TEST_F(EntryPointsWeightTest, PicksNeverRepeatAnEntryAndFollowTheSeed) {
    setElevations({1.0, 1.0, 1.0}, 1.0);
    const auto sequence = [&](SeedGenerator& seed) {
        // Clears the marks left by the previous run, so that both runs start alike and depend on
        // the seed alone.
        _entries.weight(*_domain, 1.0);
        std::vector<int32_t> picked;
        EntryPoints::Entry entry;
        while (_entries.pick(seed, entry)) picked.push_back(entry.j);
        return picked;
    };
    SeedGenerator first;
    SeedGenerator second;
    const std::vector<int32_t> a = sequence(first);
    EXPECT_EQ(sequence(second), a);
    // The draws can stop before the three cells are used up, since falling on tried entries ends
    // the loop; so only a non-empty list without repeats is required.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(std::set<int32_t>(a.begin(), a.end()).size(), a.size());
}

TEST_F(EntryPointsWeightTest, PicksFollowTheWeights) {
    // Weights 3, 1 and 0: shares 0.75, 0.25 and none.
    setElevations({0.0, 2.0, 3.0}, 0.0);
    _entries.weight(*_domain, 0.0);
    std::vector<int> counts(3, 0);
    const int trials = 4000;
    for (int t = 0; t < trials; ++t) {
        // Without weighting again the entry drawn before would stay marked, and the counts would
        // no longer be those of independent draws. With 4000 draws the standard deviation of a
        // share is about 0.007, well inside 0.03.
        _entries.weight(*_domain, 0.0);
        EntryPoints::Entry entry;
        ASSERT_TRUE(_entries.pick(_seed, entry));
        ++counts[static_cast<size_t>(entry.j)];
    }
    EXPECT_NEAR(counts[0] / double(trials), 0.75, 0.03);
    EXPECT_NEAR(counts[1] / double(trials), 0.25, 0.03);
    EXPECT_EQ(counts[2], 0);
}

TEST_F(EntryPointsWeightTest, WeightsBelowTheDrawRaise) {
    // A negative depth gives weights -10, 0 and 5: the draw lies in [-5, 0], above the partial sums
    // -10, -10 and -5 (but for a draw of exactly -5).
    setElevations({10.0, 0.0, -5.0}, -1000.0);
    EntryPoints::Entry entry;
    test::expectInvariant([&] { _entries.pick(_seed, entry); }, "tot >= alea", ENTRY_POINTS_SOURCE);
}

}  // namespace
}  // namespace ravol
