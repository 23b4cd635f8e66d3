/*
 * Drives a Simulator through its life cycle and compares the status codes it returns, the last
 * message it keeps and the messages its tracer sends to a recording sink. The working order of
 * calls is init, newSequence, run, endRun; several tests break that order, or feed values the
 * checks refuse, to pin down how the simulator answers and what it still holds afterwards. The
 * sink adds up messages over a whole test, so it is cleared before a step whose messages are
 * compared in full. SimulatorProbe reaches parts that the simulator's own interface does not
 * return, such as the mass balance.
 */
#include "kernel/engine/Simulator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimulatorTestSupport.h"
#include "interface/RunStatus.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// Compared as a whole entry, level and text together. The entries from logged() carry the bare
// text, while texts() and messages() keep the line as sent, with its level prefix and final
// newline.
const Logged NOT_READY{WARNING, "Simulator not ready (call init method first)"};

using SimulatorLifecycle = SimulatorFixture;

// The object comes from the factory and is owned here through the interface pointer. Parameters,
// tracer and meander calculator exist from construction on, while the domain waits for init and
// the channel for a sequence, so a caller may configure a simulator before init but must expect
// null from getDomain and getChannel.
TEST_F(SimulatorLifecycle, NewSimulatorIsNotReady) {
    std::unique_ptr<iSimulator> created(createSimulator());
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->isReady(false));
    EXPECT_EQ(created->getIteration(), 0u);
    EXPECT_EQ(created->getDomain(), nullptr);
    EXPECT_EQ(created->getChannel(), nullptr);
    EXPECT_EQ(created->getInitialSeed(), 165426111);
    EXPECT_EQ(created->getUpperLimitRoom(), INT_MAX);
    EXPECT_NE(created->getParameters(), nullptr);
    EXPECT_NE(created->getTracer(), nullptr);
    EXPECT_NE(created->getMeanderCalculator(), nullptr);
    EXPECT_TRUE(created->getLastMessage().empty());
}

// The flag decides whether the refusal is told, never what is returned. The silent call comes
// first, so the empty sink proves that the one message found later belongs to isReady(true).
TEST_F(SimulatorLifecycle, ReadinessWarnsOnlyWhenAsked) {
    EXPECT_FALSE(sim.isReady(false));
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_FALSE(sim.isReady(true));
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.logged()[0], NOT_READY);
    // The raw message carries the number 3 for a warning; this ties the number to the level name
    // used in NOT_READY.
    EXPECT_EQ(sink.messages()[0].level, 3);
}

// The value 40 is dropped and not kept for a later init: the counter still reads 0 after the
// warning.
TEST_F(SimulatorLifecycle, SetIterationBeforeInitOnlyWarns) {
    sim.setIteration(40);
    EXPECT_EQ(sink.logged(), std::vector<Logged>{NOT_READY});
    EXPECT_EQ(sim.getIteration(), 0u);
}

TEST_F(SimulatorLifecycle, InitBuildsDomainAndNetwork) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    EXPECT_TRUE(sim.isReady(false));
    ASSERT_NE(sim.getDomain(), nullptr);
    EXPECT_EQ(sim.getDomain()->getNx(), 60);
    EXPECT_EQ(sim.getDomain()->getNy(), 50);
    EXPECT_EQ(sim.getIteration(), 0u);
    // init lays the grid but makes no channel.
    EXPECT_EQ(sim.getChannel(), nullptr);
    // The base level starts from the keyword's default, whatever its current value.
    params().setDouble("AG_EP_INIT_ELEV", 12.0);
    // This second init runs on a simulator that is already initialised, with 12.0 as the current
    // elevation; the result must equal the default and not 12.0.
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    EXPECT_DOUBLE_EQ(sim.getEquilibriumProfileElevation(), params().getDoubleDefault("AG_EP_INIT_ELEV"));
    // The area is that of one cell: 10 m x 10 m = 100.
    EXPECT_DOUBLE_EQ(SimulatorProbe::massBalance(sim)->area(), 100.0);
}

