// Batch files and the project: a batch file run in its own folder, step by step, becomes the
// project's run, recorded sequence by sequence as it ran (the last one cut where a stop came), and
// the project's sequences are written back as a batch file.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "gui/console/MessageBoxes.h"
#include "gui/project/BatchJournalGaps.h"
#include "gui/project/LogSettings.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectBatchRun.h"
#include "gui/project/WorkingFolder.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchGlobalSetup.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSources.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

const std::string UNRECORDED_BATCH =
    "Error: Cannot write the batch's run in the project's journal (see Message Window)!";

}  // namespace

bool Project::launchBatch(const std::string& path,
                          const std::function<bool(const std::vector<std::string>&)>& beforeRun) {
    if (_last_iteration != 0 || _batch) {
        MessageBoxes::show("Error: Cannot launch the batch file when simulation is started!", "Error!");
        return false;
    }
    // The batch file's relative names resolve beside it, as in a batch run started in its folder.
    const std::filesystem::path file = std::filesystem::absolute(path);
    auto batch = std::make_unique<BatchRun>(_simulator, file.parent_path());
    // The batch is checked and run on a cleared simulator, as `ravol -b` starts: its checks and its
    // global section meet no grid, flattening surface or well the project initialised at iteration 0.
    clearSimulator();
    const WorkingFolder batchFolder(batch->folder);
    const LoggedErrors refusal(*tracer());
    if (!batchFolder.entered() || !batch->runner.load(file.string())) {
        MessageBoxes::show("Error: Cannot launch the batch file (see Message Window)!" + refusal.lines(),
                           "Error!");
        return false;
    }
    // Its start replaces a saved iteration 0 (`replaceSavedStart`): refused before anything is deleted.
    if (const std::string held = iterationRefusal(0); !held.empty()) {
        MessageBoxes::show("Error: Cannot launch the batch file: its start replaces the saved iteration\n" +
                               held + ".\nNothing was changed.",
                           "Error!");
        return false;
    }
    if (!beforeRun(BatchJournalGaps::of(batch->runner._settings))) return false;
    refresh(batch->projectStart);
    forgetRecordedInputs();
    batch->runner.setSequenceHooks({[this](const BatchSequence& sequence) {
                                        _batch->ran.push_back(batchSequenceStarted(
                                            _batch->runner._settings, sequence, _batch->ran.empty()));
                                    },
                                    [this](const BatchSequence& sequence) { batchSequenceEnded(sequence); }});
    // The batch's TRACE_LEVEL and statistics are its own, from none as `ravol -b` starts: the window's
    // messages and statistics come back when it ends.
    const LogSettings window = settingsOf(*tracer());
    batch->windowLog = [this, window] { applySettings(*tracer(), window); };
    applySettings(*tracer(), {.verbosity = window.verbosity, .statsInterval = window.statsInterval});
    batch->runner.begin();
    _batch = std::move(batch);
    return true;
}

int32_t Project::stepBatch(uint32_t iterations) {
    if (!_batch) return BATCH_FAILED;
    const LoggedErrors errors(*tracer());
    bool over = true;
    int code = RunStatusCode::FAILURE;
    {
        const WorkingFolder batchFolder(_batch->folder);
        if (!batchFolder.entered()) {
            tracer()->error("Cannot enter the batch file's folder " + _batch->folder.string());
        } else if (_batch->held.holdBefore(_batch->runner, batchSequencesEnded() ? _batch->ran.size() : 0)) {
            code = _batch->runner.step(iterations, over);
        }
    }
    if (!over) return BATCH_GOING;
    const bool ran = code == RunStatusCode::SUCCESS;
    if (!ran && !_batch->ran.empty()) return keepEndedSequences(errors.lines());
    if (endBatch() && ran) return BATCH_DONE;
    _message =
        (ran ? UNRECORDED_BATCH
             : "Error: Cannot launch batch file (see Message Window)!\nIt ran nothing: the project and "
               "its pages hold the values they held before it.") +
        errors.lines();
    return BATCH_FAILED;
}

