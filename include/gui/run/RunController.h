#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/run/RunEnabling.h"

namespace ravol {

/// An iteration number or count as the window holds it, from the Launch Until entry to the chunk.
using IterationCount = std::uint64_t;

/// The main window's run loop, without the toolkit: the target of a launch, one chunk of iterations
/// per idle event until the target, a stop, an error or Pause, the journal's sequences run one after
/// another, Reset, and what the run state enables. It reads the project and the kernel and acts on
/// the window through the hooks it is given; the window delivers idle events to `step` while the
/// `listen` hook has them on. Invariant: `stopped()` is false only between a launch that prepared
/// its sequence and the work after the run.
class RunController {
public:
    /// How a launch sets its target.
    enum class Launch {
        Continue,   ///< keeps the target already set (journal sequences)
        Unbounded,  ///< no target: until a stop or Pause
        Until,      ///< the iteration the user enters
        OneChunk,   ///< one refresh period from the current iteration
    };

    /// The last iteration a run reaches: saved iterations and journals number them as int32.
    static constexpr IterationCount LAST_ITERATION = 2147483647;

    struct Hooks {
        // What the run reads of the project and the kernel.
        std::function<bool()> hasProject;
        std::function<uint32_t()> iteration;
        /// One chunk through the project; answers a `Project::run` result.
        std::function<int32_t(uint32_t iterations)> run;
        /// The kernel's last message, which says why a sequence stopped.
        std::function<std::string()> kernelMessage;
        /// The project's text of the last failed chunk.
        std::function<std::string()> runError;
        std::function<bool()> journalActive;
        /// The iteration count of the input journal's next sequence.
        std::function<int32_t()> sequenceIterations;

        // What the window does.
        /// Launch Until's dialog, opened on `proposed` and shown again while `accept` refuses what
        /// was entered; false when the user cancels.
        std::function<bool(IterationCount proposed, const std::function<bool(IterationCount)>& accept)>
            askTarget;
        /// Everything a launch does before its first chunk (pages to project, first and new
        /// sequence, views); false when the launch is refused.
        std::function<bool(uint32_t current)> prepare;
        /// Idle events to `step` on or off.
        std::function<void(bool on)> listen;
        /// The run started or stopped: forecasts, enabling and state label.
        std::function<void()> stateChanged;
        /// A chunk ran: the views and the status labels.
        std::function<void()> chunkDone;
        /// The project ends the sequence and the pages read back seed and elevation; false on failure.
        std::function<bool()> endSequence;
        /// The project reads the journal's next sequence and the pages show it.
        std::function<void()> nextSequence;
        /// The simulator back to iteration 0, empty, and the views detached.
        std::function<void()> clearViews;
        /// True when nothing unsaved would be lost, or the user agrees.
        std::function<bool(const std::string& question)> confirmDiscard;
        /// The current journal becomes the input journal; then the input journal is read.
        std::function<bool()> journalToBackup;
        std::function<bool()> replayJournal;
    };

    explicit RunController(Hooks hooks);

    /// A Launch Until entry as a count: an empty or unreadable field (NaN or the unset value) and a
    /// negative one count 0, a huge one saturates.
    static IterationCount countFromEntry(double entered);

    /// Starts or continues a run; true when it started.
    bool launch(Launch how);
    /// Runs one journal sequence, in journal-batch mode (every later sequence follows) or alone.
    void runJournalSequence(bool batch);
    /// One idle event: one chunk and what follows from its result; false when no run goes on, so
    /// that no further idle event is wanted.
    bool step();
    /// Idle events off; the first call after a launch also ends the run.
    void stop();
    /// Stops and leaves journal-batch mode.
    void pause();
    /// The work after a run; false when the project could not end the sequence.
    bool afterRun();
    /// After the user's agreement: stops, then the project's journal is replayed from iteration 0.
    void reset();

    bool stopped() const { return _stopped; }
    bool journalBatch() const { return _journal_batch; }
    int refreshPeriod() const { return _refresh_period; }
    void setRefreshPeriod(int period) { _refresh_period = period; }
    /// The target as the kernel can reach it (0: none); the one conversion of a target.
    uint32_t kernelTarget() const;
    /// The size of the chunk that a step from `current` runs.
    uint32_t chunkFrom(uint32_t current) const;
    /// The commands the run state offers now.
    RunEnabling enabling() const;

private:
    bool askTarget(uint32_t current);
    /// Starts the journal's next sequence in journal-batch mode.
    void chainJournal();
    void chunkEnded(int32_t result, uint32_t current, uint32_t chunk);

    Hooks _hooks;
    /// Iterations per idle chunk, and the step of Refreshment Loop.
    int _refresh_period = 100;
    bool _stopped = true;
    /// The run was started by Iteration Sequence.
    bool _sequence_step = false;
    /// Every sequence that ends starts the next journal sequence.
    bool _journal_batch = false;
    /// The iteration at which the run stops; 0 for none.
    IterationCount _target_iteration = 0;
};

}  // namespace ravol
