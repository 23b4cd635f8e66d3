#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/project/JournalFileName.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/ProjectGroups.h"
#include "interface/RunStatus.h"
#include "kernel/batch/BatchSection.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {

class BatchSequence;
class Core;
class GridReal;
class iSimulator;
class Tracer;
struct BatchSettings;

/// The interface's handle on one project folder: "<folder>/<name>.prj" holding "version.txt", the
/// seven folders of imported files, the current and backup journals and one "iter_<n>" folder per
/// saved iteration. It creates and opens the folder, drives the simulator through sequences and
/// chunks of iterations, records every run in the journal, saves chosen iterations and reloads them,
/// all without a window (its boxes go through `MessageBoxes`).
///
/// The parameter groups it holds take their defaults from the kernel installed in `KernelAccess`,
/// which must be the simulator given here. Names read from journals become paths only when they are
/// plain file names. Folders are removed only inside the project folder or the per-user folder of
/// the temporary project, or the folder a failed Save As made, never through a link.
/// Operations answer true on success, except the apply wrappers (true on failure, as the groups),
/// `load` and `run`, which answer the codes documented with them.
class Project {
public:
    /// Results of `run`.
    static constexpr int32_t RUN_DONE = 0;
    static constexpr int32_t RUN_REPLACED = 1;
    static constexpr int32_t RUN_ERROR = 2;
    static constexpr int32_t RUN_UPPER_LIMIT = 3;
    static constexpr int32_t RUN_WELLS_HONORED = 4;
    /// Results of `stepBatch`.
    static constexpr int32_t BATCH_GOING = 0;
    static constexpr int32_t BATCH_DONE = 1;
    static constexpr int32_t BATCH_FAILED = 2;

    /// Where a running batch file stands, for the status line.
    struct BatchProgress {
        /// The sequence running or last run, from 1, and the batch's count of sequences.
        size_t sequence = 0;
        size_t sequences = 0;
        /// The running sequence's iteration count; none for a sequence that runs to the upper limit.
        std::optional<int64_t> iterations;
        /// The share of the batch's iterations run, in %; none when a sequence gives no count.
        std::optional<int> percent;
    };

    /// `journalBase` names the current journal (base + ".jnl") and its backup (base + "_bck.jnl").
    /// An empty `name` makes the temporary default project, whatever `folder` says.
    Project(iSimulator& simulator, const std::string& journalBase, const std::string& name,
            const std::string& folder);
    virtual ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // --- Folder lifecycle
    /// Makes the folder (0700), its version file and sub-folders, then opens it. A temporary project
    /// first removes the one an earlier start left; any other existing folder is left untouched.
    bool create();
    /// Checks the version file, makes the folder the working folder, points the journal at it.
    bool open();
    /// The project folder ("<name>.prj" holding "version.txt") that `folder` is or lies in; empty
    /// when there is none. A project is never made inside another.
    static std::string enclosingProject(const std::string& folder);
    /// Accepts a folder whose "version.txt" holds a version not newer than the program's.
    bool checkVersion(const std::string& directory) const;
    /// Writes "version.txt" ("ravol=" and the version with three decimals) in place of the old one.
    bool writeVersion() const;
    /// Copies the whole source; false for an empty source or a short read or write.
    static bool copyFile(std::istream& source, std::ostream& destination);
    /// Removes a folder tree inside the project folder or the temporary project's folder; links are
    /// removed as entries, never followed. Refusals and failures are logged as errors.
    bool removeDirectory(const std::string& path) const;
    /// Forgets the imported surfaces and the erodibility map; keeps the centerline and the toss point.
    void resetImportedFiles();
    /// True, recording the new geometry, when the simulator's grid or flattening range changed.
    bool gridChanged();
    /// Clears the simulator; false when it refuses or throws.
    bool clearSimulator();
    /// Back to iteration 0, then `clearSimulator`.
    bool resetSimulator();

