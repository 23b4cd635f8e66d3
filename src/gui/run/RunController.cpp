#include "gui/run/RunController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "gui/project/Project.h"
#include "gui/shell/MessageBoxes.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

/// `current + step`, never below 0.
IterationCount iterationAfter(uint32_t current, int64_t step) {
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
    if (std::isnan(entered) || entered >= UNDEFINED_REAL || entered < 1.0) return 0;
    if (entered >= beyondCounts) return std::numeric_limits<IterationCount>::max();
    return static_cast<IterationCount>(entered);
}

uint32_t RunController::kernelTarget() const {
    return reachable(_target_iteration);
}

uint32_t RunController::chunkFrom(uint32_t current) const {
    const auto period = static_cast<uint32_t>(_refresh_period);
    const uint32_t target = kernelTarget();
    // A target that is not ahead leaves the chunk at the refresh period.
    if (target != 0 && target > current && target - current < period) return target - current;
    return period;
}

bool RunController::launch(Launch how) {
    if (!_hooks.hasProject() || !(_stopped || _journal_batch)) return false;
    const uint32_t current = _hooks.iteration();
    switch (how) {
        case Launch::OneChunk:
            _target_iteration = iterationAfter(current, _refresh_period);
            break;
        case Launch::Until:
            if (!askTarget(current)) return false;
            break;
        case Launch::Unbounded:
            _target_iteration = 0;
            break;
        case Launch::Continue:
            break;
    }
    if (!_hooks.prepare(current)) return false;
    _stopped = false;
    _hooks.stateChanged();
    _hooks.listen(true);
    return true;
}

bool RunController::askTarget(uint32_t current) {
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
    if (!_hooks.hasProject() || !_stopped || !_hooks.journalActive()) return;
    const int32_t iterations = _hooks.sequenceIterations();
    if (iterations < 1) return;
    bool& mode = batch ? _journal_batch : _sequence_step;
    mode = true;
    _target_iteration = iterationAfter(_hooks.iteration(), iterations);
    launch(Launch::Continue);
    // A refused launch leaves no journal mode behind for the next run the user starts.
    if (_stopped) mode = false;
}

bool RunController::step() {
    if (_stopped) return false;
    const uint32_t current = _hooks.iteration();
    const uint32_t chunk = chunkFrom(current);
    chunkEnded(_hooks.run(chunk), current, chunk);
    _hooks.chunkDone();
    return true;
}

void RunController::chunkEnded(int32_t result, uint32_t current, uint32_t chunk) {
    if (result == Project::RUN_REPLACED) {
        stop();
        chainJournal();
        return;
    }
    if (result == Project::RUN_DONE || result == Project::RUN_UPPER_LIMIT ||
        result == Project::RUN_WELLS_HONORED) {
        const uint32_t after = _hooks.iteration();
        if (after < reachable(IterationCount{current} + chunk) || result != Project::RUN_DONE) {
            stop();
            if (!_journal_batch)
                MessageBoxes::show("Current sequence has stopped:\n" + _hooks.kernelMessage(),
                                   "Information!");
        }
        if (kernelTarget() != 0 && after == kernelTarget()) {
            if (!_stopped) stop();
            chainJournal();
        }
        return;
    }
    _journal_batch = false;
    stop();
    MessageBoxes::show(
        "Error: Problem during simulation run:\n" + _hooks.runError() + "\nSimulation is paused.", "Error!");
    if (_hooks.iteration() == 0) _hooks.clearViews();
}

void RunController::chainJournal() {
    if (!_journal_batch) return;
    const int32_t iterations = _hooks.journalActive() ? _hooks.sequenceIterations() : 0;
    if (iterations < 1) {
        _journal_batch = false;
        return;
    }
    _target_iteration = iterationAfter(_hooks.iteration(), iterations);
    launch(Launch::Continue);
}

void RunController::stop() {
    _hooks.listen(false);
    if (!_stopped) afterRun();
}

void RunController::pause() {
    stop();
    _journal_batch = false;
}

bool RunController::afterRun() {
    _stopped = true;
    _hooks.stateChanged();
    if (!_hooks.endSequence()) return false;
    if (!_journal_batch && !_sequence_step) return true;
    _hooks.nextSequence();
    _sequence_step = false;
    return true;
}

void RunController::reset() {
    if (!_hooks.confirmDiscard("Do you really want to reset ?") || !_hooks.hasProject()) return;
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
            "Warning: Backup Journal file seems to be corrupted ! Please, look at sample journal files "
            "in data directory!",
            "Warning!");
    }
}

RunEnabling RunController::enabling() const {
    RunEnabling enabling;
    enabling.running = !_stopped;
    enabling.started = _hooks.iteration() != 0;
    enabling.launch = _stopped;
    enabling.projectCommands = _stopped && _hooks.hasProject();
    enabling.simulationCommands = _stopped && enabling.started;
    enabling.journalCommands = enabling.projectCommands && _hooks.journalActive();
    return enabling;
}

}  // namespace ravol
