#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/RunStatus.h"
#include "kernel/batch/BatchEntry.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchSettings.h"

namespace ravol {

class BatchSequenceRun;
class iSimulator;
class Tracer;
struct BatchSources;
struct RunHolding;

/// Reads a batch file: a "[GLOBAL]" section (message level, system type, conditioning wells, user
/// classes, flattening surface, outputs to write at the end) followed by one or more "[NEW_SEQ]"
/// sections of parameter sequences. Names the outputs after the batch file when they are not given and
/// checks every setting and every named file before anything runs; then runs the sequences in file
/// order and writes the outputs. Drives the simulator only through `iSimulator`, which it does not own.
/// Elevations and cell heights in [m], periods in iterations.
/// Invariant: the lists of one output are matched by position and have the same length once loaded.
/// The settings it read are its own (`_settings`); it runs them in one go (`run`), or step by step for
/// a caller that shows the run as it goes (`begin`, then `step` until the batch is over, or `cut`).
class BatchRunner {
public:
    /// What the one who launched the batch is told of each sequence: `started` once its settings and
    /// surfaces are applied and its kernel sequence has begun, `ended` once the simulator has ended it
    /// (before its facies are erased and its state saved). An empty hook is not called.
    struct SequenceHooks {
        std::function<void(const BatchSequence&)> started;
        std::function<void(const BatchSequence&)> ended;
    };

    /// Loads the batch file at `path` and runs it on `simulator`: the one way into a batch run, which
    /// `iSimulator::runBatch` reaches. 1 when the file cannot be loaded, else the run's result; a failure
    /// is logged after the runner's own messages.
    static RunStatus runFile(iSimulator& simulator, const std::string& path);
    /// Every keyword the global section reads, in the order it looks them up.
    static std::vector<std::string> globalKeywords();
    /// The global section as the batch file's reader takes it.
    static BatchFile::Section globalSection();

    explicit BatchRunner(iSimulator& simulator);
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    /// Every setting back to its default; the sequences and lists emptied.
    void reset();
    /// Reads the whole batch file; true when it was read and every check passed. The checks create
    /// the outputs empty; a refused file removes the empty ones they created.
    bool load(const std::string& path);
    /// Reads the keyword lines of the global section after its "[GLOBAL]" line; the file's line buffer
    /// then holds the "[NEW_SEQ]" header that ended the section (empty at the end of the file). The
    /// settings are checked once every section is read.
    bool readGlobal(const std::string& path, BatchFile& file);

    /// Runs the loaded batch: 0 when every sequence ran and every output was written, the code of the
    /// first sequence that stopped the batch, or 1 when an output failed or an exception was raised.
    int run();
    /// Starts the loaded batch: the system type, the message level and the statistics tables.
    void begin();
    /// Runs the started batch on by at most `iterations` iterations: the next sequence begins when
    /// none runs, a sequence whose iterations are done ends, and after the last one the outputs are
    /// written. `over` is set once the batch has ended, and the code is then the one `run` answers.
    int step(uint32_t iterations, bool& over);
    /// Ends the started batch where it stands: the running sequence ends at the current iteration
    /// (its hooks told), no later sequence runs and no output is written. 0 or the failure's code.
    int cut();
    /// Applies the global section to a simulator that is not ready yet (once in its life): 0 when
    /// ready or applied, the code of the initialisation, or 2 on any other failure.
    int applyGlobal();
    /// Empty when `sequence`, about to start on what the run holds (the state it loads, as taken from its
    /// folder, when it loads one), acts on it; otherwise its refusal: a state of the other system, a
    /// keyword whose sibling neither the lines nor the run give, a well to extract outside the grid of the
    /// state it loads, or a domain keyword that would change the grid in force.
    std::string refusalAtStart(const BatchSequence& sequence, const RunHolding& run) const;
    /// Writes the 3-D block, with the current iteration in its name when asked; true when written.
    bool export3D(bool withIteration);
    /// How many sequences the started batch has begun, one refused at its start included.
    size_t begunSequences() const { return _next_sequence; }
    void setSequenceHooks(SequenceHooks hooks) { _sequence_hooks = std::move(hooks); }
    const SequenceHooks& sequenceHooks() const { return _sequence_hooks; }
    /// Writes a batch file that reproduces the simulation of a project, with copies of its inputs.
    static bool exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources);

    BatchSettings _settings;
    iSimulator& _simulator;

