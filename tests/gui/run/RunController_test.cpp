// The run loop without a window: a fake project and kernel count iterations and answer scripted
// results; every hook the controller calls is written to a log, so that tests read the order.
#include "gui/run/RunController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "kernel/foundation/parameters/Constants.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

using Launch = RunController::Launch;
using State = RunController::State;

/// The project and the kernel as the controller sees them, and a window that records what it is
/// asked to do.
struct FakeRun {
    // Hooks read these fields at the moment they are called, so a test may change an answer
    // between two steps without rebuilding the controller.
    bool project = true;
    // Stands for the kernel's own counter: the run and batchStep hooks move it, clearViews puts it
    // back to 0, and tests compare it with where a run should rest.
    uint32_t iteration = 0;
    /// Results of the next chunks; a chunk beyond them runs whole and answers RUN_DONE.
    std::deque<int32_t> results;
    /// Iterations the next chunk leaves undone.
    uint32_t shortBy = 0;
    /// The iteration counts of the input journal's sequences still to run (the first is the next).
    std::deque<int32_t> sequences;
    // Recomputed by nextSequence from whether sequences remain, so it falls to false by itself
    // when the last one is consumed. A test that fills `sequences` must still set it to true
    // first.
    bool journal = false;
    /// Launch Until entries in turn; the dialog is cancelled once they run out.
    std::vector<IterationCount> entries;
    // Gets one element each time the dialog opens, not one per entry tried, so its size shows
    // whether a refused entry reopened the dialog.
    std::vector<IterationCount> proposed;
    bool prepares = true;
    /// The next ends of a sequence that fail.
    int failedEnds = 0;
    // Answers of the three reset hooks, in the reverse of the order reset() asks for them: discard
    // comes first, then backup, then the replay.
    bool backup = true;
    bool replays = true;
    bool discard = true;
    // The size asked of each chunk, recorded before the result is known: a chunk of 10 that leaves
    // 4 undone still appears here as 10.
    std::vector<uint32_t> chunks;
    std::vector<std::string> log;
    /// Results of the batch file's next steps; a step beyond them ends the batch.
    std::deque<int32_t> batchSteps;

    // The lambdas capture `this`, so the FakeRun must stay at its address and outlive the
    // controller that holds these hooks.
    RunController::Hooks hooks() {
        RunController::Hooks h;
        h.hasProject = [this] { return project; };
        h.iteration = [this] { return iteration; };
        // The request is logged before the scripted result is taken, so "run N" appears in the log
        // even for a chunk that fails.
        h.run = [this](uint32_t n) {
            chunks.push_back(n);
            log.push_back("run " + std::to_string(n));
            const int32_t result = results.empty() ? Project::RUN_DONE : results.front();
            if (!results.empty()) results.pop_front();
            // Only these two results move the counter; an error, a replacement or honoured wells
            // leave it where the chunk began. With n = 10 and shortBy = 4 it advances by 6. The
            // subtraction is unsigned, so shortBy must not exceed n.
            if (result == Project::RUN_DONE || result == Project::RUN_UPPER_LIMIT) iteration += n - shortBy;
            // The shortfall applies to one chunk. It is cleared whatever the result was, so a test
            // must set it just before the step it is meant for.
            shortBy = 0;
            return result;
        };
        h.kernelMessage = [] { return std::string("kernel says why"); };
        h.runError = [] { return std::string("project says why"); };
        h.journalActive = [this] { return project && journal; };
        // Reads the front without removing it; only nextSequence consumes a sequence. An empty
        // journal answers 0 iterations.
        h.sequenceIterations = [this] { return sequences.empty() ? 0 : sequences.front(); };
        // Plays a dialog that stays open until an entry is accepted. The controller judges each
        // entry through `accept`: at iteration 20, the entries 20, 0 and 7 are refused in turn and
        // 25 closes the dialog.
        h.askTarget = [this](IterationCount offered, const std::function<bool(IterationCount)>& accept) {
            proposed.push_back(offered);
            for (const IterationCount entry : entries) {
                if (accept(entry)) return true;
            }
            return false;
        };
        // Logged with the iteration the sequence starts from, and logged even when the answer is a
        // refusal, so counting "prepare" entries counts attempts to launch.
        h.prepare = [this](uint32_t current) {
            log.push_back("prepare " + std::to_string(current));
            return prepares;
        };
        h.listen = [this](bool on) { log.push_back(on ? "listen" : "unlisten"); };
        h.stateChanged = [this] { log.push_back("state"); };
        h.chunkDone = [this] { log.push_back("status"); };
        h.endSequence = [this](std::string& why) {
            log.push_back("end");
            // `failedEnds` counts down, so with a value of 1 the first end fails and a later one
            // succeeds. `why` is written only on failure, and starts with a newline because the
            // expected box text joins it directly to the controller's own sentence.
            if (failedEnds == 0) return true;
            --failedEnds;
            why = "\njournal says why";
            return false;
        };
        h.dropSequence = [this] { log.push_back("drop"); };
        h.nextSequence = [this] {
            log.push_back("next");
            // The guard matters because pop_front on an empty deque is undefined behaviour.
            if (!sequences.empty()) sequences.pop_front();
            journal = !sequences.empty();
        };
        // Clearing also takes the counter back to 0, which is how the fake shows that the
        // simulation itself is gone and not just its pictures.
        h.clearViews = [this] {
            log.push_back("clear");
            iteration = 0;
        };
        h.confirmDiscard = [this](const std::string& question) {
            log.push_back("confirm " + question);
            return discard;
        };
        h.journalToBackup = [this] {
            log.push_back("backup");
            return backup;
        };
        h.replayJournal = [this] {
            log.push_back("replay");
            return replays;
        };
        // A batch step moves the counter only while the batch goes on; a step that ends or fails
        // the batch adds no iterations but still logs its "batch N".
        h.batchStep = [this](uint32_t n) {
            log.push_back("batch " + std::to_string(n));
            const int32_t result = batchSteps.empty() ? Project::BATCH_DONE : batchSteps.front();
            if (!batchSteps.empty()) batchSteps.pop_front();
            if (result == Project::BATCH_GOING) iteration += n;
            return result;
        };
        h.stopBatch = [this] { log.push_back("stop batch"); };
        h.batchEnded = [this] { log.push_back("batch ended"); };
        return h;
    }
};

