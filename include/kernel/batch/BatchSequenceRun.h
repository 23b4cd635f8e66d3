#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ravol {

class BatchRunner;
class BatchSequence;
class iParameters;
class iSimulator;
class Tracer;
struct RunHolding;

/// Runs one parameter sequence of a batch file on the simulator: judges its lines against what the run
/// holds, or against the snapshot it loads before that replaces anything, and loads it; infers the
/// non-expert parameters, sets the user parameters, the sediment template and the expert settings,
/// applies the global section when the simulator is not ready, checks the parameters, reads every
/// surface, map and centerline file (so that a file refused leaves the simulator as the sequence found
/// it: `SequenceSurfaces`), loads them, then runs the iterations in chunks that end on each multiple of the
/// block export period, ends the sequence, reports it, erases facies and saves the snapshot when asked. The
/// runner's sequence hooks hear when the kernel sequence has begun and when it has ended.
/// The sequence runs in one go (`run`) or step by step (`begin`, `advance` while `iterating`, then
/// `end` or `cut`): a chunk sliced into steps runs the same iterations, so both give the same state.
/// Reads the sequence record (it only switches off the grid adaptation of a later sequence's
/// inference) and drives the simulator; the runner serves the global section and the block export.
class BatchSequenceRun {
public:
    BatchSequenceRun(BatchSequence& sequence, BatchRunner& runner);

    /// The sequence in one go: its run status code (see BatchSequence::run).
    int run();
    /// Applies the sequence and begins it in the simulator: 0, or the code that ends the sequence
    /// before it began. The iterations then wait for `advance`.
    int begin();
    /// True while iterations of the sequence remain to run.
    bool iterating() const { return _iterating; }
    /// Runs at most `iterations` more of the sequence's iterations, never past the end of the chunk
    /// the sequence is in.
    void advance(uint32_t iterations);
    /// Ends a sequence whose iterations are done: the simulator's end of sequence, its report, the
    /// erasing and the snapshot; the sequence's run status code.
    int end();
    /// Ends the sequence where it stands, before its iterations are done: the simulator's end of
    /// sequence and the hook, nothing after; 0 or the code of the failure.
    int cut();

private:
    Tracer& tracer() const;
    iParameters& parameters() const;
    bool isVerbose() const;
    /// The code of the simulator's `call`, with the problem reported under `action` when the batch
    /// cannot go on after it.
    int reported(const char* action, const std::function<int()>& call);
    void announce() const;
    /// False, with its refusal or the load's failure, when the sequence is refused at its start
    /// (`BatchRunner::refusalAtStart`) on what the run holds, or on the state it loads before that state
    /// replaces anything; true with that state loaded.
    bool startsOnWhatTheRunHolds();
    /// What the simulator holds as it stands.
    RunHolding holding() const;
    bool infer(bool neqsus);
    bool setUserParameters();
    bool setSedimentLoads();
    void setExpertSettings();
    /// Reads every surface, map and centerline file of the sequence, then, when all were taken, applies
    /// them; false at the first failure.
    bool loadSurfaces();
    void reportForecasts() const;
    /// The refusal of the channel's width against its wavelength, which nothing overrides; empty if none.
    std::string unoverridable() const;
    /// True when the check of the parameters in force stops the sequence; says nothing.
    bool consistencyStops() const;
    /// 0 to go on, or the code that stops the sequence.
    int checkParameters();
    bool blockPeriodic() const;
    /// Sets the end of the iterations and the first chunk's; false when none remains to run.
    bool planIterations();
    /// The iteration the current chunk runs to: the next block export or the end, or the end alone
    /// without a count or past the last iteration (then asked whole, for the simulator to refuse).
    int64_t chunkEnd() const;
    /// After a chunk that ended with `code`: the block export on its period, and whether the
    /// sequence goes on.
    void closeChunk(int code);
    /// The simulator's end of the sequence and the hook; the simulator's code.
    int endInSimulator();
    void reportEnd() const;
    /// Erasing and the snapshot after a sequence that ended with `result`.
    int finish(int result);

    BatchSequence& _sequence;
    BatchRunner& _runner;
    iSimulator& _simulator;
    /// The last code of the iterations: the simulator's, 1 when a block export failed.
    int _ran = 0;
    /// The iterations failed so that the sequence must end at once, without the simulator's end.
    bool _failed = false;
    bool _begun = false;
    bool _iterating = false;
    /// The last iteration of the sequence, the next block export and the start of the current chunk.
    int64_t _end = 0;
    int64_t _next_block = 0;
    int64_t _chunk_start = 0;
};

}  // namespace ravol