bool Project::stopBatch() {
    if (!_batch) return true;
    const LoggedErrors errors(*tracer());
    {
        // The end of the sequence closes the batch's statistics tables, named in its folder.
        const WorkingFolder batchFolder(_batch->folder);
        _batch->runner.cut();
    }
    if (endBatch()) return true;
    _message = UNRECORDED_BATCH + errors.lines();
    return false;
}

bool Project::endBatch() {
    const std::unique_ptr<BatchRun> batch = std::move(_batch);
    batch->windowLog();
    handStatsFiles();
    // The project's tables, which the batch's statistics left alone, lose the lines of the run it
    // superseded; their failure is logged.
    if (batch->superseded) tracer()->cutStatsTablesAfter(0);
    _batch_ran_nothing = batch->ran.empty();
    if (!batch->ran.empty()) return adoptBatchRun(batch->ran);
    // A batch that began no sequence leaves the project, its pages and the simulator as they were at
    // Launch batch file, whatever its first sequence set before it was refused.
    clearSimulator();
    apply(batch->projectStart, true);
    return true;
}

bool Project::batchSequencesEnded() const {
    return !_batch->ran.empty() && _batch->ran.back().ended;
}

void Project::batchSequenceEnded(const BatchSequence& sequence) {
    RanSequence& ended = _batch->ran.back();
    ended.iterations = int64_t{_simulator.getIteration()} - ended.start;
    ended.ended = true;
    // Fewer iterations than its count, without its upper limit reached: a stop or a failure cut it.
    ended.cut = sequence._launch_it != UNDEFINED_INT && ended.iterations < sequence._launch_it &&
                _simulator.getUpperLimitRoom() > 0;
    refresh(_batch->endedWith);
}

int32_t Project::keepEndedSequences(const std::string& reasons) {
    const std::vector<BatchSequence>& sequences = _batch->runner._settings._sequences;
    const size_t begun = _batch->runner.begunSequences();
    // A run that failed inside a sequence left it open: it ends where the run stopped, as a stop cuts it.
    if (!_batch->ran.back().ended) {
        if (_simulator.endRun() != RunStatusCode::SUCCESS)
            tracer()->error("Cannot end the batch's sequence #" + std::to_string(_batch->ran.size() - 1) +
                            " at iteration " + std::to_string(_simulator.getIteration()));
        batchSequenceEnded(sequences[_batch->ran.size() - 1]);
        _batch->ran.back().cut = true;
    }
    // A sequence begun but never started was refused at its start, after it set what it changes (and
    // loaded the state it loads).
    const bool refused = begun > _batch->ran.size();
    if (refused && !_batch->held.giveBack(begun - 1)) {
        // What ran cannot come back: the project is left as the launch found it.
        _batch->ran.clear();
        endBatch();
        _message = HeldBatchRun::LOST + reasons;
        return BATCH_FAILED;
    }
    if (refused) restoreEndedSequence(sequences[begun - 1]);
    const std::string kept = keptRunText(begun - 1);
    const bool recorded = endBatch();
    _message = kept + (recorded ? "" : "\n" + UNRECORDED_BATCH) + reasons;
    return BATCH_FAILED;
}

void Project::restoreEndedSequence(const BatchSequence& refused) {
    apply(_batch->endedWith, false);
    // The kernel loads the map anew at every sequence's start, but where the upper limit steers it.
    if (upperLimitType(*_simulator.getParameters()) != UpperLimitType::ERODIBILITY) applyErodibilityMap();
    if (refused._erosive_on) applyErosiveSurface();
    if (refused._tecto_on) applyTectonicMap();
    if (refused._zul_on) applyUpperLimit();
}