// Holds one controller wired to one fake. Tests script the fake, drive the controller with launch,
// step, pause and stop, then compare the log, the counter and the boxes.
class RunControllerTest : public testing::Test {
protected:
    /// Idle events until the run stops; false when it does not within `bound` events.
    bool idleUntilStopped(int bound = 1000) {
        // Each call to step() stands for one idle event. The bound turns a run that keeps
        // relaunching itself into a failed assertion where it would otherwise hang the test.
        for (int i = 0; i < bound && !_run.stopped(); ++i) _run.step();
        return _run.stopped();
    }
    /// Starts at `iteration` with the given refresh period, the log cleared.
    void startAt(uint32_t iteration, int period) {
        // Sets the counter directly, without going through the controller. Scripted results,
        // sequences, pending failures and boxes already shown are left alone, so a test that loops
        // over cases has to reset those itself.
        _fake.iteration = iteration;
        _run.setRefreshPeriod(period);
        // Cleared last, so that whatever the previous case logged, its final stop included, does
        // not count in the next comparison.
        _fake.log.clear();
        _fake.chunks.clear();
    }
    // Covers every box since the fixture was built, in order, because startAt does not clear them.
    std::vector<std::string> titles() const {
        std::vector<std::string> titles;
        for (const MessageBoxRequest& box : _boxes.boxes()) titles.push_back(box.title);
        return titles;
    }

    // Members are built in declaration order and destroyed in reverse. `_fake` must come before
    // `_run`, whose hooks point into it, and the box recorder is in place before either of them.
    test::RecordingBoxes _boxes;
    FakeRun _fake;
    RunController _run{_fake.hooks()};
};

// One run from start to target. `chunks` lists the sizes asked of the kernel one by one, and `to`
// is where the counter must rest.
struct TargetCase {
    const char* what;
    uint32_t from;
    int period;
    Launch how;
    std::vector<IterationCount> entries;  // Launch Until's entries
    std::vector<uint32_t> chunks;
    uint32_t to;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.what;
}

class RunTargets : public RunControllerTest, public testing::WithParamInterface<TargetCase> {};

// The last chunk is cut to what remains: from 250 to 350 by 30 gives 30, 30, 30 and then 10, since
// 340 + 30 would pass the target. The run then stops by itself, with no call to stop().
TEST_P(RunTargets, RunChunksOfTheRefreshPeriodUpToTheTargetAndStopThereSilently) {
    const TargetCase& c = GetParam();
    startAt(c.from, c.period);
    _fake.entries = c.entries;
    ASSERT_TRUE(_run.launch(c.how));
    ASSERT_TRUE(idleUntilStopped());
    EXPECT_EQ(_fake.chunks, c.chunks);
    EXPECT_EQ(_fake.iteration, c.to);
    EXPECT_TRUE(_boxes.boxes().empty()) << "a target reached says nothing";
}

// The cases count back from this bound: starting at LAST - 10 with a period of 100 leaves a chunk
// of 10, and no case may carry the counter past it.
constexpr uint32_t LAST = static_cast<uint32_t>(RunController::LAST_ITERATION);

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTargets,
    testing::Values(
        TargetCase{"until 350 by 30", 250, 30, Launch::Until, {350}, {30, 30, 30, 10}, 350},
        TargetCase{"period beyond the iterations left", 250, 100, Launch::Until, {280}, {30}, 280},
        TargetCase{"one chunk", 250, 100, Launch::OneChunk, {}, {100}, 350},
        TargetCase{"one chunk near the last iteration", LAST - 10, 100, Launch::OneChunk, {}, {10}, LAST},
        TargetCase{"beyond the kernel's range", LAST - 5, 100, Launch::Until, {1ULL << 40}, {5}, LAST},
        TargetCase{"the largest count",
                   LAST - 5,
                   3,
                   Launch::Until,
                   {std::numeric_limits<IterationCount>::max()},
                   {3, 2},
                   LAST}),
    [](const testing::TestParamInfo<TargetCase>& info) { return "Case" + std::to_string(info.index); });

// An entry up to LAST is kept exactly and LAST + 1 is the first to be brought down to it. Merely
// narrowing a wide count would wrap instead: 1 << 40 has its low 32 bits all zero and would give a
// target of 0.
TEST_F(RunControllerTest, ATargetWithinRangeArrivesUnchangedAndABiggerOneSaturates) {
    struct Case {
        IterationCount entered;
        uint32_t target;
    };
    for (const Case& c : {Case{350, 350}, Case{LAST, LAST}, Case{IterationCount{LAST} + 1, LAST},
                          Case{1ULL << 40, LAST}, Case{std::numeric_limits<IterationCount>::max(), LAST}}) {
        SCOPED_TRACE(c.entered);
        startAt(250, 100);
        _fake.entries = {c.entered};
        ASSERT_TRUE(_run.launch(Launch::Until));
        EXPECT_EQ(_run.kernelTarget(), c.target);
        // No chunk has run, but the controller counts as running since the launch. Without this
        // stop the next case's launch would be refused.
        _run.stop();
    }
}