TEST_F(SimulatorLifecycle, StrictInitRefusesKeywordOutOfRange) {
    small();
    // Overrides the 60 that small() has just set, so the grid width is the one value changed to
    // something out of range.
    params().setInt("DOMAIN_NX", 10);
    EXPECT_EQ(sim.init(true), RunStatusCode::INIT_FAILED);
    EXPECT_FALSE(sim.isReady(false));
    // rfind with position 0 can match at the very start alone, so a result of 0 means "starts
    // with". The same idiom serves throughout these tests.
    EXPECT_EQ(sim.getLastMessage().rfind("Following parameters are out of range:", 0), 0u);
    EXPECT_NE(sim.getLastMessage().find("DOMAIN_NX"), std::string::npos);
    // One error, equal to the kept message: the finding is told once, not once by the check and
    // again by init.
    ASSERT_EQ(atLevel(ERROR).size(), 1u);
    EXPECT_EQ(atLevel(ERROR)[0], sim.getLastMessage());

    // A lenient init leaves them to the launch's check, which tells them once.
    sink.clear();
    EXPECT_EQ(sim.init(false), RunStatusCode::SUCCESS);
    EXPECT_TRUE(sim.isReady(false));
    EXPECT_TRUE(atLevel(ERROR).empty());
    // The lenient init left the simulator ready with DOMAIN_NX still at 10, so it is launch that
    // refuses, with PARAMETER_ERROR where the strict init answered INIT_FAILED.
    EXPECT_EQ(sim.launch(1), RunStatusCode::PARAMETER_ERROR);
    ASSERT_EQ(atLevel(ERROR).size(), 1u);
    EXPECT_EQ(atLevel(ERROR)[0], sim.getLastMessage());
}

TEST_F(SimulatorLifecycle, InitOfAnInitialisedSimulatorStartsAgain) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    // Moving the counter needs init but no sequence. The 50 gives the second init something
    // visible to reset.
    sim.setIteration(50);
    EXPECT_EQ(sim.getIteration(), 50u);
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getIteration(), 0u);
}

// A full start is needed first, so that there is a domain, a lav process and an aggradation
// generator to lose. What the user set (the width of 40) and the seed must survive, since clear is
// followed by a new init on the same settings.
TEST_F(SimulatorLifecycle, ClearKeepsParametersAndSeed) {
    small();
    params().setDouble("CHNL_WIDTH", 40.0);
    start();
    EXPECT_TRUE(sim.clear());
    EXPECT_FALSE(sim.isReady(false));
    EXPECT_EQ(sim.getDomain(), nullptr);
    EXPECT_EQ(SimulatorProbe::lavProcess(sim), nullptr);
    EXPECT_EQ(SimulatorProbe::aggGenerator(sim), nullptr);
    EXPECT_DOUBLE_EQ(params().getDouble("CHNL_WIDTH"), 40.0);
    EXPECT_GT(SimulatorProbe::leveeDecay(sim), 0.0);
    EXPECT_EQ(sim.getInitialSeed(), 165426111);
}

TEST_F(SimulatorLifecycle, NotReadyCodes) {
    EXPECT_EQ(sim.newSequence(), RunStatusCode::NOT_READY);
    // Compares the whole log, so it has to stand before run, which adds an entry of its own.
    EXPECT_EQ(sink.logged(), std::vector<Logged>{NOT_READY});
    EXPECT_EQ(sim.run(10), RunStatusCode::NOT_READY);
    // newSequence gives the general not-ready warning, while run keeps a message of its own that
    // names the call to make first.
    EXPECT_EQ(sim.getLastMessage(), "Simulator::run : not ready ! Call newSequence first");
    EXPECT_EQ(sim.endRun(), RunStatusCode::NOT_READY);
    EXPECT_EQ(sim.getIteration(), 0u);
}

TEST_F(SimulatorLifecycle, RunBeforeAnySequence) {
    small();
    // init alone makes isReady true, yet run still refuses: it needs a sequence as well. The
    // iteration count must stay at 0 after the refusal.
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    // Drops what init logged, so that the error list below holds the message of run and nothing
    // else.
    sink.clear();
    EXPECT_EQ(sim.run(5), RunStatusCode::NOT_READY);
    EXPECT_EQ(sim.getLastMessage(), "Simulator::run : not ready ! Call newSequence first");
    EXPECT_EQ(atLevel(ERROR), std::vector<std::string>{sim.getLastMessage()});
    EXPECT_EQ(sim.getIteration(), 0u);
}

