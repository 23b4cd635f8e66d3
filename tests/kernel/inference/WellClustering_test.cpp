/*
 * Checks how MeanderCalculator::clusterWellUnits merges the levels of well cores into stacked
 * vertical units until a wanted number remains. Each case builds synthetic cores from a function
 * of height, runs the clustering through the fixture, then reads the units, merge distances,
 * message and log lines left in the fixture's members. The unit count goes in as a request and
 * comes back as a result. Those members are overwritten by the next run, so expectations belong
 * right after the run they describe.
 */
#include "kernel/inference/WellClustering.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::INFO;
using test::Logged;

using namespace ravol::test::codes;

/// A vertical core of 1 m beds from `head` down to `head` - `count`; `code(k)` gives the bed whose base
/// lies k metres above the core's bottom.
Core core(double head, int count, const std::function<uint8_t(int)>& code) {
    Core c("well", nullptr);
    c.setZ(head);
    // Beds go in from the top down while k counts from the bottom. With a head of 5 and 55 beds, k
    // = 54 comes first with its base at 4 m, and k = 0 comes last with its base at -50 m.
    for (int k = count - 1; k >= 0; --k) {
        c.addDepositSample(code(k), head - count + k, 0, 0, "", 1e30, "");
    }
    return c;
}

/// 100 levels of 1 m from -100 m to 0 m.
Core column(const std::function<uint8_t(int)>& code) {
    return core(0.0, 100, code);
}

// Gives each test its own tracer, recording sink and temporary working folder, because the
// clustering writes its debug files under relative names.
class WellClusteringTest : public ::testing::Test {
protected:
    void SetUp() override {
        _sink.attach(_tracer);
        // A non-empty start value makes an empty message afterwards proof that the call cleared
        // it.
        _message = "previous";
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_dir.path());
    }
    void TearDown() override {
        // Leaves the temporary folder before the members, `_dir` among them, are destroyed.
        std::filesystem::current_path(_previous);
        EXPECT_TRUE(MeanderCalculator::_message.empty()) << "the text stays with its caller";
    }

    // Runs one clustering on fresh units. `count` is only the request: the call rewrites
    // `_units.count`, for example from INT_MAX to 1. `_success` starts false, so a true value can
    // only come from the call, whereas `_message` keeps its earlier text until the call replaces
    // it.
    WellUnits cluster(const std::vector<Core>& cores, int32_t count, bool channelized = false) {
        _units = WellUnits();
        _units.count = count;
        _success = false;
        return MeanderCalculator::clusterWellUnits(cores, &_tracer, _units, &_success, channelized, _message);
    }

    Tracer _tracer;
    test::RecordingSink _sink;
    test::TempDir _dir;
    std::filesystem::path _previous;
    WellUnits _units;
    bool _success = false;
    /// The text of the last clustering.
    std::string _message;
};

// INT_MAX means that no count is requested. Joining 100 levels into one unit takes 99 merges,
// hence 99 distances.
TEST_F(WellClusteringTest, WithoutCountOneUnitSpansTheWells) {
    const WellUnits result = cluster({column([](int k) { return k < 30 ? PB : OB; })}, INT_MAX);
    EXPECT_TRUE(_success);
    EXPECT_EQ(_units.count, 1);
    EXPECT_EQ(_units.levelCounts, std::vector<int32_t>{100});
    EXPECT_EQ(_units.bottomElevations, std::vector<double>{-100.0});
    EXPECT_EQ(_units.topElevations, std::vector<double>{0.0});
    EXPECT_EQ(_units.mergeDistances.size(), 99u);
    EXPECT_EQ(result.levelCounts, _units.levelCounts);
    EXPECT_TRUE(_sink.logged(INFO, "Geological Units from Wells. Last merges:"));
    EXPECT_EQ(_message, "");
    EXPECT_FALSE(std::filesystem::exists("clustering_sand.csv"));
    EXPECT_FALSE(std::filesystem::exists("wells_sand.vpc"));
}