// Pins down the conversion from the dialog's real number to a count, before any comparison with
// the current iteration takes place.
TEST_F(RunControllerTest, AnEntryBecomesOneCountEmptyOrUnreadableCountsZero) {
    struct Case {
        double entered;
        IterationCount count;
    };
    // Fractions are cut, not rounded: 350.9 gives 350 and 0.5 gives 0. 1e19 fits an unsigned
    // 64-bit count though not a signed one, while 1e20 exceeds both and saturates. Infinity is
    // treated as unreadable and gives 0, not the maximum.
    for (const Case& c :
         {Case{350.0, 350}, Case{350.9, 350}, Case{0.5, 0}, Case{-3.0, 0}, Case{std::nan(""), 0},
          Case{UNDEFINED_REAL, 0}, Case{std::numeric_limits<double>::infinity(), 0},
          Case{4294967296.0, 4294967296ULL}, Case{1e19, 10000000000000000000ULL},
          Case{1e20, std::numeric_limits<IterationCount>::max()}}) {
        SCOPED_TRACE(c.entered);
        EXPECT_EQ(RunController::countFromEntry(c.entered), c.count);
    }
}

// A refused entry has to lie at or below the current iteration; equality is refused too, because a
// run to 20 from 20 would do nothing.
TEST_F(RunControllerTest, LaunchUntilWarnsAndAsksAgainForAnIterationNotAheadAndCancelRunsNothing) {
    startAt(20, 20);
    _fake.entries = {20, 0, 7, 25};
    ASSERT_TRUE(_run.launch(Launch::Until));
    // A single proposal, the current iteration plus one, shows that the warnings come up while the
    // same dialog is open.
    EXPECT_EQ(_fake.proposed, std::vector<IterationCount>{21});
    // One warning each for 20, 0 and 7; 25 is accepted without a box.
    ASSERT_EQ(_boxes.boxes().size(), 3u);
    for (const MessageBoxRequest& box : _boxes.boxes()) {
        EXPECT_EQ(box.title, "Warning!");
        EXPECT_EQ(
            box.text,
            "Warning: Current iteration is 20.\nYou should choose an iteration number greater than this.");
    }
    ASSERT_TRUE(idleUntilStopped());
    // The distance 25 - 20 is below the refresh period of 20, so a single chunk of 5 is enough.
    EXPECT_EQ(_fake.chunks, std::vector<uint32_t>{5});

    // With no entries the fake dialog answers false at once, as if cancelled. The launch must then
    // leave the controller exactly as it was, and a stray idle event must run nothing.
    startAt(25, 20);
    _fake.entries = {};
    EXPECT_FALSE(_run.launch(Launch::Until));
    EXPECT_TRUE(_run.stopped());
    EXPECT_TRUE(_fake.log.empty()) << "nothing prepared, nothing bound";
    EXPECT_FALSE(_run.step());
    EXPECT_TRUE(_fake.chunks.empty());
}

// Follows one run through launch, steps, stop and a second stop, checking the order of hooks at
// each point.
TEST_F(RunControllerTest, ALaunchPreparesThenBindsAndAStopEndsTheSequenceOnce) {
    startAt(0, 10);
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    // Preparation comes first because it can refuse; the state changes and idle events are bound
    // only after it has agreed.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"prepare 0", "state", "listen"}));
    EXPECT_FALSE(_run.stopped());
    EXPECT_TRUE(_run.step());
    EXPECT_TRUE(_run.step());
    EXPECT_FALSE(_run.launch(Launch::Unbounded)) << "a second launch while running does nothing";
    _fake.log.clear();
    _run.stop();
    EXPECT_TRUE(_run.stopped());
    // Idle events are unbound before the sequence is ended, so that no further chunk can start
    // while the end, which may show a box, is in progress.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"unlisten", "state", "end"}));
    _run.stop();
    EXPECT_EQ(_fake.log.back(), "unlisten") << "a second stop only unbinds";
    EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "end"), 1);
    EXPECT_FALSE(_run.step()) << "an idle event after the stop runs nothing";
    // Two steps of 10 ran; neither the refused launch nor the step after the stop added any.
    EXPECT_EQ(_fake.iteration, 20u);
    EXPECT_TRUE(_run.launch(Launch::Continue)) << "Pause, then a launch resumes";
}

// The two refusals happen at different depths: without a project not even prepare is called, while
// a failed preparation is logged but followed by neither a state change nor a binding.
TEST_F(RunControllerTest, NoProjectOrARefusedPreparationRunsNothing) {
    _fake.project = false;
    EXPECT_FALSE(_run.launch(Launch::Unbounded));
    EXPECT_TRUE(_fake.log.empty());
    _fake.project = true;
    _fake.prepares = false;
    EXPECT_FALSE(_run.launch(Launch::Unbounded));
    EXPECT_TRUE(_run.stopped());
    EXPECT_EQ(_fake.log, std::vector<std::string>{"prepare 0"});
}

// `result` and `shortBy` describe the second chunk; the first runs whole. `journalBatch` selects
// whether the journal or the user started the run.
struct StopCase {
    const char* what;
    int32_t result;
    uint32_t shortBy;
    bool journalBatch;
    std::vector<std::string> titles;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class RunStops : public RunControllerTest, public testing::WithParamInterface<StopCase> {};

TEST_P(RunStops, TheKernelsStopEndsTheRunWithItsReason) {
    const StopCase& c = GetParam();
    startAt(40, 10);
    if (c.journalBatch) {
        _fake.journal = true;
        // A sequence of 1000 cannot be finished in two chunks of 10, so the run can stop here only
        // because of the kernel's answer.
        _fake.sequences = {1000};
        _run.runJournalSequence(true);
    } else {
        ASSERT_TRUE(_run.launch(Launch::Unbounded));
    }
    _fake.results = {Project::RUN_DONE, c.result};
    _fake.shortBy = 0;
    _run.step();
    // Set after the first step because the fake clears the shortfall with each chunk; set earlier
    // it would shorten the wrong one.
    _fake.shortBy = c.shortBy;
    _run.step();
    // state() is checked as well as the boxes, since a mode left over would make the user's next
    // launch behave like a journal run.
    EXPECT_EQ(_run.state(), State::Idle) << "no journal mode left behind";
    ASSERT_EQ(titles(), c.titles);
    if (!c.titles.empty()) {
        EXPECT_EQ(_boxes.boxes().back().text, "Current sequence has stopped:\nkernel says why");
    }
}

// The first case has no special result: RUN_DONE with 6 iterations done out of 10 is itself taken
// as the kernel having stopped. The last one repeats the upper limit from journal-batch mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunStops,
    testing::Values(StopCase{"fewer iterations than asked", Project::RUN_DONE, 4, false, {"Information!"}},
                    StopCase{"upper limit", Project::RUN_UPPER_LIMIT, 0, false, {"Information!"}},
                    StopCase{"wells honoured", Project::RUN_WELLS_HONORED, 0, false, {"Information!"}},
                    StopCase{"journal-batch mode left", Project::RUN_UPPER_LIMIT, 0, true, {"Information!"}}),
    [](const testing::TestParamInfo<StopCase>& info) { return "Case" + std::to_string(info.index); });