TEST_F(SimulatorLifecycle, StatisticsFileThatCannotBeOpened) {
    small();
    TempDir dir;
    Tracer& tracer = *sim.getTracer();
    tracer.setStatsEveryInterval(true);
    tracer.setStatsFileName(dir.file("Stats.csv"));
    tracer.setCenterlineStatsOn(true);
    // The folder "missing" does not exist inside the temporary folder, so opening this second
    // table fails while the first one can be opened.
    tracer.setCenterlineStatsFileName(dir.file("missing/CenterlineStats.csv"));
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    sink.clear();
    EXPECT_EQ(sim.newSequence(), RunStatusCode::FAILURE);
    EXPECT_TRUE(sink.contains("Error opening CSV file:" + dir.file("missing/CenterlineStats.csv")));
    // The failure reaches the sink alone; a caller that reads getLastMessage after this FAILURE
    // finds it empty.
    EXPECT_TRUE(sim.getLastMessage().empty());
    // The sequence from the start began the table; it is put in place when closed.
    tracer.closeStatsFile();
    EXPECT_EQ(TempDir::read(dir.file("Stats.csv")).rfind("Time;Abstract_Time;", 0), 0u);
}

/// Puts the simulator on the small grid with a statistics line at every iteration written to `table`, and
/// starts its first sequence.
void startWithStatistics(Simulator& simulator, const std::string& table) {
    simulator.getParameters()->setInt("DOMAIN_NX", 60);
    simulator.getParameters()->setInt("DOMAIN_NY", 50);
    Tracer& tracer = *simulator.getTracer();
    tracer.setStatsEveryInterval(true);
    tracer.setStatsInterval(1);
    tracer.setStatsFileName(table);
    // ASSERT_EQ returns from this helper and not from the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_EQ(simulator.init(true), RunStatusCode::SUCCESS) << simulator.getLastMessage();
    ASSERT_EQ(simulator.newSequence(), RunStatusCode::SUCCESS) << simulator.getLastMessage();
}

// A first simulator writes the whole table without any limit, as the reference. The second makes
// the same 30 iterations in three calls, and its file must be a prefix of that reference at every
// point where it is read, which also shows that splitting a run does not change its lines.
TEST_F(SimulatorLifecycle, AStatisticsLineFailingMidChunkEndsTheTableAtItsLastCompleteLineForGood) {
    TempDir dir;
    Simulator oneCall;
    oneCall.getTracer()->setVerbosity(2);
    ASSERT_NO_FATAL_FAILURE(startWithStatistics(oneCall, dir.file("Whole.csv")));
    ASSERT_EQ(oneCall.run(30), RunStatusCode::SUCCESS);
    ASSERT_EQ(oneCall.endRun(), RunStatusCode::SUCCESS);
    const std::string whole = TempDir::read(dir.file("Whole.csv"));

    // The same run in calls of 10, the disk full five bytes into the fourth line of the second call.
    const std::string path = dir.file("Stats.csv");
    ASSERT_NO_FATAL_FAILURE(startWithStatistics(sim, path));
    ASSERT_EQ(sim.run(10), RunStatusCode::SUCCESS);
    // The table is read between two calls, before endRun, so the lines of a finished call must
    // already be in the file. Its size marks where the second call starts writing.
    size_t kept = TempDir::read(path).size();
    ASSERT_EQ(whole.rfind(TempDir::read(path), 0), 0u);
    // Each pass moves to the start of the next line, one past the newline found. After three
    // passes `kept` is the length of the file up to the end of the third line of the second call.
    for (int line = 0; line < 3; ++line) kept = whole.find('\n', kept) + 1;
    // Without text beyond this point the limit would never be reached and the test would prove
    // nothing.
    ASSERT_LT(kept + 5, whole.size());
    sink.clear();
    {
        // Allows the three whole lines plus five bytes of the fourth. The braces end the limit's
        // lifetime before the last call.
        FileSizeLimit limit(kept + 5);
        // Losing statistics does not fail the run: the call still returns SUCCESS, and the loss
        // shows in the tracer's flag and in one error.
        ASSERT_EQ(sim.run(10), RunStatusCode::SUCCESS);
    }
    // The five bytes that did fit are gone again, so a reader never meets half a line.
    EXPECT_EQ(TempDir::read(path), whole.substr(0, kept));
    EXPECT_TRUE(sim.getTracer()->hasLostStatistics());
    const std::vector<std::string> lost{"Cannot write " + path +
                                        ": the lines from here on are lost and the file ends at its last "
                                        "complete line"};
    EXPECT_EQ(atLevel(ERROR), lost);
    // The next call neither writes the lost lines nor repeats the kept ones.
    ASSERT_EQ(sim.run(10), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_EQ(TempDir::read(path), whole.substr(0, kept));
    EXPECT_EQ(atLevel(ERROR), lost);
}

// The fixture's simulator is built without a runner, so any path is refused before a file matters.
// With a runner, the status it returns is handed back as it is and no message is kept.
TEST_F(SimulatorLifecycle, BatchFilesNeedTheRunnerGivenAtConstruction) {
    EXPECT_EQ(sim.runBatch("missing.txt"), RunStatusCode::FAILURE);
    EXPECT_EQ(sim.getLastMessage(), Simulator::NO_BATCH_RUNNER);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"##  ERROR  ## : " + Simulator::NO_BATCH_RUNNER + "\n"});

    Simulator withRunner([](iSimulator&, const std::string& path) -> RunStatus {
        return path == "run.txt" ? RunStatusCode::WELLS_HONORED : RunStatusCode::FAILURE;
    });
    EXPECT_EQ(withRunner.runBatch("run.txt"), RunStatusCode::WELLS_HONORED);
    EXPECT_TRUE(withRunner.getLastMessage().empty());
}