    // --- Save As
    /// Moves the project onto "<folder>/<name>.prj", which must not exist yet: makes it, copies the
    /// imported files and the saved iterations into it, saves the last recorded iteration there with
    /// the journal the project holds and sends the statistics tables there. The name must be a plain
    /// file name. On failure the folder made is removed and the project goes back to its former
    /// folder, which stays as it was in every case. A former folder that is gone is rescued from
    /// memory: the new folder gets the journal the project holds and the current iteration.
    bool saveAs(const std::string& name, const std::string& folder);
    /// Copies the regular files of `source` into `destination` (made 0700 when missing), skipping
    /// sub-folders and never following links; false, with a message, at the first file that is empty
    /// or cannot be copied.
    bool copyDirectory(const std::string& source, const std::string& destination) const;

    /// "Untitled Project" for the temporary project.
    std::string getName() const;
    /// The folder to propose in the file dialogs: the home folder for the temporary project.
    std::string getFolder() const;
    const std::string& getPath() const { return _path; }
    int32_t getNbWells() const { return static_cast<int32_t>(_well_names.size()); }
    bool isTemporary() const { return _temporary; }
    bool isOpened() const { return _opened; }
    bool isSaved() const { return _saved; }
    /// A project let go without saving keeps its journal as last saved: the current journal goes back
    /// to what the last save or load left in it, and goes when none stood there. True when it is so;
    /// otherwise false with an error naming the file and the system's reason.
    bool keepLastSaved();
    /// The project folder is still there (removed from outside, it is not).
    bool folderPresent() const;
    /// The window clears it when it launches a run.
    void setSaved(bool saved) { _saved = saved; }
    uint32_t getLastIteration() const { return _last_iteration; }
    uint32_t getBaseIteration() const { return _base_iteration; }
    /// The text of the last failure of `run`.
    const std::string& getMessage() const { return _message; }

    /// Sub-folder paths, each ending with a separator.
    std::string wellsDir() const { return subDir("wells"); }
    std::string erodibilityDir() const { return subDir("erodibility"); }
    std::string topographyDir() const { return subDir("topography"); }
    std::string erosiveDir() const { return subDir("erosive"); }
    std::string tectonicDir() const { return subDir("tectonic"); }
    std::string flatteningDir() const { return subDir("flattening"); }
    std::string centerlineDir() const { return subDir("centerline"); }

    // --- Imports of external files into the folders of imported files
    /// Each brings the file at `source` into its folder under the source's own file name, or under
    /// one the journal gives back (`storedName`), given in `name`: a KVX grid or a centerline byte
    /// for byte, any other readable grid converted to KVX with cell order "+Y +X +Z" (asking
    /// `GridGeometryQuery` for the geometry a file does not hold). The file replaces the one of the
    /// same name only once complete; a missing folder is made (0700).
    /// False, `name` untouched, when the project is not open, and with a "Warning!" box when no name
    /// the journal gives back can stand for the file's; false with a "Warning!" box for an
    /// unknown grid format or a failed conversion; false without a box for a failed or cancelled copy.
    bool importCenterline(const std::string& source, std::string& name);
    bool importErodibility(const std::string& source, std::string& name);
    bool importErosive(const std::string& source, std::string& name);
    bool importFlattening(const std::string& source, std::string& name);
    bool importTectonic(const std::string& source, std::string& name);
    bool importTopography(const std::string& source, std::string& name);
    /// A keyword well file copied under its file name, or a LAS well read on its `trajectory` and
    /// written as a keyword well file named after its WELL item, which must be a plain file name.
    bool importWell(const std::string& source, const std::string& trajectory, std::string& name);