TEST_F(WellClusteringTest, CountOf99RecordsTheFirstMerge) {
    // Sand and mud alternate level by level, except levels 40 and 41, both sand: the only pair at distance 0.
    cluster({column([](int k) { return (k <= 41 ? k % 2 == 0 || k == 41 : k % 2 == 1) ? PB : OB; })}, 99);
    EXPECT_EQ(_units.count, 99);
    std::vector<int32_t> expected(99, 1);
    expected[40] = 2;
    EXPECT_EQ(_units.levelCounts, expected);
    EXPECT_EQ(_units.mergeDistances.front(), 0.0);
    // Merging runs on after the requested count is met: one merge already leaves 99 units, yet a
    // second distance is recorded. It is 1 because sand and mud neighbours differ fully.
    EXPECT_EQ(_units.mergeDistances[1], 1.0);
    // Equal distances everywhere: the lowest pair goes first.
    cluster({column([](int) { return PB; })}, 99);
    expected.assign(99, 1);
    expected[0] = 2;
    EXPECT_EQ(_units.levelCounts, expected);
}

TEST_F(WellClusteringTest, UnitsChainFromTheLowestBottomToTheHighestHead) {
    // Two wells: 55 m from +5 m, 80 m from 0 m; the range is -80 m to +5 m.
    const std::vector<Core> cores = {core(5.0, 55, [](int k) { return k % 9 < 4 ? PB : OB; }),
                                     core(0.0, 80, [](int k) { return k % 13 < 3 ? PB : MP; })};
    cluster(cores, 5);
    // These two assertions stop the test before the loop below could index past the end of shorter
    // vectors.
    ASSERT_EQ(_units.count, 5);
    ASSERT_EQ(_units.bottomElevations.size(), 5u);
    EXPECT_DOUBLE_EQ(_units.bottomElevations.front(), -80.0);
    EXPECT_NEAR(_units.topElevations.back(), 5.0, 1e-9);
    int32_t levels = 0;
    for (size_t u = 0; u < 5; ++u) {
        levels += _units.levelCounts[u];
        // The 85 m range is cut into 100 levels of 0.85 m, whatever the 1 m beds are, so a unit of
        // 20 levels is 17 m thick.
        EXPECT_NEAR(_units.topElevations[u] - _units.bottomElevations[u], 0.85 * _units.levelCounts[u], 1e-9);
        if (u + 1 < 5) {
            EXPECT_DOUBLE_EQ(_units.topElevations[u], _units.bottomElevations[u + 1]);
        }
    }
    EXPECT_EQ(levels, 100);
    EXPECT_TRUE(_sink.logged(INFO, "Geological Units from Wells for 5 Intervals. Last merges:"));
}

// Units are recorded only after a merge, which leaves between 99 and 1 of them. 0 and -3 lie below
// that range, 250 above it, and 100 is the state before the first merge. Such a request still
// succeeds with the full merge history, but the count comes back as INT_MAX.
TEST_F(WellClusteringTest, CountsThatNeverMatchRecordNoUnit) {
    for (int32_t count : {0, -3, 100, 250}) {
        cluster({column([](int k) { return k % 3 == 0 ? PB : OB; })}, count);
        EXPECT_TRUE(_success) << count;
        EXPECT_EQ(_units.count, INT_MAX) << count;
        EXPECT_TRUE(_units.levelCounts.empty()) << count;
        EXPECT_TRUE(_units.bottomElevations.empty()) << count;
        EXPECT_TRUE(_units.topElevations.empty()) << count;
        EXPECT_EQ(_units.mergeDistances.size(), 99u) << count;
    }
}

