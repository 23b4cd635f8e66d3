#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gui/run/RunEnabling.h"

namespace ravol {

/// An iteration number or count as the window holds it, from the Launch Until entry to the chunk.
using IterationCount = std::uint64_t;

/// The main window's run loop, without the toolkit: the target of a launch, one chunk of iterations
/// per idle event until the target, a stop, an error or Pause, the journal's sequences run one after
/// another, Reset, and what the run state enables. It reads the project and the kernel and acts on
/// the window through the hooks it is given; the window delivers idle events to `step` while the
/// `listen` hook has them on. A batch file the project has launched runs the same way, one refresh
/// period per idle event, until its end; Pause holds it between two iterations and Launch goes on
/// with it. Invariant: the state is `Idle` except between a launch that prepared its sequence (or a
/// batch file) and its end, and every run leaves through `finish` (a batch file through
/// `finishBatchFile`).
class RunController {
public:
    /// How a launch sets its target.
    enum class Launch {
        Continue,   ///< keeps the target already set (journal sequences)
        Unbounded,  ///< no target: until a stop or Pause
        Until,      ///< the iteration the user enters
        OneChunk,   ///< one refresh period from the current iteration
    };

    /// What the run does; a journal mode lasts as long as the run it started.
    enum class State {
        Idle,          ///< no run: idle events run nothing
        Running,       ///< a run the user launched
        JournalStep,   ///< one sequence of the input journal (Iteration Sequence)
        JournalBatch,  ///< the input journal's sequences one after another (Batch)
        BatchFile,     ///< a batch file, through the project
        BatchPaused,   ///< a batch file held between two iterations by Pause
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
        /// The project ends the sequence, the journal records it and the pages read back seed and
        /// elevation; false on failure, with the errors it logged, one per line, in `why`.
        std::function<bool(std::string& why)> endSequence;
        /// The kernel ends a sequence that ran no iteration; the journal has nothing to record.
        std::function<void()> dropSequence;
        /// The project reads the journal's next sequence and the pages show it.
        std::function<void()> nextSequence;
        /// The simulator back to iteration 0, empty, and the views detached.
        std::function<void()> clearViews;
        /// True when nothing unsaved would be lost, or the user agrees.
        std::function<bool(const std::string& question)> confirmDiscard;
        /// The current journal becomes the input journal; then the input journal is read.
        std::function<bool()> journalToBackup;
        std::function<bool()> replayJournal;
        /// One step of the project's batch file; answers a `Project::stepBatch` result.
        std::function<int32_t(uint32_t iterations)> batchStep;
        /// The project's batch file ends where it stands.
        std::function<void()> stopBatch;
        /// The batch file has ended, whichever way: the pages and the views show what it left.
        std::function<void()> batchEnded;
    };

    explicit RunController(Hooks hooks);

    /// A Launch Until entry as a count: an empty or unreadable field (NaN or the unset value) and a
    /// negative one count 0, a huge one saturates.
    static IterationCount countFromEntry(double entered);

    /// Starts or continues a run; true when it started. On a paused batch file only Launch acts: the
    /// batch goes on.
    bool launch(Launch how);
    /// Runs one journal sequence, in journal-batch mode (every later sequence follows) or alone.
    void runJournalSequence(bool batch);
    /// Runs the batch file the project has launched, or goes on with a paused one; false when a run
    /// already goes on.
    bool runBatchFile();
    /// One idle event: one chunk and what follows from its result; false when no run goes on, so
    /// that no further idle event is wanted.
    bool step();
    /// Pause: idle events off, and a run that goes on ends here, leaving its journal mode; a batch
    /// file is held where it stands, to go on at the next Launch; a held one stays as it is.
    void pause();
    /// Idle events off, and whatever goes on ends here: a run as on Pause, a batch file, running or
    /// paused, where it stands.
    void stop();
    /// After the user's agreement: stops, then the project's journal is replayed from iteration 0.
    void reset();

    State state() const { return _state; }
    bool stopped() const { return _state == State::Idle; }
    /// A run or a batch file steps at idle events (not a paused batch file).
    bool running() const { return !stopped() && _state != State::BatchPaused; }
    /// A batch file runs or is paused.
    bool holdsBatchFile() const { return _state == State::BatchFile || _state == State::BatchPaused; }
    int refreshPeriod() const { return _refresh_period; }
    void setRefreshPeriod(int period) { _refresh_period = period; }
    /// The target as the kernel can reach it (0: none); the one conversion of a target.
    uint32_t kernelTarget() const;
    /// The size of the chunk that a step from `current` runs.
    uint32_t chunkFrom(uint32_t current) const;
    /// The commands the run state offers now.
    RunEnabling enabling() const;

private:
    /// Why a run ends.
    enum class Ending {
        Paused,    ///< Pause, Reset or closing the window
        Reached,   ///< the target iteration
        Replaced,  ///< a pending replacement of the topography or the centerline was made
        Stopped,   ///< the kernel stopped before the chunk's end (upper limit, wells honoured)
        RunError,  ///< the chunk failed
    };

    bool askTarget(uint32_t current);
    /// Starts the input journal's next sequence in `mode`; false when none waits or it is refused.
    bool startJournalSequence(State mode);
    /// Prepares the sequence from the current iteration and binds idle events; false when refused.
    bool start(State mode);
    /// How a chunk that started at `current` ends the run, if it does.
    std::optional<Ending> endingOf(int32_t result, uint32_t current, uint32_t chunk) const;
    /// The one way out of a run: idle events off, the sequence ended, one box that says why when
    /// there is a reason, and only after a sequence ended well the journal's next sequence read and,
    /// in journal-batch mode after its target or a replacement, started.
    void finish(Ending ending);
    /// What the box says of an ending; empty for an ending that needs no word.
    std::string reasonOf(Ending ending) const;
    /// Ends the running sequence; true when the journal recorded it, else `failure` says why unless
    /// the sequence ran nothing to record.
    bool endSequence(Ending ending, std::string& failure);
    /// One box for the reason of an ending and the failure to end its sequence, when there is either.
    void tell(Ending ending, const std::string& reason, const std::string& failure);
    /// One step of the batch file, and its end when it has ended.
    void stepBatchFile();
    /// The way out of a batch file: idle events off, the batch stopped when `stop` says so, and the
    /// box of its failure after the window has shown what it left.
    void finishBatchFile(bool stop, const std::string& failure);

    Hooks _hooks;
    /// Iterations per idle chunk, and the step of Refreshment Loop.
    int _refresh_period = 100;
    State _state = State::Idle;
    /// The iteration the running sequence started from.
    uint32_t _started_at = 0;
    /// The iteration at which the run stops; 0 for none.
    IterationCount _target_iteration = 0;
};

}  // namespace ravol