    // --- Saved iterations
    /// "<path>/iter_<n>/".
    std::string iterationDir(uint32_t iteration) const;
    /// The saved iteration numbers in ascending order.
    bool listIterations(std::vector<uint32_t>& iterations) const;
    /// Saves the last recorded iteration, replacing only its own folder: the new folder is written
    /// aside and put in place when complete. The saved iterations above it stay. The current journal
    /// and the iteration's copy are both the journal the project holds, whatever became of the file.
    /// A folder of the iteration that holds what no save writes (`iterationRefusal`) is refused,
    /// logged, before anything is written.
    bool saveIteration();
    /// The saved iterations above `iteration`, ascending; empty when there are none or no listing.
    std::vector<uint32_t> laterIterations(uint32_t iteration) const;
    /// Empty when the folder of the saved iteration may be replaced or deleted whole: it holds only
    /// what a save writes there (`SavedIterations::replacementRefusal`, with the wells of the project
    /// and of its wells folder). Otherwise why not: "<folder>: it holds <name>, which no save writes".
    std::string iterationRefusal(uint32_t iteration) const;
    /// The refusal of the first saved iteration above `iteration` that may not be deleted; empty when
    /// a run from `iteration` may delete every one.
    std::string supersedingRefusal(uint32_t iteration) const;
    /// Removes the saved iterations above `iteration`, which a run from it supersedes, then cuts the
    /// statistics tables back to it (`Tracer::cutStatsTablesAfter`); false at the first failure, logged.
    /// When one of them may not be deleted (`supersedingRefusal`), none is and no table is cut.
    bool removeIterationsAbove(uint32_t iteration);
    /// Replays the iteration's journal, then reads its state files into the simulator.
    bool loadIteration(uint32_t iteration);
    /// 0 the last saved iteration was loaded, 1 there is none, 2 error.
    int32_t load();
    bool loadNextIteration();
    /// A saved iteration lies after the last recorded one: Navigate Forward has somewhere to go.
    bool hasNextIteration() const;
    bool loadPreviousIteration();
    /// A saved iteration lies before the last recorded one: Navigate Backward has somewhere to go.
    bool hasPreviousIteration() const;

    // --- Journal
    /// Restarts the current journal with the static part.
    bool writeJournal();
    /// Writes the group sections: the kernel's values for the static part, the records of the
    /// running sequence otherwise.
    void writeParams(bool initial);
    /// Appends the sequence that ran since the last one recorded.
    bool defineSequence();
    bool readStaticParams(JournalReader& reader);
    /// True with `iterations` 0 when there is no further sequence.
    bool readSequence(JournalReader& reader, int32_t& iterations);
    /// Reads and applies a whole journal, counting its sequences.
    bool countSequences(const std::string& path, uint32_t& count);
    /// Starts replaying the input journal: its static part and first sequence are applied.
    bool launchJournal();
    bool nextSequence();
    void exitJournal();
    /// The journal the project holds becomes the backup journal, to be replayed, and the current
    /// journal file goes; false when the project holds no journal or the backup cannot be written.
    bool moveJournalToBackup();
    bool isJournalActive() const { return _journal_active; }
    int32_t getSequenceIterations() const { return _sequence_iterations; }
    uint32_t getSequenceIndex() const { return _sequence_index; }
    uint32_t getNbSequences() const { return _nb_sequences; }
    void setInputJournal(const std::string& path) { _input_journal = path; }
    /// "<path>/<base>.jnl".
    std::string currentJournalPath() const { return _path + "/" + _journal_name; }