// The error comes on the very first chunk. From 0 nothing has been simulated at all and the views
// are cleared; from 30 the earlier simulation is worth keeping and must survive.
TEST_F(RunControllerTest, AnErrorPausesLeavesJournalBatchModeAndBeforeAnyIterationClears) {
    for (const uint32_t from : {0u, 30u}) {
        SCOPED_TRACE(from);
        startAt(from, 10);
        _fake.journal = true;
        // The second sequence is there so that a wrong chain would show up as another "prepare" in
        // the log.
        _fake.sequences = {1000, 10};
        _run.runJournalSequence(true);
        ASSERT_EQ(_run.state(), State::JournalBatch);
        _fake.results = {Project::RUN_ERROR};
        _run.step();
        EXPECT_TRUE(_run.stopped());
        EXPECT_EQ(_run.state(), State::Idle);
        ASSERT_FALSE(_boxes.boxes().empty());
        EXPECT_EQ(_boxes.boxes().back().title, "Error!");
        EXPECT_EQ(_boxes.boxes().back().text,
                  "Error: Problem during simulation run:\nproject says why\nSimulation is paused.");
        EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "clear"), from == 0 ? 1 : 0);
        EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "prepare " + std::to_string(from)), 1)
            << "no further sequence starts";
    }
}

// A replacement stops the run after its chunk without moving the counter and without a box: it is
// neither an error nor a kernel stop that needs explaining.
TEST_F(RunControllerTest, AReplacementRunsAsASequenceOfItsOwnWithoutIterations) {
    startAt(40, 10);
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    _fake.results = {Project::RUN_REPLACED};
    _run.step();
    EXPECT_TRUE(_run.stopped());
    EXPECT_EQ(_fake.iteration, 40u);
    EXPECT_TRUE(_boxes.boxes().empty());
}

// The refresh period restarts with each sequence: 150 runs as 100 and 50, then 30 runs alone,
// resting at 180.
TEST_F(RunControllerTest, JournalBatchModeChainsEverySequenceInOrderUntilTheJournalEnds) {
    startAt(0, 100);
    _fake.journal = true;
    _fake.sequences = {150, 30};
    _run.runJournalSequence(true);
    ASSERT_TRUE(idleUntilStopped());
    EXPECT_EQ(_fake.iteration, 180u);
    EXPECT_EQ(_run.state(), State::Idle) << "the last sequence ends the mode";
    // Within each end the order is status, unlisten, state, end, next. "next" must precede the
    // following "prepare", because the controller reads the length of the sequence to launch from
    // the front of the journal.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{
                             "prepare 0",   "state",  "listen",                               // sequence 1
                             "run 100",     "status",                                         //
                             "run 50",      "status", "unlisten", "state", "end", "next",     // its end
                             "prepare 150", "state",  "listen",                               // sequence 2
                             "run 30",      "status", "unlisten", "state", "end", "next"}));  // the last
    EXPECT_TRUE(_boxes.boxes().empty());
}

// Three things that must leave no journal mode: a single sequence completed, a launch refused, and
// a sequence with nothing to run.
TEST_F(RunControllerTest, ASequenceStepRunsOneSequenceAndAZeroSequenceOrARefusalLeavesNoMode) {
    startAt(0, 100);
    _fake.journal = true;
    _fake.sequences = {20, 30};
    _run.runJournalSequence(false);
    ASSERT_TRUE(idleUntilStopped());
    EXPECT_EQ(_fake.iteration, 20u);
    EXPECT_EQ(_fake.log.back(), "next");
    // One "next" moves the journal past the sequence just run, yet the 30 iterations that follow
    // are not started; they wait for another step.
    EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "next"), 1) << "the next sequence is read";
    EXPECT_TRUE(_fake.journal);

    // The next launch is the user's: no journal step is left to read a sequence after it.
    ASSERT_TRUE(_run.launch(Launch::OneChunk));
    ASSERT_TRUE(idleUntilStopped());
    EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "next"), 1);

    startAt(120, 100);
    _fake.prepares = false;
    _run.runJournalSequence(true);
    EXPECT_EQ(_run.state(), State::Idle) << "a refused launch leaves no mode behind";
    _fake.prepares = true;
    _fake.sequences = {0};
    _run.runJournalSequence(true);
    // The single entry is the "prepare 120" of the refused launch above. The sequence of 0
    // iterations returns before preparing anything, so it adds none.
    EXPECT_TRUE(_fake.log.size() == 1 && _run.stopped()) << "a sequence of 0 iterations runs nothing";
}

// The journal stays on the sequence whose end failed: the counter rests at 10 and the second
// sequence is neither read nor run.
TEST_F(RunControllerTest, AFailedEndOfSequenceReadsNoFurtherSequence) {
    startAt(0, 10);
    _fake.journal = true;
    _fake.sequences = {10, 10};
    _fake.failedEnds = 1;
    _run.runJournalSequence(false);
    ASSERT_TRUE(idleUntilStopped());
    EXPECT_EQ(std::count(_fake.log.begin(), _fake.log.end(), "next"), 0);
    EXPECT_EQ(_fake.iteration, 10u);
}