std::string Project::keptRunText(size_t stopped) const {
    const std::vector<RanSequence>& ran = _batch->ran;
    const bool refused = stopped >= ran.size();
    const bool cut = !refused && ran.back().cut;
    const std::string number = "#" + std::to_string(stopped);
    const std::string at = std::to_string(_simulator.getIteration());
    std::string text = "Error: The batch file stopped";
    if (refused) {
        text += ": its sequence " + number + " was refused at its start";
    } else if (cut) {
        text += ": its sequence " + number + " failed at iteration " + at;
    } else {
        text += " after its sequence " + number + " ended";
    }
    text += " (see Message Window).\n";
    const int64_t iterations = int64_t{_simulator.getIteration()} - ran.front().start;
    text += ran.size() == 1 ? "Its sequence #0 ran "
                            : "Its sequences #0 to #" + std::to_string(ran.size() - 1) + " ran ";
    text += std::to_string(iterations) + (iterations == 1 ? " iteration" : " iterations");
    if (cut) text += (ran.size() == 1 ? ", cut at iteration " : ", " + number + " cut at iteration ") + at;
    text +=
        ": the project holds them as after a batch run to its end, with the values they ran with, not "
        "yet saved.\nNo later sequence ran";
    return text + (refused || cut ? " and the outputs of the batch's end were not written." : ".");
}

Project::BatchProgress Project::batchProgress() const {
    BatchProgress progress;
    if (!_batch) return progress;
    const std::vector<BatchSequence>& sequences = _batch->runner._settings._sequences;
    progress.sequences = sequences.size();
    progress.sequence = std::min(std::max<size_t>(_batch->ran.size(), 1), sequences.size());
    if (progress.sequence == 0) return progress;
    const int32_t count = sequences[progress.sequence - 1]._launch_it;
    if (count != UNDEFINED_INT) progress.iterations = count;
    int64_t total = 0;
    for (const BatchSequence& sequence : sequences) {
        if (sequence._launch_it == UNDEFINED_INT) return progress;
        total += sequence._launch_it;
    }
    // Each ended sequence counts what it ran; the last one, what it has run so far.
    int64_t done = 0;
    for (const RanSequence& sequence : _batch->ran) done += sequence.iterations;
    if (!_batch->ran.empty())
        done += int64_t{_simulator.getIteration()} - _batch->ran.back().start - _batch->ran.back().iterations;
    if (total > 0) progress.percent = static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100));
    return progress;
}

void Project::forgetRecordedInputs() {
    resetImportedFiles();
    _centerline_file.clear();
    _toss_point = Point2D(1e30, 1e30);
    _well_names.clear();
    _user_classes = UserClassList();
}

Project::RanSequence Project::batchSequenceStarted(const BatchSettings& settings,
                                                   const BatchSequence& sequence, bool first) {
    // The saved run goes only now that the batch's first sequence has begun: one refused at its start
    // leaves the project's folder as the launch found it.
    const bool replaceStart = first && removeSupersededRun();
    if (first) takeBatchGlobalInputs(settings);
    takeBatchSurfaces(sequence);
    if (replaceStart) replaceSavedStart();
    RanSequence started;
    refresh(started.groups);
    started.section = startingSection();
    started.start = _simulator.getIteration();
    return started;
}

bool Project::removeSupersededRun() {
    _batch->superseded = true;
    exitJournal();
    if (removeSavedAbove(0)) return true;
    tracer()->error("The saved iterations of " + _path +
                    " are kept, iteration 0 with the later ones: the batch's run is not saved there");
    return false;
}

void Project::replaceSavedStart() {
    std::vector<uint32_t> saved;
    if (!listIterations(saved) || saved.empty() || saved.front() != 0) return;
    if (!saveIteration()) tracer()->error("Cannot save iteration 0 of the batch's run in " + _path);
}

void Project::takeBatchGlobalInputs(const BatchSettings& settings) {
    if (!settings._flattening_file.empty())
        _flattening_file =
            importBatchFile(settings._flattening_file, flatteningDir(), &Project::importFlattening);
    const BatchInput input(*tracer());
    for (size_t k = 0; k < settings._well_files.size() && k < settings._well_names.size(); ++k) {
        const std::string& well = settings._well_names[k];
        const std::string trajectory =
            k < settings._well_trajs.size() ? input.localPath(settings._well_trajs[k]) : "";
        // The project names a well after its file: the file takes the name the batch gave the well.
        std::string name;
        if (importWellAs(input.localPath(settings._well_files[k]), trajectory, well, name) && name == well) {
            _well_names.push_back(name);
        } else {
            tracer()->error("The well " + well +
                            " cannot be imported under its name: the project's journal will not name it");
        }
    }
    if (settings._user_class_type != UserClassList::STANDARD)
        BatchGlobalSetup::userClasses(settings, _user_classes);
}