    // --- Run control
    /// Initialises the simulator from the kernel's parameters, with the flattening surface and, at
    /// iteration 0, the wells; a failure is told in a box with the errors logged meanwhile.
    bool initSimulator(uint32_t iteration, bool strict);
    /// Starts a sequence with the groups last applied (`groups`), which the journal records with it
    /// when it ends (`endSequence`): `checkSequence`, then `startSequence`.
    bool newSequence();
    /// Checks the parameters in force: an error is shown and refuses, a warning asks whether to go on.
    bool checkSequence();
    /// Applies the recorded surfaces and maps and starts the kernel's sequence.
    bool startSequence();
    /// 0 ran, 1 a pending replacement was made instead, 2 error (see `getMessage`), 3 upper limit
    /// reached, 4 all wells honoured.
    int32_t run(uint32_t iterations);
    bool endSequence();
    /// Clears the simulator, as `ravol -b` starts on a fresh one (at iteration 0 it holds nothing a
    /// launch does not rebuild), then loads the batch file in its own folder, where its relative names
    /// resolve; a file that cannot be loaded is refused with the reasons in a box and nothing else
    /// done. Otherwise `beforeRun` is
    /// told what of the batch the journal cannot record (`BatchJournalGaps`) and answers whether to
    /// run it, and to supersede the saved iterations above 0; true when the batch is then started, to
    /// run through `stepBatch`. Only once its first sequence has begun (passed its refusals at start
    /// and read its files) does the batch supersede the saved run: the saved iterations above 0 are
    /// deleted, the saved iteration 0 replaced by its start, the input journal closed, and at its end
    /// the statistics tables cut back to iteration 0. While it runs there, the files each sequence
    /// applies (surfaces, maps, wells, flattening) are imported as it starts, and its message level
    /// and statistics are its own.
    bool launchBatch(const std::string& path,
                     const std::function<bool(const std::vector<std::string>& unrecorded)>& beforeRun);
    /// Runs the started batch on by at most `iterations` iterations: `BATCH_GOING` while it goes on,
    /// `BATCH_DONE` once it ran to its end and became the project's current iteration, unsaved, with
    /// a journal of its sequences as they ran (`adoptBatchRun`), or `BATCH_FAILED` (see `getMessage`).
    /// A batch that fails once a sequence of it began (a later sequence refused at its start, a run
    /// or a block that fails inside a sequence, an output not written) keeps what ran as a batch run
    /// to its end does, a sequence the failure left open cut where it stopped: the simulator takes
    /// back the values and surfaces in force when the last of them ended, and the message says so.
    /// One that began no sequence leaves the project, its groups and files as the launch found them.
    int32_t stepBatch(uint32_t iterations);
    /// Ends the started batch where it stands: its last sequence is cut at the current iteration and
    /// what ran becomes the project's, as a batch run to its end does; no output of the batch is
    /// written. False, with the reason in `getMessage`, when the journal could not be written.
    bool stopBatch();
    bool batchRunning() const { return _batch != nullptr; }
    /// The last batch file began no sequence: the project is as its launch found it.
    bool batchRanNothing() const { return _batch_ran_nothing; }
    /// Where the started batch stands; nothing when none runs.
    BatchProgress batchProgress() const;
    /// Writes the project's sequences as a batch file, one section each, with copies of its files.
    bool exportBatch(const std::string& path);
    bool applyFlattening();
    bool addWellsToSimulator();
    /// Loads the recorded upper limit (a present file, else a constant) into the simulation, or
    /// unsets it when there is none.
    bool applyUpperLimit();
    /// The simulation holds the project's upper limit, loaded when its sequence started or its
    /// iteration was loaded: a stop at a limit not loaded has nothing to measure.
    bool upperLimitLoaded() const { return _upper_limit_loaded; }
    bool applyErodibilityMap();
    bool applyErosiveSurface();
    bool applyTectonicMap();