TEST_F(RunControllerTest, TheStatusShowsTheLastChunkBeforeTheOneBoxOfAFailedEnd) {
    startAt(0, 10);
    _fake.failedEnds = 1;
    ASSERT_TRUE(_run.launch(Launch::OneChunk));
    ASSERT_TRUE(idleUntilStopped());
    // Gives the position of an entry's first occurrence, so that two hooks can be compared by
    // order without spelling out the whole log.
    const auto at = [&](const std::string& entry) {
        return std::find(_fake.log.begin(), _fake.log.end(), entry) - _fake.log.begin();
    };
    EXPECT_LT(at("status"), at("end")) << "the status line is current while the box is up";
    ASSERT_EQ(_boxes.boxes().size(), 1u);
    EXPECT_EQ(_boxes.boxes().front().text,
              "Error: Cannot end the current sequence at iteration 10.\njournal says why");

    // A failed chunk is shown only once its end has cleared the simulation it left.
    startAt(0, 10);
    ASSERT_TRUE(_run.launch(Launch::OneChunk));
    _fake.results = {Project::RUN_ERROR};
    _run.step();
    // Here "status" comes last, unlike after a good chunk. Shown earlier, the status line would
    // describe a simulation that "clear" is about to remove. "drop" replaces "end" because no
    // iteration was run.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"prepare 0", "state", "listen", "run 10", "unlisten",
                                                   "state", "drop", "clear", "status"}));
}

/// How the chunk after a first whole one ends the run.
enum class Chunk { Reached, Short, UpperLimit, Replaced, RunError, Pause, ChainRefused };

// One cell of a table: who started the run, how its second chunk ended it, and whether recording
// that end worked. The remaining fields are what must follow from the three.
struct ModeCase {
    State mode;
    Chunk chunk;
    bool endFails;  // the first end of a sequence fails
    uint32_t to;    // where the run rests
    int next;       // journal sequences read
    int launches;   // sequences prepared
    std::vector<std::string> titles;
};

// Both arrays are indexed by enumerator value, so their order must follow State and Chunk. `modes`
// names the first four states, the ones these cases use; a case with a batch-file state would read
// past its end.
void PrintTo(const ModeCase& c, std::ostream* os) {
    const char* modes[] = {"idle", "running", "journal step", "journal batch"};
    const char* chunks[] = {"reached",   "short", "upper limit",  "replaced",
                            "run error", "pause", "chain refused"};
    *os << modes[static_cast<int>(c.mode)] << ", " << chunks[static_cast<int>(c.chunk)] << ", end "
        << (c.endFails ? "failed" : "ok");
}

// Runs each mode against each way of ending, starting from the same place, so that differences in
// the outcome come from the mode alone.
class JournalModes : public RunControllerTest, public testing::WithParamInterface<ModeCase> {
protected:
    int logged(const std::string& event) const {
        return static_cast<int>(std::count(_fake.log.begin(), _fake.log.end(), event));
    }
    // Matches on the prefix because the entry carries the starting iteration. A refused
    // preparation counts too, which is why the refused chain expects 2.
    int launches() const {
        return static_cast<int>(std::count_if(_fake.log.begin(), _fake.log.end(),
                                              [](const std::string& e) { return e.starts_with("prepare"); }));
    }
    /// The user's or the journal's run of the journal's first sequence, 20 iterations from 100.
    void startIn(State mode) {
        if (mode == State::Running) {
            // 100 + 20 = 120, the same target as the journal's first sequence, so the user's run
            // and the journal's cover the same iterations.
            _fake.entries = {120};
            ASSERT_TRUE(_run.launch(Launch::Until));
        } else {
            _run.runJournalSequence(mode == State::JournalBatch);
            // A failed ASSERT in a helper returns from the helper only; the test that called it
            // goes on.
            ASSERT_EQ(_run.state(), mode);
        }
    }
    /// The second chunk of the run, or Pause in its place.
    void endWith(Chunk chunk) {
        if (chunk == Chunk::Pause) {
            _run.stop();
            return;
        }
        // Indexed by Chunk, so the entries must keep its order. The 0 stands in the place of
        // Pause, which has already returned. Short and ChainRefused both answer RUN_DONE and
        // differ in the two settings below.
        const int32_t results[] = {Project::RUN_DONE,     Project::RUN_DONE,  Project::RUN_UPPER_LIMIT,
                                   Project::RUN_REPLACED, Project::RUN_ERROR, 0,
                                   Project::RUN_DONE};
        _fake.results = {results[static_cast<int>(chunk)]};
        // The second chunk starts at 110, so leaving 4 of 10 undone brings the counter to 116.
        _fake.shortBy = chunk == Chunk::Short || chunk == Chunk::UpperLimit ? 4 : 0;
        // Turned off only now, after the first launch was prepared, so the refusal falls on the
        // sequence chained behind it.
        _fake.prepares = chunk != Chunk::ChainRefused;
        _run.step();
    }
};

// The first chunk takes the counter from 100 to 110, the second is the one under test. Whatever
// happens, the controller must come to rest idle, and the journal may advance only past a sequence
// whose end was recorded.
TEST_P(JournalModes, ARunLeavesItsModeByOneWayAndOnlyASequenceThatEndedWellAdvancesAndChains) {
    const ModeCase& c = GetParam();
    startAt(100, 10);
    _fake.journal = true;
    _fake.sequences = {20, 30};
    _fake.failedEnds = c.endFails ? 1 : 0;
    startIn(c.mode);
    _run.step();
    endWith(c.chunk);
    // Lets a chained sequence finish: after 120 the 30 iterations of the second one take three
    // more steps. For runs already stopped the loop does nothing.
    EXPECT_TRUE(idleUntilStopped(100)) << "a sequence launched again and again";
    // Undoes the refusal of ChainRefused; otherwise the user's launch below would be refused as
    // well.
    _fake.prepares = true;
    EXPECT_EQ(_run.state(), State::Idle) << "no journal mode left behind";
    EXPECT_EQ(_fake.iteration, c.to);
    EXPECT_EQ(logged("next"), c.next);
    EXPECT_EQ(launches(), c.launches);
    EXPECT_EQ(titles(), c.titles);

    // The user's own next run is the user's only: it reads no sequence and chains none.
    ASSERT_TRUE(_run.launch(Launch::OneChunk));
    ASSERT_TRUE(idleUntilStopped(100));
    EXPECT_EQ(_fake.iteration, c.to + 10);
    // Unchanged counts show that this run belongs to no journal mode, even though the journal may
    // still hold a sequence.
    EXPECT_EQ(logged("next"), c.next);
    EXPECT_EQ(launches(), c.launches + 1);
    EXPECT_EQ(titles(), c.titles);
}