// ---- Parameter checks

using SimulatorChecks = SimulatorFixture;

TEST_F(SimulatorChecks, DefaultsPassAndLeaveTheMessage) {
    // Plants a message by a call that is sure to fail, so that "leaves the message" can be told
    // from "clears it".
    EXPECT_EQ(sim.runBatch("x"), RunStatusCode::FAILURE);
    const std::string before = sim.getLastMessage();
    sink.clear();
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getLastMessage(), before);
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(SimulatorChecks, OutOfRangeIsAnErrorWhateverTheConsistency) {
    // A width of 1.0 breaks both the range check and the consistency check, as
    // HighVerbosityOnlyWarnsAboutRanges shows. The range check comes first and ends the matter,
    // hence one error and no "Some parameters" text.
    params().setDouble("CHNL_WIDTH", 1.0);
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_ERROR);
    EXPECT_EQ(sim.getLastMessage().rfind("Following parameters are out of range:", 0), 0u);
    EXPECT_EQ(sim.getLastMessage().find("Some parameters"), std::string::npos);
    EXPECT_EQ(atLevel(ERROR).size(), 1u);
}

TEST_F(SimulatorChecks, ConsistencyWarningsAndErrors) {
    small();  // a domain shorter than the meander loops: warnings only
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_WARNING);
    const std::string prefix = "Some parameters are out of the usual range of values:\n- ";
    EXPECT_EQ(sim.getLastMessage().rfind(prefix, 0), 0u);
    EXPECT_EQ(atLevel(WARNING), std::vector<std::string>{sim.getLastMessage()});
    // The part after the heading is taken from a static of MeanderCalculator that holds its latest
    // findings, so it must be read before another check runs.
    EXPECT_EQ(sim.getLastMessage(),
              "Some parameters are out of the usual range of values:" + MeanderCalculator::_message);

    sink.clear();
    // Adds a wavelength too short to accept to the warnings already there; the heading stays the
    // same, but the code and the level both rise to error.
    params().setDouble("CHNL_WAVELENGTH", 50.0);
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_ERROR);
    EXPECT_EQ(sim.getLastMessage().rfind(prefix, 0), 0u);
    EXPECT_EQ(atLevel(ERROR), std::vector<std::string>{sim.getLastMessage()});
}