    // --- Parameter groups: getters fill a record, apply wrappers answer true on failure
    void getSimuParams(SimuParams& params) const;
    void getAvulsionParams(AvulsionParams& params) const;
    void getEquilibriumProfileParams(EquilibriumProfileParams& params) const;
    void getGrainsizeParams(GrainsizeParams& params) const;
    void getSedimentParams(SedimentParams& params) const;
    void getMassBalanceParams(MassBalanceParams& params) const;
    void getAggradationParams(AggradationParams& params) const;
    /// The kernel's values with the files the project recorded, when they are present.
    void getDomainParams(DomainParams& params) const;
    void getErodibilityParams(ErodibilityParams& params) const;
    void getNetworkParams(NetworkParams& params) const;
    void getSurfaceParams(SurfaceParams& params) const;
    void getWellsParams(WellsParams& params) const;
    /// Each record from its getter: the kernel's values and the files the project recorded.
    void refresh(ProjectGroups& groups) const;
    /// Each record through its apply wrapper, in the journal's order, whatever an earlier one
    /// answered: a refused file name never keeps the other groups from the kernel. True when any
    /// failed. The project keeps the groups as the groups in force, those that name files as its
    /// getters give them back (the files it recorded, present or not).
    bool apply(const ProjectGroups& groups, bool initial);
    /// The groups last applied: the window collects its pages over them.
    const ProjectGroups& groups() const { return _groups; }
    bool applySimuParams(const SimuParams& params, bool initial);
    bool applyAvulsionParams(const AvulsionParams& params, bool initial);
    bool applyEquilibriumProfileParams(const EquilibriumProfileParams& params, bool initial);
    bool applyGrainsizeParams(const GrainsizeParams& params, bool initial);
    bool applySedimentParams(const SedimentParams& params, bool initial);
    bool applyMassBalanceParams(const MassBalanceParams& params, bool initial);
    bool applyAggradationParams(const AggradationParams& params, bool initial);
    /// These also record the files the record names; a name that is not a plain file name is
    /// refused with a message before anything is applied.
    bool applyDomainParams(const DomainParams& params, bool initial);
    bool applyErodibilityParams(const ErodibilityParams& params, bool initial);
    bool applyNetworkParams(const NetworkParams& params, bool initial);
    bool applySurfaceParams(const SurfaceParams& params, bool initial);
    /// Records the wells and classes only with `initial`, and at most the names the record holds.
    bool applyWellsParams(const WellsParams& params, bool initial);
    /// Reads every well of the project into cores classified by the user classes.
    bool extractWells(std::vector<Core>& cores);

private:
    /// The folders of imported files, in the order they are made and copied.
    static constexpr const char* SUB_FOLDERS[] = {"wells",    "erodibility", "topography", "erosive",
                                                  "tectonic", "flattening",  "centerline"};
    /// The statistics tables the runs write into the project folder.
    static constexpr const char* STATS_TABLES[] = {"Stats.csv", "CenterlineStats.csv", "GrainsizeStats.csv"};
    /// `initSimulator` without its box.
    bool initialise(uint32_t iteration, bool strict);

    std::string subDir(const std::string& name) const { return _path + "/" + name + "/"; }
    /// "iter_<n>", the name of a saved iteration's folder.
    static std::string iterationName(uint32_t iteration);
    /// "<folder>/<name>.prj", the folder made absolute and normalised.
    static std::string directoryFor(const std::string& folder, const std::string& name);
    /// Runs a kernel operation whose own progress reports the display of the project's must not see.
    bool withoutProgress(const std::function<bool()>& operation) const;
    /// The statistics tables of later runs go into the project folder.
    void handStatsFiles() const;
    Tracer* tracer() const;
    /// A debug line when the management trace is on.
    void trace(const std::string& text) const;
    bool progress(int32_t step) const;
    /// A progress total as the message log takes it: negative, and never beyond 32 bits.
    static int32_t announced(int64_t steps);
    /// Copies a whole regular file; false for an empty or unreadable source or a short write, with
    /// the reason of the call that failed in `failure` when given.
    static bool copyWholeFile(const std::string& source, const std::string& target,
                              std::string* failure = nullptr);
    /// `copyWholeFile` onto a temporary name beside `target`, renamed onto it once complete; true
    /// without copying when `source` is the target itself and not empty.
    static bool replaceWithCopy(const std::string& source, const std::string& target);
    /// The path of a recorded file when a regular file stands there; empty otherwise.
    static std::string present(const std::string& path);
    /// Neither coordinate of the toss point is unset.
    bool tossPointSet() const;
    /// True for a plain file name; otherwise false, with a message naming `what` file it was.
    static bool plainName(const std::string& name, const char* what);
    /// A plain name whose saved state, name + ".dat", is no other file of a saved iteration.
    static bool wellNameAccepted(const std::string& name);
    /// True for a file name from a journal that may become a path: no file (empty, "none" or
    /// "None") or a plain name.
    static bool checkedName(const std::string& name, const char* what);
    /// The path of the file `name` records in `folder`, with a warning naming `what` file it is when
    /// a name is given and no such file is there.
    static std::string recorded(const std::string& folder, const std::string& name, const char* what);