const std::vector<std::string> NO_BOX;
const std::vector<std::string> INFORMATION_BOX{"Information!"};
const std::vector<std::string> ERROR_BOX{"Error!"};

// In the table a failed end gives one Error box whatever stopped the run, and no sequence read. A
// run error reads none either, even when its end succeeds. Batch reaches 150 as 120 + 30, and 140
// after a replacement at 110, since that sequence still counts as ended.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalModes,
    testing::Values(ModeCase{State::Running, Chunk::Reached, false, 120, 0, 1, NO_BOX},
                    ModeCase{State::Running, Chunk::Short, false, 116, 0, 1, INFORMATION_BOX},
                    ModeCase{State::Running, Chunk::UpperLimit, false, 116, 0, 1, INFORMATION_BOX},
                    ModeCase{State::Running, Chunk::Replaced, false, 110, 0, 1, NO_BOX},
                    ModeCase{State::Running, Chunk::RunError, false, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::Pause, false, 110, 0, 1, NO_BOX},
                    ModeCase{State::Running, Chunk::Reached, true, 120, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::Short, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::UpperLimit, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::Replaced, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::RunError, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::Running, Chunk::Pause, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::Reached, false, 120, 1, 1, NO_BOX},
                    ModeCase{State::JournalStep, Chunk::Short, false, 116, 1, 1, INFORMATION_BOX},
                    ModeCase{State::JournalStep, Chunk::UpperLimit, false, 116, 1, 1, INFORMATION_BOX},
                    ModeCase{State::JournalStep, Chunk::Replaced, false, 110, 1, 1, NO_BOX},
                    ModeCase{State::JournalStep, Chunk::RunError, false, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::Pause, false, 110, 1, 1, NO_BOX},
                    // A failed end in Iteration Sequence leaves no journal step for the user's next run.
                    ModeCase{State::JournalStep, Chunk::Reached, true, 120, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::Short, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::UpperLimit, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::Replaced, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::RunError, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalStep, Chunk::Pause, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::Reached, false, 150, 2, 2, NO_BOX},
                    // The kernel's stop in Batch leaves the mode and says why.
                    ModeCase{State::JournalBatch, Chunk::Short, false, 116, 1, 1, INFORMATION_BOX},
                    ModeCase{State::JournalBatch, Chunk::UpperLimit, false, 116, 1, 1, INFORMATION_BOX},
                    ModeCase{State::JournalBatch, Chunk::Replaced, false, 140, 2, 2, NO_BOX},
                    ModeCase{State::JournalBatch, Chunk::RunError, false, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::Pause, false, 110, 1, 1, NO_BOX},
                    // A refused chained launch leaves the mode too.
                    ModeCase{State::JournalBatch, Chunk::ChainRefused, false, 120, 1, 2, NO_BOX},
                    // A failed end in Batch launches nothing again.
                    ModeCase{State::JournalBatch, Chunk::Reached, true, 120, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::Short, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::UpperLimit, true, 116, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::Replaced, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::RunError, true, 110, 0, 1, ERROR_BOX},
                    ModeCase{State::JournalBatch, Chunk::Pause, true, 110, 0, 1, ERROR_BOX}),
    [](const testing::TestParamInfo<ModeCase>& info) { return "Case" + std::to_string(info.index); });