void Project::takeBatchSurfaces(const BatchSequence& sequence) {
    // What a sequence does not name stays as the previous one left it, but the erodibility map,
    // which each sequence loads anew.
    if (sequence._zul_on) {
        _surface_operation = SurfaceParams::EXCEED;
        _upper_limit_cst = sequence._zul_topo;
        _upper_limit_file.clear();
        if (!sequence._zul_file.empty())
            _upper_limit_file =
                importBatchFile(sequence._zul_file, topographyDir(), &Project::importTopography);
    }
    _emap_file.clear();
    _emap_converted = sequence._emap_on && sequence._emap_convert;
    if (sequence._emap_on)
        _emap_file = importBatchFile(sequence._emap_file, erodibilityDir(), &Project::importErodibility);
    if (sequence._erosive_on)
        _erosive_file = importBatchFile(sequence._erosive_file, erosiveDir(), &Project::importErosive);
    if (sequence._tecto_on)
        _tectonic_file = importBatchFile(sequence._tecto_file, tectonicDir(), &Project::importTectonic);
}

std::string Project::importBatchFile(const std::string& file, const std::string& folder,
                                     bool (Project::*import)(const std::string&, std::string&)) {
    std::string name;
    if ((this->*import)(BatchInput(*tracer()).localPath(file), name)) return folder + name;
    tracer()->error("The file " + file + " cannot be imported: the project's journal will not name it");
    return {};
}

BatchSection Project::startingSection() const {
    const iParameters& parameters = *_simulator.getParameters();
    BatchSection section;
    section.takeParameters(parameters, parameters.getInt(kw::SIM_SEED));
    // The upper limit as a sequence applies it: its file, else its elevation, else none.
    section.zulFile = present(_upper_limit_file);
    if (section.zulFile.empty()) section.zulTopo = _upper_limit_cst;
    if (!section.zulFile.empty() || _upper_limit_cst != 1e30) section.limitType = upperLimitType(parameters);
    section.emapFile = present(_emap_file);
    section.emapConvert = _emap_converted;
    section.erosiveFile = present(_erosive_file);
    section.tectoFile = present(_tectonic_file);
    return section;
}

bool Project::adoptBatchRun(const std::vector<RanSequence>& ran) {
    _sections.clear();
    const bool opened = openJournal({});
    ran.front().groups.write(_journal_writer, true);
    for (const RanSequence& sequence : ran) {
        // A sequence that ran no iteration changed nothing a later one does not record.
        if (sequence.iterations <= 0) continue;
        writeSequencePart(sequence.groups, sequence.iterations);
        _sections.push_back(sequence.section);
        _sections.back().launchIt = sequence.iterations;
    }
    _groups = ran.back().groups;
    // The run is the project's whatever the journal could tell of it.
    _last_iteration = _simulator.getIteration();
    _saved = false;
    return closeJournal(opened);
}

bool Project::exportBatch(const std::string& path) {
    if (_last_iteration == 0) {
        MessageBoxes::show("Error: Cannot export the batch file when simulation is not started!", "Error!");
        return false;
    }
    BatchSources sources;
    for (const std::string& name : _well_names) sources._wells[name] = wellsDir() + name;
    sources._user_classes = _user_classes;
    sources._flattening_file = present(_flattening_file);
    sources._sequences = _sections;
    if (BatchRunner::exportBatch(path, &_simulator, sources)) return true;
    MessageBoxes::show("Error: Cannot export the batch file!", "Error!");
    return false;
}

}  // namespace ravol