    using Entry = BatchEntry;

private:
    Tracer& tracer() const;
    /// `action`'s code; 1 when it raised an exception, which is logged.
    int guarded(const std::function<int()>& action);
    /// `step` without the guard.
    int stepOn(uint32_t iterations, bool& over);
    /// False when the path names no file (empty, or a folder part only), with its error.
    bool checkBatchPath(const std::string& path) const;
    /// Reads the sequence sections that follow the global one.
    bool readSequences(BatchFile& file);
    /// Prepares each sequence read and checks it against the global settings.
    bool checkSequences();
    /// False, with an error naming the folder, both systems and the keyword to change, when the state a
    /// sequence loads from its folder is of the other system than the one USE_TURBIDITE asks for.
    bool checkStateSystem(const BatchSequence& sequence) const;
    /// That error for a state of the system `type` (SIM_TYPE of its params.txt); empty when it is not
    /// of the other system.
    std::string stateSystemRefusal(const BatchSequence& sequence, const std::string& type) const;
    /// False, with its refusal, when a keyword of the file acts on nothing without a sibling
    /// (`KeywordSiblings`).
    bool checkSiblings() const;
    /// False, with its refusal, when the first sequence loads a state and the global section gives what
    /// acts only on a run it starts (`BatchGlobalSetup::loadedStateRefusal`).
    bool checkLoadedState() const;
    /// A later sequence that gives a domain keyword another value than the grid the first sequence
    /// builds is refused, where that grid is known before the run (`RunGrid`).
    bool checkGrid() const;
    /// `refusalAtStart` of the keywords that act only beside a sibling.
    std::string siblingRefusalAtStart(const BatchSequence& sequence, const RunHolding& run) const;
    /// The number of the last sequence that loads a state; -1 when none does.
    int32_t lastLoading() const;
    /// A block between given bounds must fit in a grid file on the grid the first sequence builds.
    bool checkBlockSize() const;
    /// The grid's node count along one axis (DOMAIN_NX or DOMAIN_NY) once the first sequence has set it.
    int32_t firstGridCount(const char* keyword) const;
    /// The value of a domain keyword in the grid the first sequence builds.
    double firstGridValue(const char* keyword) const;
    /// Applies a text keyword. False on a well file that cannot be read or a refused EXP_WELL line,
    /// which stops the reading.
    bool applyText(const Entry& entry);
    /// Applies a numeric keyword.
    void applyNumber(const Entry& entry);
    bool addWellFile(const Entry& entry, std::vector<std::string>& files, const std::string& failure);
    /// EXP_WELL "i;j;zmin;zmax": false, with the line refused, unless i and j are whole numbers that 32
    /// bits hold and zmin and zmax finite reals.
    bool addExportedWell(const Entry& entry);
    /// `load` without the removal of the outputs created for a refused file.
    bool readFile(const std::string& path);
    /// Derives the default output names and checks the settings of the section.
    bool checkGlobal();
    bool checkWells();
    bool checkUserClasses() const;
    /// The user classes as the simulator will take them: added one by one, then checked together
    /// (facies ordered by decreasing grain size, intervals apart).
    bool checkUserClassList() const;
    bool checkSurfaces() const;
    /// Each output's checks, which name the files it writes when the file does not.
    bool checkBlock(BatchSettings::Block& block);
    bool checkStatistics(BatchSettings::Statistics& statistics);
    bool checkSlices(BatchSettings::Slices& slices);
    bool checkHistogram(BatchSettings::Histogram& histogram);
    bool checkExportedWells(const BatchSettings::ExtractedWells& wells);
    /// The statistics tables the message log writes during the run.
    void startStatistics(const BatchSettings::Statistics& statistics);
    /// `name` when given, else `fallback`; then the append check with its error.
    bool settleOutput(std::string& name, const std::string& fallback, const std::string& key);
    /// The output is a regular file that can be written, created empty when nothing stands at its name
    /// (then listed in `_created_outputs`), or a link that names nothing, left as it stands; false with
    /// its error otherwise, at the line of `key`, the output called `what` (the keyword when empty).
    bool appendable(const std::string& file, const std::string& key, const std::string& what = "");
    bool fail(const std::string& message) const;
    /// Logs the refusal for `reason` at the global section's line of `key` (at its header when no line
    /// gives it) and answers false.
    bool failAt(const std::string& key, const std::string& reason) const;

    /// Batch folder and batch name, as the default output names begin.
    std::string _output_base;
    std::string _batch_folder;
    /// The outputs the checks of the last load created.
    std::vector<std::string> _created_outputs;
    SequenceHooks _sequence_hooks;
    /// The sequence that runs between two steps, and the index of the next one.
    std::unique_ptr<BatchSequenceRun> _running;
    size_t _next_sequence = 0;
    /// The batch was cut: no step runs anything more.
    bool _cut = false;
};

}  // namespace ravol