// Two things can go wrong at once, the run and the recording of its end. The user must get both in
// a single box, with the reason for the stop first and the failed end after a blank line.
TEST_F(RunControllerTest, AFailedEndSaysWhyInOneBoxWithTheReasonTheRunStopped) {
    struct Case {
        const char* what;
        bool journal;
        int32_t result;
        std::string text;
    };
    const auto failureAt = [](int iteration) {
        return "Error: Cannot end the current sequence at iteration " + std::to_string(iteration) +
               ".\njournal says why";
    };
    // A failed chunk leaves the run where it began.
    const std::string failure = failureAt(120);
    // Added only in a journal mode, where a failed end also stops the replay.
    const std::string replay = "\nThe replay of the input journal stops here.";
    // A run error on the second chunk leaves the counter at 110, so its text names 110. The other
    // three cases complete that chunk and name 120.
    const std::vector<Case> cases = {
        {"target reached", false, Project::RUN_DONE, failure},
        {"in a journal mode", true, Project::RUN_DONE, failure + replay},
        {"the kernel stopped", false, Project::RUN_UPPER_LIMIT,
         "Current sequence has stopped:\nkernel says why\n\n" + failure},
        {"a run error", true, Project::RUN_ERROR,
         "Error: Problem during simulation run:\nproject says why\nSimulation is paused.\n\n" +
             failureAt(110) + replay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(100, 10);
        // The journal is open in every case, the user's own runs included, so the replay sentence
        // has to depend on the mode of the run and not on the journal being there.
        _fake.journal = true;
        _fake.sequences = {20, 30};
        _fake.failedEnds = 1;
        if (c.journal) {
            _run.runJournalSequence(true);
        } else {
            _fake.entries = {120};
            ASSERT_TRUE(_run.launch(Launch::Until));
        }
        _run.step();
        _fake.results = {c.result};
        // Boxes pile up over the cases, so the count is taken just before the step that should add
        // exactly one.
        const size_t before = _boxes.boxes().size();
        _run.step();
        ASSERT_EQ(_boxes.boxes().size(), before + 1);
        EXPECT_EQ(_boxes.boxes().back().title, "Error!");
        EXPECT_EQ(_boxes.boxes().back().text, c.text);
    }
}

// What matters is whether this run did any iteration, not the kernel's counter: from 300 a Pause
// right after the launch must behave as it does from 0.
TEST_F(RunControllerTest, APauseBeforeTheFirstIterationEndsTheRunWithNothingToRecord) {
    for (const uint32_t from : {0u, 300u}) {
        for (const State mode : {State::Running, State::JournalStep, State::JournalBatch}) {
            SCOPED_TRACE(testing::Message() << "from " << from << ", mode " << static_cast<int>(mode));
            startAt(from, 10);
            _fake.journal = true;
            _fake.sequences = {20, 30};
            if (mode == State::Running) {
                ASSERT_TRUE(_run.launch(Launch::Unbounded));
            } else {
                _run.runJournalSequence(mode == State::JournalBatch);
            }
            _run.stop();
            const std::string prepare = "prepare " + std::to_string(from);
            // "drop" stands where "end" would be, and no "next" follows: a journal sequence that
            // never began stays the next one to run.
            EXPECT_EQ(_fake.log,
                      (std::vector<std::string>{prepare, "state", "listen", "unlisten", "state", "drop"}))
                << "no sequence to end, no journal sequence read";
            EXPECT_EQ(_run.state(), State::Idle);
            EXPECT_TRUE(_boxes.boxes().empty());
        }
    }
    // One chunk later the Pause ends a sequence.
    startAt(0, 10);
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    _run.step();
    _run.stop();
    EXPECT_EQ(_fake.log.back(), "end");

    // The kernel stopping before the first iteration says why and has nothing to record either.
    startAt(0, 10);
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    _fake.results = {Project::RUN_UPPER_LIMIT};
    // With the whole chunk of 10 undone the counter advances by 10 - 10 = 0, although the kernel
    // answered with a stop and not an error.
    _fake.shortBy = 10;
    _run.step();
    // Since the chunk did not fail, "status" comes straight after it, before the run is taken
    // down; the order after a run error is different.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"prepare 0", "state", "listen", "run 10", "status",
                                                   "unlisten", "state", "drop"}));
    EXPECT_EQ(titles(), std::vector<std::string>{"Information!"});
}

