/*
 * Drives a simulation chunk by chunk. A launch, a journal sequence or a batch file sets the
 * running state and turns listening on; each step then runs one chunk through the hooks and
 * decides whether the run is over. An ordinary or journal run ends in finish, which closes the
 * sequence and may start the next one, while a batch file has its own step and end. The state
 * decides which calls are accepted, and it is idle again before the result of a run is told.
 */
#include "gui/run/RunController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "gui/console/MessageBoxes.h"
#include "gui/project/Project.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

/// `current + step`, never below 0.
IterationCount iterationAfter(uint32_t current, int64_t step) {
    // The sum is signed and 64 bits wide, so it neither wraps at 2^32 nor goes below zero: 5 with
    // a step of -8 gives 0.
    return static_cast<IterationCount>(std::max<int64_t>(0, int64_t{current} + step));
}

/// The iteration a run can reach for a count: the count itself, or the last iteration beyond it.
uint32_t reachable(IterationCount count) {
    return static_cast<uint32_t>(std::min(count, RunController::LAST_ITERATION));
}

}  // namespace

RunController::RunController(Hooks hooks) : _hooks(std::move(hooks)) {}

IterationCount RunController::countFromEntry(double entered) {
    // 2^64, exactly representable: every real below it truncates into the count.
    constexpr double beyondCounts = 18446744073709551616.0;
    // Entries that hold no usable count become 0, which stands for no target: 0.7 gives 0, while
    // 3.9 is cut to 3 below.
    if (std::isnan(entered) || entered >= UNDEFINED_REAL || entered < 1.0) return 0;
    // Converting a real too large for the integer type is undefined behaviour, so such an entry is
    // capped first.
    if (entered >= beyondCounts) return std::numeric_limits<IterationCount>::max();
    return static_cast<IterationCount>(entered);
}

uint32_t RunController::kernelTarget() const {
    return reachable(_target_iteration);
}

// The last chunk is shortened to land on the target: at iteration 95 with a period of 10 and a
// target of 100 it is 5. Without a target it is 10.
uint32_t RunController::chunkFrom(uint32_t current) const {
    const auto period = static_cast<uint32_t>(_refresh_period);
    const uint32_t target = kernelTarget();
    // A target that is not ahead leaves the chunk at the refresh period.
    if (target != 0 && target > current && target - current < period) return target - current;
    return period;
}

bool RunController::launch(Launch how) {
    if (!_hooks.hasProject()) return false;
    // A paused batch file accepts only the unbounded launch, which resumes it; the other launches
    // are refused.
    if (_state == State::BatchPaused) return how == Launch::Unbounded && runBatchFile();
    if (!stopped()) return false;
    const uint32_t current = _hooks.iteration();
    switch (how) {
        case Launch::OneChunk:
            _target_iteration = iterationAfter(current, _refresh_period);
            break;
        case Launch::Until:
            if (!askTarget(current)) return false;
            break;
        case Launch::Unbounded:
            // With a target of zero, chunks keep the full refresh period and the run cannot end as
            // reached.
            _target_iteration = 0;
            break;
        case Launch::Continue:
            // The target of the previous run is kept.
            break;
    }
    return start(State::Running);
}

bool RunController::askTarget(uint32_t current) {
    // The next iteration is offered first, and the callback replaces it once an entry lies ahead
    // of the current iteration. The entry is compared after capping, so at the last iteration even
    // a larger number is refused.
    _target_iteration = std::min(iterationAfter(current, 1), LAST_ITERATION);
    return _hooks.askTarget(_target_iteration, [this, current](IterationCount entered) {
        if (reachable(entered) > current) {
            _target_iteration = entered;
            return true;
        }
        MessageBoxes::show("Warning: Current iteration is " + std::to_string(current) +
                               ".\nYou should choose an iteration number greater than this.",
                           "Warning!");
        return false;
    });
}

void RunController::runJournalSequence(bool batch) {
    if (!_hooks.hasProject() || !stopped()) return;
    startJournalSequence(batch ? State::JournalBatch : State::JournalStep);
}