TEST_F(SimulatorChecks, FindingsThatStopASequenceAreWarningsWhenForcedPast) {
    const struct {
        const char* what;
        std::function<void()> set;
        const char* start;
    } cases[] = {
        {"inconsistent",
         [&] {
             small();
             params().setDouble("CHNL_WAVELENGTH", 50.0);
         },
         "Some parameters are out of the usual range of values:"},
        // The ranges are checked first: this case needs no undoing of the one before.
        {"out of range", [&] { params().setDouble("CHNL_WIDTH", 1.0); },
         "Following parameters are out of range:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // The same bad values are checked twice. Forcing changes the level of the message alone:
        // the code stays PARAMETER_ERROR, so a caller that forces its way past must decide so
        // itself.
        for (const bool forced : {false, true}) {
            sink.clear();
            EXPECT_EQ(sim.checkParameters(forced), RunStatusCode::PARAMETER_ERROR);
            EXPECT_EQ(sim.getLastMessage().rfind(c.start, 0), 0u);
            EXPECT_EQ(atLevel(forced ? WARNING : ERROR), std::vector<std::string>{sim.getLastMessage()});
            EXPECT_TRUE(atLevel(forced ? ERROR : WARNING).empty());
        }
    }
}

TEST_F(SimulatorChecks, HighVerbosityOnlyWarnsAboutRanges) {
    sim.getTracer()->setVerbosity(5);
    params().setDouble("CHNL_WIDTH", 1.0);
    // The range check only warns, so the consistency check decides.
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_ERROR);
    EXPECT_EQ(sim.getLastMessage().rfind("Some parameters are out of the usual range of values:", 0), 0u);
}

// ---- Failure convention

TEST_F(SimulatorLifecycle, InitFailuresClearTheSimulator) {
    small();
    params().setInt("DOMAIN_NX", 10);
    // A lenient init accepts the width of 10 and leaves a ready simulator, which gives the failing
    // init something to clear.
    ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
    // A strict init tells the values out of range, and the sink raises on them.
    raiseOn<KernelException>(sim, "out of range", "stop");
    // The exception leaves the message callback inside init, which turns it into a status. A
    // KernelException keeps its text behind the name of the method; the runtime_error further down
    // is reported as a memory problem and its text is lost.
    EXPECT_EQ(sim.init(true), RunStatusCode::INIT_FAILED);
    EXPECT_EQ(sim.getLastMessage(), "Simulator::init : stop");
    EXPECT_FALSE(sim.isReady(false));

    ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
    raiseOn<std::runtime_error>(sim, "out of range", "stop");
    EXPECT_EQ(sim.init(true), RunStatusCode::INIT_FAILED);
    EXPECT_EQ(sim.getLastMessage(), "Memory problem during simulator creation");
}

TEST_F(SimulatorLifecycle, ADomainBeyondTheAvailableMemoryIsRefusedWithItsEstimate) {
    // The machine's own figure is replaced, so that the answer does not depend on where this runs.
    const uint64_t needed = Domain::estimateMemory(60, 50);
    const uint64_t huge = Domain::estimateMemory(5000, 5000);
    EXPECT_GT(huge, 6000000000u);
    // The estimate stops at the largest value instead of wrapping round, since a wrapped product
    // could look small enough to accept. A side of zero or less needs nothing.
    EXPECT_EQ(Domain::estimateMemory(INT32_MAX, INT32_MAX), UINT64_MAX);
    EXPECT_EQ(Domain::estimateMemory(0, 50), 0u);
    EXPECT_EQ(Domain::estimateMemory(-5, 50), 0u);
    struct Case {
        int32_t nx, ny;
        std::optional<uint64_t> available;
        bool built;
    };
    // The limit is inclusive: `needed` bytes are enough and one less is not. No figure (nullopt)
    // means unknown and lets the grid through, whereas a figure of 0 refuses it.
    const Case cases[] = {
        {5000, 5000, 4000000000u, false}, {5000, 5000, 0u, false},      {60, 50, needed - 1, false},
        {60, 50, needed, true},           {60, 50, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.nx) + " x " + std::to_string(c.ny);
        params().setInt("DOMAIN_NX", c.nx);
        params().setInt("DOMAIN_NY", c.ny);
        // Replaced for each case and asked by init itself, so the figure is the one at the time
        // the grid would be built.
        sim.setAvailableMemorySource([&c] { return c.available; });
        sink.clear();
        EXPECT_EQ(sim.init(false), c.built ? RunStatusCode::SUCCESS : RunStatusCode::INIT_FAILED) << name;
        EXPECT_EQ(sim.isReady(false), c.built) << name;
        if (c.built) continue;
        const std::string message =
            "Not enough memory for a domain of " + name + " nodes: its columns alone need about " +
            AvailableMemory::text(Domain::estimateMemory(c.nx, c.ny)) + ", and the machine has " +
            AvailableMemory::text(*c.available) + " available";
        EXPECT_EQ(sim.getLastMessage(), message) << name;
        EXPECT_TRUE(sink.logged(ERROR, message)) << name;
    }
}