    /// `create`, telling in `made` whether the project folder was made here; when it was not, errno
    /// holds the reason of the call that failed.
    bool createFolder(bool& made);
    /// The version file and the folders of imported files, in a project folder just made.
    bool makeFolderTree();
    bool removalAllowed(const std::string& canonical) const;

    /// The wells whose files a saved iteration may hold: the project's and those its wells folder holds.
    std::vector<std::string> savedWells() const;
    bool saveState(const std::string& folder);
    bool saveJournalCopy(const std::string& folder, uint32_t iteration);
    bool loadState(const std::string& folder, uint32_t iteration);
    bool loadDynamicParameters(const std::string& folder, uint32_t iteration);
    bool loadWellsAndCenterline(const std::string& folder, uint32_t iteration);
    bool restoreAfterCenterline(const std::string& folder, uint32_t iteration);
    bool restoreCurrentJournal(const std::string& saved);

    /// Makes the Save As folder, telling in `made` whether it was made, copies the former folder into
    /// it and saves the last recorded iteration there, with the journal the project holds.
    bool moveInto(const std::string& former, const std::vector<uint32_t>& iterations, bool formerGone,
                  bool& made);
    /// The statistics tables written so far, so that later rows follow their header in the new folder.
    bool copyStatsTables(const std::string& former) const;
    /// Copies the former folder's imported files and the saved `iterations` here, but the last
    /// recorded one's, which the save writes afresh; a step of progress each.
    bool copyFrom(const std::string& former, const std::vector<uint32_t>& iterations);
    /// Removes the folder a failed Save As made; it is the project folder, so no path check applies.
    void removeMadeFolder() const;

    /// True, with an error naming each keyword, when a value in force is beyond its hard limits.
    bool beyondHardLimits() const;
    /// True, with an error logged, when the writer could not write everything.
    bool writeFailed(const JournalWriter& writer) const;
    /// Opens the journal writer on the journal as the project holds it, `recorded`; false, with an
    /// error naming the journal and the system's reason, when the file cannot take it (the lines
    /// still join the journal in memory).
    bool openJournal(const std::string& recorded);
    /// Closes the writer and keeps the journal it holds, written or not; false, with an error, when
    /// the file could not be opened or written.
    bool closeJournal(bool opened);
    /// Reads the current journal back from its file into the journal the project holds.
    void rememberJournal();
    /// Writes the journal the project holds at `path`, replacing what stands there; false with an
    /// error naming the path and the system's reason.
    bool writeRememberedJournal(const std::string& path) const;
    /// The same with the journal `text`.
    bool writeJournalText(const std::string& path, const std::string& text) const;
    /// The current journal file as it stands, when a regular file stands there.
    std::optional<std::string> journalOnDisk() const;
    /// Why a file at `path` could not be written: its folder is gone, or the system's reason `error`.
    static std::string systemReason(const std::string& path, int error);
    /// The same with the reason the failing call gave.
    static std::string systemReason(const std::string& path, const std::string& failure);