bool RunController::runBatchFile() {
    // A paused batch file passes too, since resuming it takes this same path.
    if (!stopped() && _state != State::BatchPaused) return false;
    _state = State::BatchFile;
    _hooks.stateChanged();
    _hooks.listen(true);
    return true;
}

bool RunController::startJournalSequence(State mode) {
    // Without an active journal the count is zero and nothing starts, which also ends a chain of
    // batch sequences.
    const int32_t iterations = _hooks.journalActive() ? _hooks.sequenceIterations() : 0;
    if (iterations < 1) return false;
    _target_iteration = iterationAfter(_hooks.iteration(), iterations);
    return start(mode);
}

bool RunController::start(State mode) {
    const uint32_t current = _hooks.iteration();
    // Preparation comes before the state changes, so a refusal leaves the controller stopped and
    // not listening.
    if (!_hooks.prepare(current)) return false;
    _state = mode;
    // endSequence compares this with the iteration at the end to tell whether the run advanced at
    // all.
    _started_at = current;
    _hooks.stateChanged();
    _hooks.listen(true);
    return true;
}

bool RunController::step() {
    if (!running()) return false;
    if (_state == State::BatchFile) {
        stepBatchFile();
        return true;
    }
    // Iteration and chunk are taken before the run, because endingOf needs the starting point to
    // judge how far it got.
    const uint32_t current = _hooks.iteration();
    const uint32_t chunk = chunkFrom(current);
    const std::optional<Ending> ending = endingOf(_hooks.run(chunk), current, chunk);
    // The status line shows the chunk before a box that says why the run ended comes up; a failed
    // chunk's simulation is shown only once its end has cleared what it cannot draw.
    const bool failed = ending == Ending::RunError;
    if (!failed) _hooks.chunkDone();
    if (ending) finish(*ending);
    if (failed) _hooks.chunkDone();
    return true;
}

std::optional<RunController::Ending> RunController::endingOf(int32_t result, uint32_t current,
                                                             uint32_t chunk) const {
    switch (result) {
        case Project::RUN_DONE:
            break;
        case Project::RUN_REPLACED:
            return Ending::Replaced;
        case Project::RUN_UPPER_LIMIT:
        case Project::RUN_WELLS_HONORED:
            return Ending::Stopped;
        default:
            return Ending::RunError;
    }
    const uint32_t after = _hooks.iteration();
    // A chunk that falls short means the kernel stopped by itself: from 95 with a chunk of 5,
    // ending at 97 is a stop. The expected end is capped at the last iteration, so a chunk cut off
    // there is not taken for a short one.
    if (after < reachable(IterationCount{current} + chunk)) return Ending::Stopped;
    if (kernelTarget() != 0 && after == kernelTarget()) return Ending::Reached;
    return std::nullopt;
}

void RunController::pause() {
    if (_state == State::BatchPaused) return;
    if (_state != State::BatchFile) {
        stop();
        return;
    }
    // A batch file is suspended, not ended: stopBatch is not called, and the state remembers that
    // it can be resumed. Other runs have no paused state and end their sequence through stop.
    _hooks.listen(false);
    _state = State::BatchPaused;
    _hooks.stateChanged();
}

void RunController::stop() {
    if (stopped()) {
        _hooks.listen(false);
    } else if (holdsBatchFile()) {
        finishBatchFile(true, "");
    } else {
        finish(Ending::Paused);
    }
}

void RunController::stepBatchFile() {
    const int32_t result = _hooks.batchStep(static_cast<uint32_t>(_refresh_period));
    if (result == Project::BATCH_GOING) {
        _hooks.chunkDone();
        return;
    }
    // A failure brings its error text to the message box; other final results end without one.
    finishBatchFile(false, result == Project::BATCH_FAILED ? _hooks.runError() : "");
}