TEST_F(SimulatorLifecycle, ADomainBeyondTheJobsGroupLimitIsRefusedWithItsEstimate) {
    // A scheduler's limit on the job's group, far below what the machine has: the group's own files
    // stand in for the system's.
    const uint64_t needed = Domain::estimateMemory(60, 50);
    TempDir dir;
    AvailableMemory::Sources sources;
    sources.meminfo = dir.write("meminfo", "MemAvailable: 64000000 kB\n");
    sources.ownGroups = dir.write("cgroup", "0::/job\n");
    sources.groupRoot = dir.file("groups");
    std::filesystem::create_directories(dir.path() / "groups" / "job");
    sim.setAvailableMemorySource([&sources] { return AvailableMemory::readFrom(sources); });
    small();
    const std::pair<std::string, bool> cases[] = {
        {std::to_string(needed - 1), false}, {std::to_string(needed), true}, {"max", true}};
    for (const auto& [limit, built] : cases) {
        // The limit is rewritten between two inits of one simulator, so it has to be read afresh
        // each time. The word "max" is the system's way of saying that a group has no limit, which
        // leaves the machine's own figure to decide.
        dir.write("groups/job/memory.max", limit + "\n");
        sink.clear();
        EXPECT_EQ(sim.init(false), built ? RunStatusCode::SUCCESS : RunStatusCode::INIT_FAILED) << limit;
        if (built) continue;
        EXPECT_EQ(sim.getLastMessage(),
                  "Not enough memory for a domain of 60 x 50 nodes: its columns alone need about " +
                      AvailableMemory::text(needed) + ", and the machine has " +
                      AvailableMemory::text(needed - 1) + " available")
            << limit;
    }
}

// ---- Printouts

using SimulatorPrintouts = SimulatorFixture;

TEST_F(SimulatorPrintouts, BannerAndParametersGoOutWhateverTheVerbosity) {
    // Both printouts carry level 6 and still arrive at verbosity 1, as they are output the caller
    // asked for and not progress messages.
    sim.getTracer()->setVerbosity(1);
    sim.printBanner();
    sim.printParameters("  ", false);
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[0].text,
              "Ravol (" + params().getVersionString() + ") / " + params().getReleaseDate() + "\n");
    EXPECT_EQ(sink.messages()[0].level, 6);
    EXPECT_EQ(sink.messages()[1].text,
              "              : Ravol parameters:\n" + params().print("  ", false) + "\n");
    EXPECT_EQ(sink.messages()[1].level, 6);
}

TEST_F(SimulatorPrintouts, NoWellNoListing) {
    // Without wells not even a heading is sent.
    sim.printWells(true);
    EXPECT_TRUE(sink.messages().empty());
}

// ---- Sand-body extension index

TEST(SimulatorSandBodyIndex, WorkedValues) {
    struct Case {
        double amplitude;
        bool turbiditic;
        int32_t index;
    };
    // Wavelength 100 m; 100 x (0.6 - 0.15) is 44.99999999999999 in double precision.
    const Case cases[] = {
        {50, false, 280}, {25, false, 80}, {10, false, -32}, {50, true, 500}, {60, false, 352}};
    // The plain cases fit 8 times the whole part of 100 x (amplitude / wavelength - 0.15). For 60
    // the product falls just short of 45 and is cut to 44, giving 352 and not 360; for 10 it is
    // cut from just above -5 to -4, giving -32.
    for (const Case& c : cases) {
        EXPECT_EQ(Simulator::sandBodyExtensionIndex(c.amplitude, 100.0, c.turbiditic), c.index)
            << c.amplitude;
    }
    // A wavelength of 0 gives the marker -1 in place of a division. A negative index alone does
    // not mean "none", as the -32 above is a computed value.
    EXPECT_EQ(Simulator::sandBodyExtensionIndex(10.0, 0.0, false), -1);
}

TEST_F(SimulatorLifecycle, IndexWithoutChannel) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    // The same -1 stands for "no channel", both after init and on a simulator that was never
    // initialised.
    EXPECT_EQ(sim.getSandBodyExtensionIndex(), -1);
    sink.clear();
    std::unique_ptr<iSimulator> fresh(createSimulator());
    EXPECT_EQ(fresh->getSandBodyExtensionIndex(), -1);
}

}  // namespace
}  // namespace ravol::test