// Reset works through its steps in order and gives up at the first that fails, so each expected
// log is the full one cut short at that point. The views are cleared only after a replay that
// worked.
TEST_F(RunControllerTest, ResetStopsThenReplaysTheJournalOrSaysWhatFailed) {
    struct Case {
        const char* what;
        bool discard, backup, replays;
        std::vector<std::string> log;
        // Null means that no box may appear.
        const char* warning;
    };
    // The question is asked before anything is touched, so declining leaves the run going. Once it
    // is accepted, the run is stopped and its sequence ended first, ahead of the turning of the
    // current journal into the input one.
    const std::vector<Case> cases = {
        {"declined", false, true, true, {"confirm Do you really want to reset ?"}, nullptr},
        {"replayed",
         true,
         true,
         true,
         {"confirm Do you really want to reset ?", "unlisten", "state", "end", "backup", "replay", "clear"},
         nullptr},
        {"no backup",
         true,
         false,
         true,
         {"confirm Do you really want to reset ?", "unlisten", "state", "end", "backup"},
         "Warning: Could not turn the Current Journal File into Input Journal File!"},
        {"corrupted backup",
         true,
         true,
         false,
         {"confirm Do you really want to reset ?", "unlisten", "state", "end", "backup", "replay"},
         "Warning: Backup Journal file seems to be corrupted !\nLook at the Message Window for more "
         "details."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(30, 10);
        ASSERT_TRUE(_run.launch(Launch::Unbounded));
        // One chunk has to run, or the stop inside reset would log "drop" in place of "end".
        _run.step();
        _fake.log.clear();
        _fake.discard = c.discard;
        _fake.backup = c.backup;
        _fake.replays = c.replays;
        const size_t boxes = _boxes.boxes().size();
        _run.reset();
        EXPECT_EQ(_fake.log, c.log);
        if (c.warning != nullptr) {
            ASSERT_EQ(_boxes.boxes().size(), boxes + 1);
            EXPECT_EQ(_boxes.boxes().back().text, c.warning);
        } else {
            EXPECT_EQ(_boxes.boxes().size(), boxes);
        }
        // After the declined case the run is still going, and the next case's launch would be
        // refused without this.
        _run.stop();
    }
}

// Checks what the controller offers in each situation. A running simulation disables everything
// but its own running and started flags, even with a journal open.
TEST_F(RunControllerTest, TheRunStateEnablesItsCommands) {
    struct Case {
        const char* what;
        bool project;
        uint32_t iteration;
        bool journal;
        bool running;
        RunEnabling enabling;
    };
    // running, started, launch, project, simulation, journal
    const std::vector<Case> cases = {
        {"no project", false, 0, false, false, {false, false, true, false, false, false}},
        {"a fresh project", true, 0, false, false, {false, false, true, true, false, false}},
        {"a journal to replay", true, 0, true, false, {false, false, true, true, false, true}},
        {"paused", true, 30, true, false, {false, true, true, true, true, true}},
        {"running", true, 30, true, true, {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(c.iteration, 10);
        // The launch needs a project and comes before the case's own value is set, so the previous
        // case's value must not linger. enabling() asks the hooks afresh and therefore sees the
        // later change.
        _fake.project = true;
        if (c.running) {
            ASSERT_TRUE(_run.launch(Launch::Unbounded));
        }
        _fake.project = c.project;
        _fake.journal = c.journal;
        EXPECT_EQ(_run.enabling(), c.enabling);
        _run.stop();
    }
}

// Whether the batch finishes, fails or is stopped, it must unbind idle events, announce the state
// and report "batch ended" once.
TEST_F(RunControllerTest, ABatchFileStepsByTheRefreshPeriodAndLeavesByOneWayWhateverEndsIt) {
    struct Case {
        const char* what;
        std::deque<int32_t> steps;
        bool pause;  // Pause once the steps given have run
        std::vector<std::string> ending;
        std::vector<std::string> boxes;
    };
    // The final step logs its "batch 30" but no "status", which belongs to steps after which the
    // batch goes on. Only the stop from outside needs "stop batch"; in the other two cases the
    // batch has ended by itself.
    const std::vector<Case> cases = {
        {"run to its end",
         {Project::BATCH_GOING, Project::BATCH_DONE},
         false,
         {"batch 30", "unlisten", "state", "batch ended"},
         {}},
        {"failed",
         {Project::BATCH_GOING, Project::BATCH_FAILED},
         false,
         {"batch 30", "unlisten", "state", "batch ended"},
         {"project says why"}},
        {"paused", {Project::BATCH_GOING}, true, {"unlisten", "stop batch", "state", "batch ended"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recorder for this case alone, so that its boxes are compared without those of the
        // cases before.
        const test::RecordingBoxes boxes;
        startAt(0, 30);
        _fake.batchSteps = c.steps;
        ASSERT_TRUE(_run.runBatchFile());
        EXPECT_EQ(_run.state(), State::BatchFile);
        // Neither kind of launch may start over a running batch, and the refusals must leave no
        // trace in the log compared below.
        EXPECT_FALSE(_run.launch(Launch::Unbounded)) << "one run at a time";
        EXPECT_FALSE(_run.runBatchFile());
        EXPECT_EQ(_run.enabling(), (RunEnabling{true, false, false, false, false, false}));
        ASSERT_TRUE(_run.step());
        if (c.pause) {
            _run.stop();
        } else {
            // The step that ends the batch still answers true; the step after it is the first to
            // answer false.
            ASSERT_TRUE(_run.step());
        }
        EXPECT_TRUE(_run.stopped());
        // The opening common to all cases. There is no "prepare": a batch file starts without the
        // preparation that a simulation launch goes through.
        std::vector<std::string> expected = {"state", "listen", "batch 30", "status"};
        expected.insert(expected.end(), c.ending.begin(), c.ending.end());
        EXPECT_EQ(_fake.log, expected);
        std::vector<std::string> said;
        for (const MessageBoxRequest& box : boxes.boxes()) said.push_back(box.text);
        EXPECT_EQ(said, c.boxes) << "the box comes once idle events are off";
        EXPECT_FALSE(_run.step()) << "nothing runs after the batch";
    }
}

// pause() and stop() differ for a batch: the first only unbinds idle events and keeps the batch,
// the second gives it up and reports its end.
TEST_F(RunControllerTest, PauseHoldsABatchFileThatOnlyLaunchTakesOnAndAStopEnds) {
    startAt(0, 30);
    // Two of the three steps are taken, so the batch still has work left when the final stop comes
    // and cannot have ended by itself.
    _fake.batchSteps = {Project::BATCH_GOING, Project::BATCH_GOING, Project::BATCH_GOING};
    ASSERT_TRUE(_run.runBatchFile());
    ASSERT_TRUE(_run.step());
    _fake.log.clear();
    _run.pause();
    EXPECT_EQ(_run.state(), State::BatchPaused);
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"unlisten", "state"})) << "held, not ended";
    EXPECT_FALSE(_run.step()) << "a paused batch runs nothing";
    RunEnabling paused{false, true, false, false, false, false};
    // Set by name because the braces above fill just the six flags that the other tests compare.
    paused.batchPaused = true;
    EXPECT_EQ(_run.enabling(), paused);
    // Each of these would start a simulation run, which a held batch must rule out. Refusing them
    // must not disturb the hold either.
    for (const Launch other : {Launch::Until, Launch::OneChunk, Launch::Continue})
        EXPECT_FALSE(_run.launch(other)) << "only Launch takes the batch on";
    EXPECT_EQ(_run.state(), State::BatchPaused);
    _fake.log.clear();
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    EXPECT_EQ(_run.state(), State::BatchFile);
    ASSERT_TRUE(_run.step());
    // Resuming binds idle events again and carries on with the next step. Nothing is prepared and
    // the batch is not started anew.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"state", "listen", "batch 30", "status"}));
    _run.pause();
    _fake.log.clear();
    _run.stop();
    EXPECT_TRUE(_run.stopped());
    // Stopping from the held state goes through the same four hooks as stopping a running batch,
    // "unlisten" included, though idle events were already off.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"unlisten", "stop batch", "state", "batch ended"}));
}

TEST_F(RunControllerTest, PauseAgainLeavesAPausedBatchFileHeldWhereItStandsForLaunchToTakeOn) {
    // Closing the window pauses before its question: a batch already held stays held, not ended.
    startAt(0, 30);
    // One step runs before the pause and one after it; the next finds the script empty, which the
    // fake answers with BATCH_DONE.
    _fake.batchSteps = {Project::BATCH_GOING, Project::BATCH_GOING};
    ASSERT_TRUE(_run.runBatchFile());
    ASSERT_TRUE(_run.step());
    _run.pause();
    _fake.log.clear();
    _run.pause();
    EXPECT_EQ(_run.state(), State::BatchPaused);
    // The message is evaluated only when the check fails, that is when the log has an entry;
    // front() on an empty vector would be undefined.
    EXPECT_TRUE(_fake.log.empty()) << _fake.log.front();
    ASSERT_TRUE(_run.launch(Launch::Unbounded));
    EXPECT_TRUE(idleUntilStopped());
    // No "stop batch" appears, so the second pause() did not fall through to stopping, and the
    // batch reached its end by its own last step.
    EXPECT_EQ(_fake.log, (std::vector<std::string>{"state", "listen", "batch 30", "status", "batch 30",
                                                   "unlisten", "state", "batch ended"}))
        << "the batch goes on to its end, never stopped";
}

}  // namespace
}  // namespace ravol