void RunController::finishBatchFile(bool stop, const std::string& failure) {
    _hooks.listen(false);
    // Only a batch file interrupted from here is told to stop; one that ended by its own step is
    // not.
    if (stop) _hooks.stopBatch();
    _state = State::Idle;
    _hooks.stateChanged();
    _hooks.batchEnded();
    if (!failure.empty()) MessageBoxes::show(failure, "Error!");
}

void RunController::finish(Ending ending) {
    // The state is reset below, but the journal decisions further down still depend on the mode
    // the run had.
    const State mode = _state;
    // Read before the end of the sequence, which the kernel logs.
    const std::string reason = reasonOf(ending);
    _hooks.listen(false);
    // From here step returns false, even if it is called while a message box is open.
    _state = State::Idle;
    _hooks.stateChanged();
    std::string failure;
    const bool recorded = endSequence(ending, failure);
    const bool journal = mode != State::Running;
    if (journal && !failure.empty()) failure += "\nThe replay of the input journal stops here.";
    // The journal moves on only past a sequence that was recorded without a run error. A plain run
    // does not touch its position.
    if (recorded && journal && ending != Ending::RunError) _hooks.nextSequence();
    tell(ending, reason, failure);
    if (ending == Ending::RunError && _hooks.iteration() == 0) _hooks.clearViews();
    // Batch replay goes on only after a reached target or a replacement. A pause, a stop, an error
    // or an unrecorded sequence breaks the chain.
    if (recorded && mode == State::JournalBatch && (ending == Ending::Reached || ending == Ending::Replaced))
        startJournalSequence(State::JournalBatch);
}

std::string RunController::reasonOf(Ending ending) const {
    if (ending == Ending::Stopped) return "Current sequence has stopped:\n" + _hooks.kernelMessage();
    if (ending == Ending::RunError)
        return "Error: Problem during simulation run:\n" + _hooks.runError() + "\nSimulation is paused.";
    return "";
}

bool RunController::endSequence(Ending ending, std::string& failure) {
    // A run stopped before its first iteration leaves the journal nothing to record; a replacement
    // is a sequence of its own.
    if (ending != Ending::Replaced && _hooks.iteration() == _started_at) {
        _hooks.dropSequence();
        return false;
    }
    std::string why;
    if (_hooks.endSequence(why)) return true;
    failure = "Error: Cannot end the current sequence at iteration " + std::to_string(_hooks.iteration()) +
              "." + why;
    return false;
}

void RunController::tell(Ending ending, const std::string& reason, const std::string& failure) {
    // Reason and failure share one box, parted by a blank line when both exist. A reached target
    // or a pause without failure gives no text and so no box.
    const std::string text = reason + (reason.empty() || failure.empty() ? "" : "\n\n") + failure;
    if (text.empty()) return;
    MessageBoxes::show(text, ending == Ending::Stopped && failure.empty() ? "Information!" : "Error!");
}

void RunController::reset() {
    if (!_hooks.confirmDiscard("Do you really want to reset ?") || !_hooks.hasProject()) return;
    // The running sequence must be ended before the current journal becomes the input journal that
    // is replayed.
    stop();
    if (!_hooks.journalToBackup()) {
        MessageBoxes::show("Warning: Could not turn the Current Journal File into Input Journal File!",
                           "Warning!");
        return;
    }
    if (_hooks.replayJournal()) {
        _hooks.clearViews();
    } else {
        MessageBoxes::show(
            "Warning: Backup Journal file seems to be corrupted !\nLook at the Message Window for more "
            "details.",
            "Warning!");
    }
}

RunEnabling RunController::enabling() const {
    RunEnabling enabling;
    enabling.running = running();
    enabling.batchPaused = _state == State::BatchPaused;
    enabling.started = _hooks.iteration() != 0;
    enabling.launch = stopped();
    enabling.projectCommands = stopped() && _hooks.hasProject();
    enabling.simulationCommands = stopped() && enabling.started;
    enabling.journalCommands = enabling.projectCommands && _hooks.journalActive();
    return enabling;
}

}  // namespace ravol