    /// The name under which the file at `source`, named `name`, goes into `folder`: `name` when the
    /// journal gives it back as it is; otherwise the first name the journal gives back
    /// (`JournalFileName::carried`) that nothing in the folder holds yet, with a warning naming it.
    /// Empty, with a box saying why the file is not imported, when there is none.
    std::string storedName(const std::string& source, const std::string& name, const std::string& folder,
                           JournalFileName::Field field) const;
    /// What sets one grid import apart: its folder, texts and the journal field of its name.
    struct GridImport;
    bool importGrid(const GridImport& kind, const std::string& source, std::string& name);
    /// Gives `grid` the geometry the user confirms for `source`; false for Cancel. A geometry too
    /// large to build leaves its refusal as the grid's last error instead.
    bool userGeometry(const std::string& source, GridReal& grid) const;
    /// The simulated domain's geometry once the simulation exists, else the Domain page's.
    GridParams presetGeometry() const;
    /// Reads `source` into `grid` and writes it into `folder` as the KVX grid `target`; false with
    /// the reason as the grid's last error.
    bool convertGrid(GridReal& grid, const std::string& source, const std::string& folder,
                     const std::string& target) const;
    /// `importWell` of the well named `wellName`, stored under that name when the journal gives it back.
    bool importWellAs(const std::string& source, const std::string& trajectory, const std::string& wellName,
                      std::string& name);
    /// Reads the LAS well on its trajectory and writes it to `target` as a keyword well file.
    bool convertLasWell(const std::string& source, const std::string& trajectory, const std::string& name,
                        const std::string& target) const;
    /// Makes the folder of imported files `folder` (0700) when it is missing; false when a link or
    /// a file stands at its name.
    bool ensureSubDir(const std::string& folder) const;

    /// `removeIterationsAbove` without the statistics tables.
    bool removeSavedAbove(uint32_t iteration);
    /// A batch sequence as it ran: the groups and the batch file's section in force when it started,
    /// the iteration it started from and the iterations it ran.
    struct RanSequence;
    /// A batch file that runs step by step: its runner, its folder, the sequences it ran and the
    /// message settings of the window it replaced.
    struct BatchRun;
    /// The batch leaves: the window's message settings and statistics tables come back, and what it
    /// ran is recorded; a batch that began no sequence gives back the simulator, the groups and the
    /// files the project had at its launch. False when what ran could not be recorded.
    bool endBatch();
    /// True when a sequence of the batch ran and every sequence begun so far has ended.
    bool batchSequencesEnded() const;
    /// The kernel ended the batch's last sequence: its iterations, whether it ran fewer than its count,
    /// and the groups in force.
    void batchSequenceEnded(const BatchSequence& sequence);
    /// The batch failed once a sequence of it began: a sequence that failed while it ran is ended
    /// where it stopped, the simulator takes back what the last ended sequence had when a later one
    /// was refused at its start, the run is recorded, and `getMessage` tells what stopped and what ran.
    int32_t keepEndedSequences(const std::string& reasons);
    /// The parameters, erodibility map and surfaces that the sequence `refused` at its start may have
    /// set before its refusal, back to those in force when the last sequence ended.
    void restoreEndedSequence(const BatchSequence& refused);
    /// What a failed batch kept: the sequence `stopped` (refused at its start when it never ran, else
    /// the last that ran, cut where it failed or failed once ended) and what ran.
    std::string keptRunText(size_t stopped) const;
    /// The batch file's section of a sequence that starts now: the parameters in force and the
    /// surfaces the project recorded, as `startSequence` applies them.
    BatchSection startingSection() const;
    /// Forgets the files a batch run does not apply: the surfaces, maps, centerline, toss point, wells
    /// and user classes the pages had recorded.
    void forgetRecordedInputs();
    /// A batch sequence that has begun: imports the files it applies (with the global section's, for
    /// the first) and takes the groups and section in force.
    RanSequence batchSequenceStarted(const BatchSettings& settings, const BatchSequence& sequence,
                                     bool first);
    void takeBatchGlobalInputs(const BatchSettings& settings);
    /// The batch's first sequence has begun: the run it supersedes goes. The input journal is closed,
    /// the statistics tables are to be cut back at its end and the saved iterations above 0 are
    /// deleted; false, logged, when they cannot be, and the saved iteration 0 then stays with them.
    bool removeSupersededRun();
    /// A saved iteration 0 is replaced by the batch's own start, as a run from iteration 0 replaces
    /// it, so that the saved iterations stay one run.
    void replaceSavedStart();
    void takeBatchSurfaces(const BatchSequence& sequence);
    /// Imports a batch's file with `import` and answers the path it took in `folder`; empty, with an
    /// error that the journal will not name it, when it cannot be imported.
    std::string importBatchFile(const std::string& file, const std::string& folder,
                                bool (Project::*import)(const std::string&, std::string&));
    /// Records the batch run that just ended as the project's own: a journal whose static part holds
    /// the groups of its first sequence and one sequence for each that ran iterations, with its groups.
    bool adoptBatchRun(const std::vector<RanSequence>& ran);
    /// Writes one sequence part: the groups and the iterations it ran.
    void writeSequencePart(const ProjectGroups& groups, int64_t iterations);
    /// `countSequences`, with the batch file's section of each sequence counted.
    bool replaySequences(const std::string& path, uint32_t& count, std::vector<BatchSection>& sections);
    /// Performs the pending replacements of the topography and of the centerline.
    int32_t replacePending();
    /// The result of `run` for the simulator's status.
    int32_t runCode(RunStatus status);