TEST_F(WellClusteringTest, MudPlugsAreChannelizedButNotSand) {
    // Point bar in the lower half, mud plug in the upper half.
    const std::vector<Core> cores = {column([](int k) { return k < 50 ? PB : MP; })};
    cluster(cores, 2);
    EXPECT_EQ(_units.levelCounts, (std::vector<int32_t>{50, 50}));
    // A unit goes by the number of its lowest level, so the last merge joins the halves as #0 and
    // #50.
    EXPECT_TRUE(_sink.loggedStartingWith(INFO, "  Merging #0 and #50 with distance = "));
    // Channelized, every level has a share of 1: the lowest pairs merge one after the other.
    _sink.clear();
    cluster(cores, 2, true);
    // Unit 0 absorbs levels 1 to 98 in turn. After those 98 merges two units remain, of 99 levels
    // and 1 level.
    EXPECT_EQ(_units.levelCounts, (std::vector<int32_t>{99, 1}));
    EXPECT_EQ(_units.mergeDistances, std::vector<double>(99, 0.0));
    const std::vector<Logged> logged = _sink.logged();
    // The sink was cleared before this run, so the five lines are its title and the last four
    // merges, #96 to #99.
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[1], (Logged{INFO, "  Merging #0 and #96 with distance = 0"}));
    EXPECT_EQ(logged[4], (Logged{INFO, "  Merging #0 and #99 with distance = 0"}));
}

TEST_F(WellClusteringTest, CallersCoresAreUnchanged) {
    // Together the wells span -100 m to 3 m, so a level is 1.03 m thick and does not line up with
    // the 1 m beds.
    std::vector<Core> cores = {column([](int k) { return k % 4 == 0 ? MP : OB; }),
                               core(3.0, 20, [](int k) { return k % 2 ? PB : OB; })};
    const std::string before = cores[0].toText() + cores[1].toText();
    cluster(cores, 3, true);
    EXPECT_EQ(cores[0].toText() + cores[1].toText(), before);
}

TEST_F(WellClusteringTest, WellsWithoutSamples) {
    // No well and a well without beds must fail alike. The null function is never called, since a
    // count of 0 skips the loop in `core`.
    for (const std::vector<Core>& cores : {std::vector<Core>{}, std::vector<Core>{core(2.0, 0, nullptr)}}) {
        _units = WellUnits();
        _units.count = 4;
        // Called directly to check the returned units too: the requested 4 survives here, unlike a
        // count that cannot be matched.
        EXPECT_EQ(
            MeanderCalculator::clusterWellUnits(cores, &_tracer, _units, &_success, false, _message).count,
            4);
        EXPECT_FALSE(_success);
        EXPECT_EQ(_message, "Cannot build geological units: the wells hold no sample");
        EXPECT_TRUE(_units.mergeDistances.empty());
    }
}

TEST_F(WellClusteringTest, DebugLevelWritesTheCurveAndTheMerges) {
    _tracer.setVerbosity(5);
    cluster({column([](int k) { return k < 50 ? PB : MP; })}, 2, true);
    EXPECT_TRUE(_success);
    const std::string merges = test::TempDir::read("clustering_channelized.csv");
    EXPECT_EQ(merges.rfind("Iteration Distance\n1 0 \n2 0 \n", 0), 0u);
    // One header line and 99 merges.
    EXPECT_EQ(std::count(merges.begin(), merges.end(), '\n'), 100);
    EXPECT_NE(merges.find("\n99 0 \n"), std::string::npos);
    const std::string curve = test::TempDir::read("wells_channelized.vpc");
    EXPECT_NE(curve.find("PB"), std::string::npos);
    // Has to come before the link below, which takes this very name.
    EXPECT_FALSE(std::filesystem::exists("clustering_sand.csv"));

    // A link where the merges would go: refused, the units are still complete.
    const std::string target = _dir.write("target.txt", "keep me");
    std::filesystem::create_symlink(target, "clustering_sand.csv");
    cluster({column([](int k) { return k < 50 ? PB : MP; })}, 2);
    EXPECT_FALSE(_success);
    EXPECT_EQ(_message, "Cannot open clustering results file");
    // The failed file costs only the success flag and the message; the units are filled in all the
    // same.
    EXPECT_EQ(_units.levelCounts, (std::vector<int32_t>{50, 50}));
    EXPECT_EQ(test::TempDir::read(target), "keep me");
}

}  // namespace
}  // namespace ravol
