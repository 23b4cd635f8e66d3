/*
 * Drives a whole simulator through its public interface and checks how wells end a run, what the
 * two statistics files hold, and when wells may be added or deleted. Each test gets a fresh
 * fixture with the grid, the sink and the output files already set, then goes through init,
 * newSequence and run in that order, with wells added between init and newSequence. The first two
 * tests call endRun before they read the statistics files back. The last one checks refusals both
 * by the answer and by the message recorded in the sink.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "kernel/wells/WellStat.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// The newline that ends the text adds no empty line, so the result's size is the header plus the
// rows, which the row counts below rely on.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

// Separators plus one: "a;b;c" gives 3. An empty line gives 1, and a trailing ';' counts as one
// more, empty field.
size_t fieldCount(const std::string& line) {
    size_t count = 1;
    for (const char c : line) count += c == ';' ? 1 : 0;
    return count;
}

/// A fluvial simulator on a small 40 by 30 grid of 10 m cells, its messages recorded, writing the
/// statistics and centerline statistics at every iteration into a temporary folder.
struct ConditionedRunFixture : ::testing::Test {
    // Declared before the simulator, so the folder outlives it: members are destroyed in reverse
    // order.
    TempDir dir;
    std::unique_ptr<iSimulator> sim{createSimulator()};
    // Bound to the simulator's own tracer, so `sim` has to be declared first.
    Tracer& tracer = *sim->getTracer();
    RecordingSink sink;

    ConditionedRunFixture() {
        sink.attach(tracer);
        iParameters& p = *sim->getParameters();
        p.setInt("DOMAIN_NX", 40);
        p.setInt("DOMAIN_NY", 30);
        tracer.setStatsFileName(dir.file("Stats.csv"));
        tracer.setCenterlineStatsFileName(dir.file("CenterlineStats.csv"));
        tracer.setStatsEveryInterval(true);
        tracer.setCenterlineStatsOn(true);
        tracer.setStatsInterval(1);
    }

    /// A keyword well file of one point-bar sample, 0.5 m thick, just under the initial surface.
    std::string wellFile(const std::string& name, double x, double y) {
        // The single row "2 0.5" is read through the column keys: facies 2 in column 1, depth 0.5
        // in column 2.
        std::ostringstream text;
        text << "X_WELL=" << x << "\nY_WELL=" << y << "\nZ_BOTTOM=-0.5\nZ_TOP=0\n"
             << "FACIES_COLUMN=1\nDEPTH_COLUMN=2\n~Ascii\n2 0.5\n";
        return dir.write(name, text.str());
    }

    /// Runs in chunks until the run answers other than 0 or `limit` iterations are done.
    RunStatus runUpTo(uint32_t limit) {
        RunStatus code = 0;
        // The limit is rounded up to whole chunks of 50: 1000 allows 20 calls, 120 would run up to
        // 150 iterations. A limit of 0 runs nothing and returns 0.
        for (uint32_t done = 0; code == 0 && done < limit; done += 50) code = sim->run(50);
        return code;
    }
};

TEST_F(ConditionedRunFixture, RunStopsOnceBothWellsAreHonoured) {
    // A free regional avulsion would send the river away from the wells on so small a domain.
    sim->getParameters()->setInt("AV_REG_FREQ", 0);
    ASSERT_EQ(sim->init(false), RunStatusCode::SUCCESS);
    ASSERT_TRUE(sim->setUserClasses(UserClassList()));
    ASSERT_TRUE(sim->addWellFromFile("North", wellFile("north.txt", 150, 250), ""));
    ASSERT_TRUE(sim->addWellFromFile("East", wellFile("east.txt", 350, 100), ""));
    sim->getParameters()->setBool("COND_WELL_STOP_HONORED", true);
    ASSERT_NE(sim->checkParameters(), RunStatusCode::PARAMETER_ERROR) << sim->getLastMessage();
    ASSERT_EQ(sim->newSequence(), RunStatusCode::SUCCESS);
    // Code 8 has to come within 1000 iterations; a run that is still going by then returns 0 and
    // fails here.
    ASSERT_EQ(runUpTo(1000), 8) << sim->getLastMessage();
    EXPECT_EQ(sim->getLastMessage(), "All wells are honored");
    EXPECT_TRUE(sink.contains("All wells are honored"));
    EXPECT_FALSE(sim->addWell("Late", Core("Late", nullptr)));

    const std::vector<WellStat> stats = sim->getDomain()->getConditioningStats();
    // One entry for each of the two wells, then the global one, last.
    ASSERT_EQ(stats.size(), 3u);
    const WellStat& total = stats.back();
    EXPECT_TRUE(total.isGlobal());
    // The only sample of either well is point bar, so the data are all sand.
    EXPECT_NEAR(total.value(WellStat::Sand, WellStat::Data), 1.0, 1e-9);
    EXPECT_GT(total.value(WellStat::Sand, WellStat::Match), 0.0);
    EXPECT_EQ(sim->endRun(), RunStatusCode::SUCCESS);

    const std::vector<std::string> stat = lines(TempDir::read(dir.file("Stats.csv")));
    ASSERT_GE(stat.size(), 2u);
    EXPECT_EQ(stat[0], Tracer::STATS_HEADER);
    for (const std::string& line : stat) {
        EXPECT_EQ(fieldCount(line), 38u) << line;
        // An empty last field would still be counted above, so a stray final ';' is looked for on
        // its own.
        EXPECT_NE(line.back(), ';');
    }
    // With an interval of 1 there is one row per iteration, after the header.
    EXPECT_EQ(stat.size() - 1, static_cast<size_t>(sim->getIteration()));
    const std::vector<std::string> centerline = lines(TempDir::read(dir.file("CenterlineStats.csv")));
    ASSERT_GE(centerline.size(), 2u);
    EXPECT_EQ(centerline[0], Tracer::CENTERLINE_STATS_HEADER);
    for (const std::string& line : centerline) EXPECT_EQ(fieldCount(line), 11u) << line;
}

TEST_F(ConditionedRunFixture, AllProportionsWidenEveryLine) {
    tracer.setStatsAllProportions(true);
    ASSERT_EQ(sim->init(false), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim->newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim->run(20), RunStatusCode::SUCCESS) << sim->getLastMessage();
    EXPECT_EQ(sim->endRun(), RunStatusCode::SUCCESS);
    const std::vector<std::string> stat = lines(TempDir::read(dir.file("Stats.csv")));
    // The header and 20 rows, one per iteration.
    ASSERT_EQ(stat.size(), 21u);
    EXPECT_EQ(stat[0], Tracer::STATS_HEADER_ALL_PROPORTIONS);
    for (const std::string& line : stat) EXPECT_EQ(fieldCount(line), 50u) << line;
}

TEST_F(ConditionedRunFixture, WellsChangeOnlyBeforeTheFirstIteration) {
    EXPECT_FALSE(sim->addWellFromFile("North", wellFile("north.txt", 150, 250), ""));
    EXPECT_TRUE(sink.contains("Simulator not ready (call init method first)"));
    ASSERT_EQ(sim->init(false), RunStatusCode::SUCCESS);
    ASSERT_TRUE(sim->addWellFromFile("North", wellFile("north.txt", 150, 250), ""));
    ASSERT_EQ(sim->newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim->run(1), RunStatusCode::SUCCESS) << sim->getLastMessage();
    // Forgets the earlier messages, so those found below come from the refused calls after the
    // first iteration.
    sink.clear();
    EXPECT_FALSE(sim->addWellFromFile("East", wellFile("east.txt", 350, 100), ""));
    EXPECT_TRUE(sink.logged(ERROR, "Only add well before first iteration"));
    EXPECT_TRUE(sink.contains("Add well East"));
    EXPECT_FALSE(sim->deleteWell("North"));
    EXPECT_TRUE(sink.logged(ERROR, "Only delete well before first iteration"));
}

}  // namespace
}  // namespace ravol::test