    std::string _name;
    std::string _path;
    iSimulator& _simulator;
    std::string _message;
    std::string _input_journal;
    JournalReader _journal_reader;
    JournalWriter _journal_writer;
    uint32_t _nb_sequences = 0;
    uint32_t _sequence_index = 0;
    int32_t _sequence_iterations = 0;
    bool _opened = false;
    bool _saved = true;
    bool _temporary = false;
    bool _journal_active = false;
    uint32_t _base_iteration = 0;
    uint32_t _last_iteration = 0;
    std::string _journal_name;
    std::string _backup_journal_name;
    std::string _emap_file;
    bool _emap_converted = false;
    std::string _upper_limit_file;
    std::string _topography_file;
    std::string _centerline_file;
    Point2D _toss_point{1e30, 1e30};
    std::string _erosive_file;
    std::string _tectonic_file;
    std::string _flattening_file;
    double _upper_limit_cst = 1e30;
    bool _upper_limit_loaded = false;
    double _topography_cst = 1e30;
    int32_t _surface_operation = 1;
    int32_t _filling_facies = 0;
    GridParams _grid;
    double _flattening_min = 1e30;
    double _flattening_max = 1e30;
    std::vector<std::string> _well_names;
    UserClassList _user_classes;

    /// The parameter groups last applied, in force when the current run sequence started, which the
    /// journal records with the sequence.
    ProjectGroups _groups;
    /// The batch file's section of each sequence the journal the project holds records, in order:
    /// what Export batch file writes.
    std::vector<BatchSection> _sections;
    /// The section of the sequence running now, taken when it started.
    BatchSection _running_section;

    /// The per-user folder that holds the temporary project; empty for a named project.
    std::string _temporary_folder;
    /// Seed of the static part last replayed: the seed at iteration 0 of a loaded iteration.
    int32_t _replayed_seed = 0;
    /// The current journal as the project ran it: the one loaded, and every part written since, also
    /// those the file could not take. Saves write it whole, so that a journal file removed or
    /// replaced from outside never leaves a fragment.
    std::string _journal_text;
    /// The current journal file as the last save or load left it (or as opening found it): what a
    /// run the user does not save gives back. None when no journal stood there.
    std::optional<std::string> _saved_journal;
    /// The current journal could not be written while an iteration was loaded.
    bool _journal_unwritten = false;
    /// A progress report answered stop (the user cancelled) since `load` began.
    mutable bool _stopped = false;
    /// The batch file that runs, between `launchBatch` and its end.
    std::unique_ptr<BatchRun> _batch;
    /// The last batch file began no sequence.
    bool _batch_ran_nothing = false;
};

}  // namespace ravol
