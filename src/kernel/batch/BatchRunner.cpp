/*
 * Reads a batch file into settings, judges them as a whole, then drives the simulator through the
 * sequences and writes the outputs. Loading goes from the global section, whose keywords are
 * applied through two tables, to the sequences, and only then to the checks, which also fill in
 * default names. Running starts with begin() and goes on by step() until it reports the end,
 * either in one go through run() or in slices of iterations. Both halves share _settings, so a
 * batch must have loaded before it runs. Refusals are passed around as texts, where an empty one
 * means accepted.
 */
#include "kernel/batch/BatchRunner.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "interface/RunHolding.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchExports.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchGlobalSetup.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchPaths.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchSequenceRun.h"
#include "kernel/batch/BatchWriter.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/batch/KeywordSiblings.h"
#include "kernel/batch/RunGrid.h"
#include "kernel/deposition/BlockExporter.h"
#include "kernel/engine/SandBedHistogram.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {

namespace {

using Entry = BatchRunner::Entry;
using Statistics = BatchSettings::Statistics;
using Block = BatchSettings::Block;

// Ties a key to the function that stores its value. The functions are lambdas without captures, so
// each one converts to a plain pointer and must reach the settings through its argument.
struct Keyword {
    const char* key;
    void (*apply)(BatchSettings&, const Entry&);
};

// Text keywords of the wells, read by their own functions.
const std::string WELL_FILE = "WELL_FILE";
const std::string WELL_TRAJ = "WELL_TRAJ";
const std::string EXP_WELL = "EXP_WELL";
const std::string WELL_TEXT_KEYWORDS[] = {WELL_FILE, WELL_TRAJ, EXP_WELL};

/// The output a keyword asks for, made by the first of its keywords.
template <class Output>
Output& asked(std::optional<Output>& output) {
    // An output that is already there is kept, so the keywords of one output add up whichever of
    // them comes first.
    if (!output) output = Output();
    return *output;
}

/// A statistics setting: one that asks for a table switches the tables on; one that asks for none
/// leaves them off, as their defaults already say.
template <class Value>
void setStatistics(BatchSettings& s, Value Statistics::*field, Value value, bool asks) {
    // STATS_IT = 0 on its own creates no statistics, but after STATS_FILE it does store the 0,
    // because the output then exists.
    if (asks || s._statistics) asked(s._statistics).*field = value;
}

/// A block variable: one switched on asks for the block; one switched off leaves it as it is.
void setBlockFlag(BatchSettings& s, bool Block::*field, bool on) {
    // KVX_AGE = 0 as the first block keyword creates no block, so it does not count as something
    // to export in checkGlobal().
    if (on || s._block) asked(s._block).*field = on;
}

// The entries that use push_back gather one value per line, in the order of the file, and the
// checks later match these lists by position. The other entries replace the value held before.
const Keyword RUN_TEXT_KEYWORDS[] = {
    {"WELL_NAME", [](BatchSettings& s, const Entry& e) { s._well_names.push_back(e.value); }},
    {"BASEMENT_TOPO", [](BatchSettings& s, const Entry& e) { s._basement_file = e.value; }},
    {"USER_CLASS_ATT", [](BatchSettings& s, const Entry& e) { s._user_class_atts.push_back(e.value); }},
    {"FLATTENING_FILE", [](BatchSettings& s, const Entry& e) { s._flattening_file = e.value; }},
    {"KVX_FILE", [](BatchSettings& s, const Entry& e) { asked(s._block).file = e.value; }},
    {"KVX_ORDER", [](BatchSettings& s, const Entry& e) { asked(s._block).order = e.value; }},
    {"STATS_FILE", [](BatchSettings& s, const Entry& e) { asked(s._statistics).file = e.value; }},
    {"STATS_CL_FILE",
     [](BatchSettings& s, const Entry& e) {
         // Naming the centerline file also switches the centerline table on. A STATS_CL = 0 on a
         // later line switches it off again, as the statistics exist by then.
         Statistics& statistics = asked(s._statistics);
         statistics.centerlineFile = e.value;
         statistics.centerline = true;
     }},
    {"STATS_COND_FILE", [](BatchSettings& s, const Entry& e) { s._conditioning_stats_file = e.value; }},
    {"SLICE_FILE", [](BatchSettings& s, const Entry& e) { asked(s._slices).files.push_back(e.value); }},
    {"TOPO_FILE", [](BatchSettings& s, const Entry& e) { s._topo_file = e.value; }},
    {"HISTO_FILE", [](BatchSettings& s, const Entry& e) { asked(s._histogram).file = e.value; }},
};

bool flagOf(const Entry& e) {
    return e.number != 0.0;
}

// VERBOSE and TRACE_LEVEL write the same setting, so the one applied last decides. Nothing is
// refused here: ranges are judged by the checks, once the whole file has been read.
const Keyword RUN_NUMBER_KEYWORDS[] = {
    {"VERBOSE", [](BatchSettings& s, const Entry& e) { s._trace_level = flagOf(e) ? 4 : 3; }},
    {"TRACE_LEVEL", [](BatchSettings& s, const Entry& e) { s._trace_level = e.integer(); }},
    {"USE_TURBIDITE", [](BatchSettings& s, const Entry& e) { s._use_turbidite = e.integer(); }},
    {"FORCE_SIMU", [](BatchSettings& s, const Entry& e) { s._force_simu = flagOf(e); }},
    {"USER_CLASS_TYPE", [](BatchSettings& s, const Entry& e) { s._user_class_type = e.integer(); }},
    {"USER_CLASS_FAC_ID", [](BatchSettings& s, const Entry& e) { s._user_class_facies.push_back(e.byte()); }},
    {"USER_CLASS_MIN_ITV", [](BatchSettings& s, const Entry& e) { s._user_class_mins.push_back(e.number); }},
    {"USER_CLASS_MAX_ITV", [](BatchSettings& s, const Entry& e) { s._user_class_maxs.push_back(e.number); }},
    {"BASEMENT_FACIES", [](BatchSettings& s, const Entry& e) { s._basement_facies = e.integer(); }},
    {"KVX_IT", [](BatchSettings& s, const Entry& e) { asked(s._block).period = e.integer(); }},
    {"KVX_ZBOT", [](BatchSettings& s, const Entry& e) { asked(s._block).zbot = e.number; }},
    {"KVX_ZTOP", [](BatchSettings& s, const Entry& e) { asked(s._block).ztop = e.number; }},
    {"KVX_DZ", [](BatchSettings& s, const Entry& e) { asked(s._block).dz = e.number; }},
    {"KVX_FACIES", [](BatchSettings& s, const Entry& e) { setBlockFlag(s, &Block::facies, flagOf(e)); }},
    {"KVX_GRAIN", [](BatchSettings& s, const Entry& e) { setBlockFlag(s, &Block::grain, flagOf(e)); }},
    {"KVX_AGE", [](BatchSettings& s, const Entry& e) { setBlockFlag(s, &Block::age, flagOf(e)); }},
    {"STATS_IT",
     [](BatchSettings& s, const Entry& e) {
         // Zero or a negative interval asks for no table. If another keyword has already asked for
         // one, the value is stored, and startStatistics() then leaves the interval unset.
         const int32_t interval = e.integer();
         setStatistics(s, &Statistics::interval, interval, interval > 0);
     }},
    {"STATS_AV", [](BatchSettings& s,
                    const Entry& e) { setStatistics(s, &Statistics::beforeAvulsion, flagOf(e), flagOf(e)); }},
    {"STATS_PROPS",
     [](BatchSettings& s, const Entry& e) {
         setStatistics(s, &Statistics::allProportions, flagOf(e), flagOf(e));
     }},
    {"STATS_CL", [](BatchSettings& s,
                    const Entry& e) { setStatistics(s, &Statistics::centerline, flagOf(e), flagOf(e)); }},
    {"SLICE_Z", [](BatchSettings& s, const Entry& e) { asked(s._slices).elevations.push_back(e.number); }},
    {"HISTO_DZ", [](BatchSettings& s, const Entry& e) { asked(s._histogram).classSize = e.number; }},
    {"HISTO_NZ", [](BatchSettings& s, const Entry& e) { asked(s._histogram).classCount = e.number; }},
};

// The table's length is deduced from the array itself, so a new row is found without a count to
// keep up to date.
template <size_t N>
bool inTable(const Keyword (&table)[N], const std::string& key) {
    return std::any_of(std::begin(table), std::end(table),
                       [&](const Keyword& keyword) { return key == keyword.key; });
}

/// True for a keyword that the global section takes as a number.
bool isRunNumberKeyword(const std::string& key) {
    return inTable(RUN_NUMBER_KEYWORDS, key);
}

/// True for a keyword that the global section takes as a text.
bool isRunTextKeyword(const std::string& key) {
    return std::ranges::count(WELL_TEXT_KEYWORDS, key) > 0 || inTable(RUN_TEXT_KEYWORDS, key);
}

// The message levels TRACE_LEVEL chooses from.
constexpr int32_t FATAL_LEVEL = 1;
// Upper end of the range checkGlobal() accepts.
constexpr int32_t MOST_LEVEL = 6;

}  // namespace

// Loads and runs one batch in a runner that lives only for this call. After a failed load nothing
// is run. The code returned is that of the batch's last step, so a sequence that stopped at its
// limit does not make the batch fail if the exports that follow succeed.
RunStatus BatchRunner::runFile(iSimulator& simulator, const std::string& path) {
    BatchRunner runner(simulator);
    if (!runner.load(path)) {
        BatchReport::finalFailure(runner.tracer(), "Error loading batch file!");
        return RunStatusCode::FAILURE;
    }
    const RunStatus code = runner.run();
    if (code != RunStatusCode::SUCCESS) BatchReport::finalFailure(runner.tracer(), "Error launching batch!");
    return code;
}

// Built from the same arrays that recognise and apply the keywords, so a row added to a table
// shows up here as well.
std::vector<std::string> BatchRunner::globalKeywords() {
    std::vector<std::string> keywords(std::begin(WELL_TEXT_KEYWORDS), std::end(WELL_TEXT_KEYWORDS));
    for (const Keyword& keyword : RUN_TEXT_KEYWORDS) keywords.emplace_back(keyword.key);
    for (const Keyword& keyword : RUN_NUMBER_KEYWORDS) keywords.emplace_back(keyword.key);
    return keywords;
}

// The first test tells which keys belong to the section, the second which of them must hold a
// number. readGlobal() relies on the second one when it reads a value without testing the result.
BatchFile::Section BatchRunner::globalSection() {
    return {"the " + BatchFile::GLOBAL_HEADER + " section",
            [](const std::string& key) { return isRunTextKeyword(key) || isRunNumberKeyword(key); },
            isRunNumberKeyword};
}

BatchRunner::BatchRunner(iSimulator& simulator) : _simulator(simulator) {
    reset();
}

// Defined here, where BatchSequenceRun is a complete type, as destroying what _running points to
// requires.
BatchRunner::~BatchRunner() = default;

Tracer& BatchRunner::tracer() const {
    return *_simulator.getTracer();
}

// Clears what loading fills in. The state of a run in progress is not touched here: begin() resets
// that.
void BatchRunner::reset() {
    _settings = BatchSettings();
    _batch_folder.clear();
    _output_base.clear();
}

// The constant false lets a check end in "condition || fail(...)", which reports only when the
// condition does not hold.
bool BatchRunner::fail(const std::string& message) const {
    tracer().error(message);
    return false;
}

// Words the reason through the recorded lines of the global section, so the key should be one the
// user can look up there.
bool BatchRunner::failAt(const std::string& key, const std::string& reason) const {
    return fail(_settings._lines.refusal(key, reason));
}

// A path equal to its own directory part, such as "runs/", leaves no file name to open.
bool BatchRunner::checkBatchPath(const std::string& path) const {
    return getDirectory(path) != path || fail("Not a valid batch file path: " + path);
}

// Wraps readFile() so that the files created while testing the output names are cleaned up whether
// loading succeeds or fails. The list is emptied at both ends, so a second load does not inherit
// names from the first.
bool BatchRunner::load(const std::string& path) {
    _created_outputs.clear();
    const bool loaded = readFile(path);
    // The checks leave no empty output behind, and nothing else goes: an output appears once written.
    for (const std::string& output : _created_outputs) {
        // A file that cannot be examined is left in place: on an error the type is not regular, or
        // the size returned is the largest value rather than 0. The type is taken without
        // following links, so a link is not removed either.
        std::error_code ignored;
        if (std::filesystem::symlink_status(output, ignored).type() == std::filesystem::file_type::regular &&
            std::filesystem::file_size(output, ignored) == 0)
            std::filesystem::remove(output, ignored);
    }
    _created_outputs.clear();
    return loaded;
}

// Reads everything first and judges afterwards, stopping at the first refusal. On success the
// settings are complete, with default names filled in, and hold at least one sequence.
bool BatchRunner::readFile(const std::string& path) {
    tracer().info("Loading batch file: " + path);
    _settings._batch_file = path;
    if (!checkBatchPath(path)) return false;
    BatchFile file(BatchInput(tracer()).localPath(path));
    if (!file.isOpen()) return fail("Error opening batch file: " + file.openFailure());
    // The result is kept rather than acted on at once, so that an overlong line or a refused
    // header gets its own message before the general one about a missing global section.
    const bool found = file.nextLine();
    if (found) tracer().debug("Reading line: " + file.line());
    if (file.hasLongLine()) return fail(file.longLineMessage());
    if (const std::string refused = file.headerRefusal(); !refused.empty()) return fail(refused);
    if (!found || file.header() != BatchFile::GLOBAL_HEADER) return fail(file.missingGlobalMessage());
    // Must be set before readGlobal(), which notes each keyword in it, and before any check that
    // calls failAt().
    _settings._lines = SectionLines(path, file.line());
    if (!readGlobal(path, file)) return false;
    // The global section ends at the first sequence header or at the end of the file.
    if (file.header() != BatchFile::SEQUENCE_HEADER) return fail(file.missingSequenceMessage());
    // The result waits until the file is closed, so the file does not stay open when a sequence is
    // refused.
    const bool read = readSequences(file);
    file.close();
    if (!read) return false;
    // The order of the checks below matters: checkGlobal() fills in well names and default output
    // names, so the check of the paths comes after it. The chain stops at the first check that
    // fails, so one refusal is reported at a time.
    BatchPaths paths(_settings, tracer());
    // Every line has acted before the settings are judged together.
    return checkSiblings() && checkLoadedState() && checkGlobal() && checkSequences() && checkGrid() &&
           checkBlockSize() && paths.check();
}

// Expects the file to stand at a sequence header, which readFile() has tested, hence the test at
// the end of the loop. At least one sequence is stored on success, and later code calls front() on
// that ground.
bool BatchRunner::readSequences(BatchFile& file) {
    do {
        BatchSequence sequence(_simulator);
        std::vector<BatchSequence>& sequences = _settings._sequences;
        // The count so far serves as the sequence's number, so the first is 0 and each number
        // equals its position in the vector.
        if (!sequence.parse(file, static_cast<int32_t>(sequences.size()), _settings._force_simu))
            return false;
        sequences.push_back(sequence);
    } while (file.header() == BatchFile::SEQUENCE_HEADER);
    return true;
}

// Walks the sequences in order while tracking what the run would hold at the start of each: an
// upper limit, wells, or whatever a loaded state brings. LOADED_STATE stands for the case that
// cannot be settled before the state is read; siblingRefusalAtStart() settles it during the run.
bool BatchRunner::checkSiblings() const {
    using Has = KeywordSiblings::Has;
    const bool wellFiles = !_settings._well_files.empty();
    const auto& sequences = _settings._sequences;
    const bool loadsState = std::any_of(sequences.begin(), sequences.end(),
                                        [](const BatchSequence& s) { return s._snap_load_on; });
    // The global section is judged by the end of the run, so a load in any sequence counts for its
    // wells. Wells from files take precedence over those of a state.
    KeywordSiblings::RunHas has{Has::NO, wellFiles ? Has::YES : loadsState ? Has::LOADED_STATE : Has::NO};
    std::string refusal = KeywordSiblings::globalRefusal(_settings._lines, has);
    // The walk starts before any state is loaded, so the wells go back to what the files alone
    // give.
    has.wells = wellFiles ? Has::YES : Has::NO;
    for (const BatchSequence& sequence : sequences) {
        // A state brings its own limit and wells in place of those the run had.
        if (sequence._snap_load_on) {
            has.upperLimit = Has::LOADED_STATE;
            if (!wellFiles) has.wells = Has::LOADED_STATE;
        }
        if (refusal.empty())
            refusal = KeywordSiblings::sequenceRefusal(_settings._lines, sequence._lines, has);
        // Set only after the sequence has been judged, so a limit it gives itself counts as held
        // from the next one on. If sequence 0 gives one, sequence 1 is judged with YES.
        if (sequence._zul_on) has.upperLimit = Has::YES;
    }
    return refusal.empty() || fail(refusal);
}

bool BatchRunner::checkLoadedState() const {
    const std::string refusal = BatchGlobalSetup::loadedStateRefusal(_settings);
    return refusal.empty() || fail(refusal);
}

// Compares the later sequences with the grid that sequence 0 defines. When that grid cannot be
// known from the batch file, the check passes here and refusalAtStart() compares with the real
// one.
bool BatchRunner::checkGrid() const {
    const auto& sequences = _settings._sequences;
    const BatchSequence& first = sequences.front();
    // Only a first sequence that builds the grid from its own lines makes it known before the run.
    if (_simulator.isReady(false) || first._snap_load_on || (first._nexus_on && first._nexus.adapt_grid) ||
        (first._neqsus_on && first._neqsus.adapt_grid))
        return true;
    // The values come from the first sequence's own lines or, where it gives none, from the
    // defaults of the chosen system.
    const RunGrid::Value grid = [this](const char* keyword) { return firstGridValue(keyword); };
    // Stops at the first sequence that loads a state, since the state brings its own grid. If
    // sequence 2 loads one, only sequence 1 is compared here; sequence 2 and those after it are
    // left to refusalAtStart().
    for (size_t k = 1; k < sequences.size() && !sequences[k]._snap_load_on; ++k) {
        const std::string refusal = RunGrid::refusal(sequences[k], grid, "sequence #0");
        if (!refusal.empty()) return fail(refusal);
    }
    return true;
}

// Judges a sequence against what the run really holds, which load() could only foresee from the
// text. The tests go from the state's system to the keywords, the wells to extract and the grid,
// and the first refusal is the one returned. An empty text lets the sequence start.
std::string BatchRunner::refusalAtStart(const BatchSequence& sequence, const RunHolding& run) const {
    // A state to load holds its parameters: every load reads them.
    const bool loads = sequence._snap_load_on && run.parameters != nullptr;
    std::string refusal = loads ? stateSystemRefusal(sequence, run.parameters->getString(kw::SIM_TYPE)) : "";
    if (refusal.empty()) refusal = siblingRefusalAtStart(sequence, run);
    // The end's wells are taken from the grid of the last state loaded.
    if (refusal.empty() && loads)
        refusal = BatchGlobalSetup::extractedWellsRefusal(_settings, run.parameters->getInt(kw::DOMAIN_NX),
                                                          run.parameters->getInt(kw::DOMAIN_NY));
    // A first sequence that loads no state sets the grid; every other one finds it set.
    const bool gridSet = run.parameters != nullptr && (sequence._number > 0 || sequence._snap_load_on);
    if (!refusal.empty() || !gridSet) return refusal;
    // Tells the user where the grid in force came from, so that the refusal names the right place
    // to look.
    const std::string origin = sequence._snap_load_on ? "the state in " + sequence._snap_load_dir
                                                      : "its first sequence or the state it loaded";
    return RunGrid::refusal(
        sequence, [&](const char* keyword) { return run.parameters->getValue(keyword); }, origin);
}

std::string BatchRunner::siblingRefusalAtStart(const BatchSequence& sequence, const RunHolding& run) const {
    using Has = KeywordSiblings::Has;
    // Only YES and NO occur here: the run is at hand, so nothing is left open as it was in
    // checkSiblings().
    const KeywordSiblings::RunHas has{run.upperLimit ? Has::YES : Has::NO, run.wells ? Has::YES : Has::NO};
    const std::string refusal = KeywordSiblings::sequenceRefusal(_settings._lines, sequence._lines, has);
    // The end's outputs hold the wells of the last state loaded.
    if (!refusal.empty() || sequence._number != lastLoading()) return refusal;
    return KeywordSiblings::globalRefusal(_settings._lines, has);
}

// Searches from the back: if sequences 0 and 2 of four load a state, the result is 2. It is -1
// when none does.
int32_t BatchRunner::lastLoading() const {
    const auto& sequences = _settings._sequences;
    const auto found = std::find_if(sequences.rbegin(), sequences.rend(),
                                    [](const BatchSequence& s) { return s._snap_load_on; });
    return found == sequences.rend() ? -1 : found->_number;
}

// Prepares the sequences in running order, because what an earlier one saves decides whether the
// folder a later one loads is worth reading now.
bool BatchRunner::checkSequences() {
    std::set<std::string> saved;
    for (BatchSequence& sequence : _settings._sequences) {
        if (!sequence.prepare()) return false;
        // A state an earlier sequence saves is of this batch's system, whatever the folder holds now.
        if (sequence._snap_load_on && !saved.contains(sequence._snap_load_dir) && !checkStateSystem(sequence))
            return false;
        // Added after the sequence's own load has been checked. A sequence that loads and saves
        // the same folder is thus still judged by what the folder holds before the run, while the
        // sequences after it are not.
        if (sequence._snap_save_on) saved.insert(sequence._snap_save_dir);
        // KVX_IT is a global keyword, but the iterations are run by the sequences, so each one is
        // given the period.
        if (_settings._block && _settings._block->period > 0)
            sequence.setPeriodicBlock(_settings._block->period);
    }
    return true;
}

// Reads the type from the folder as it is now, before the run. Once the run has loaded the state,
// refusalAtStart() applies the same rule to the type among the run's parameters.
bool BatchRunner::checkStateSystem(const BatchSequence& sequence) const {
    const std::string type = StateFolder::systemType(BatchInput(tracer()).localPath(sequence._snap_load_dir));
    const std::string refusal = stateSystemRefusal(sequence, type);
    return refusal.empty() || fail(refusal);
}

std::string BatchRunner::stateSystemRefusal(const BatchSequence& sequence, const std::string& type) const {
    // Anything but 0 counts as turbiditic here, in line with begin(), which treats 1 and 2 alike.
    const bool turbidite = _settings._use_turbidite != 0;
    const std::string other = turbidite ? Parameters::FLUVIAL : Parameters::TURBIDITE;
    // Only the exact name of the opposite system is refused. An empty or unknown type passes, as
    // it proves no conflict.
    if (type != other) return {};
    const auto kind = [](bool turbiditic) { return turbiditic ? "turbiditic" : "fluvial"; };
    return sequence._lines.refusal(
        "SNAP_LOAD_DIR",
        "The state in " + sequence._snap_load_dir + " is of a " + kind(!turbidite) +
            " run (SIM_TYPE = " + other + " in its params.txt), while the batch file's USE_TURBIDITE = " +
            NumberText::integer(_settings._use_turbidite) + (turbidite ? "" : " (its default)") +
            " asks for a " + kind(turbidite) + " one: set USE_TURBIDITE = " + (turbidite ? "0" : "1") +
            " in its " + BatchFile::GLOBAL_HEADER + " section to continue this state");
}

bool BatchRunner::checkBlockSize() const {
    const BatchSettings& s = _settings;
    // Only given bounds make the block's height known before the run; a flattening surface widens it.
    if (!s._block || s._block->zbot == -1.0 || s._block->ztop == -1.0 || !s._flattening_file.empty())
        return true;
    const BatchSettings::Block& block = *s._block;
    // Written as a negation so that equal bounds and a NaN are refused too: KVX_ZBOT = 10 with
    // KVX_ZTOP = 10 would leave a block without height.
    if (!(block.ztop > block.zbot)) {
        return failAt("KVX_ZTOP", "KVX_ZTOP = " + NumberText::exact(block.ztop) +
                                      " must be above KVX_ZBOT = " + NumberText::exact(block.zbot));
    }
    // The first sequence builds the grid, unless the simulator has one or it comes from elsewhere.
    const BatchSequence& first = s._sequences.front();
    if (_simulator.isReady(false) || first._snap_load_on || first._nexus_on || first._neqsus_on) return true;
    // Only the two horizontal counts come from the grid. The number of layers follows from the
    // bounds and KVX_DZ, which is why a refusal is put on that key.
    const std::string refusal =
        BlockExporter::sizeRefusal(firstGridCount(kw::DOMAIN_NX), firstGridCount(kw::DOMAIN_NY), block.zbot,
                                   block.ztop, block.dz, "a KVX_DZ");
    return refusal.empty() || failAt("KVX_DZ", refusal);
}

// A count beyond the 32-bit range is held at its limit instead of overflowing, so an absurdly
// large one still reaches the size check as a large one.
int32_t BatchRunner::firstGridCount(const char* keyword) const {
    return NumericCast::saturateToInt32(firstGridValue(keyword));
}

// Gives the value the first sequence would build the grid with: its own line if there is one,
// otherwise the default of the system that USE_TURBIDITE selects.
double BatchRunner::firstGridValue(const char* keyword) const {
    const std::map<std::string, double>& given = _settings._sequences.front()._parameters;
    if (const auto found = given.find(keyword); found != given.end()) return found->second;
    // The keyword must have a row in the parameter table, since the result of the search is
    // dereferenced at once.
    const KeywordRow& row = *ParameterTable::find(keyword);
    const bool fluvial = _settings._use_turbidite == 0;
    return fluvial ? ParameterTable::fluvialDefinition(row).value
                   : ParameterTable::turbiditeDefinition(row).value;
}

// Applies the lines of the global section to the settings one by one. Anything that depends on
// several keywords together is left to the checks.
bool BatchRunner::readGlobal(const std::string& path, BatchFile& file) {
    Tracer& log = tracer();
    log.debug("Loading global parameters");
    if (!checkBatchPath(path)) return false;
    // Set before the keywords are read, because addWellFile() and addExportedWell() build on it
    // while reading. For "runs/a.txt" the folder is "runs/" and the base "runs/a", so the default
    // statistics go to "runs/a.csv".
    _batch_folder = getDirectory(path);
    _output_base = _batch_folder + getFileName(path, false);
    // A header that ends the file opens an empty section, which the checks refuse by its line.
    if (!file.isOpen()) return fail("Error reading batch file (not good)");
    const BatchInput input(log);
    const bool read =
        file.readKeywords(log, globalSection(), BatchSequence::section(),
                          [&](const std::string& line, const std::string& key, const std::string& value) {
                              Entry entry{line, key, value, 0.0, input, file};
                              // Noted before the line acts, so that a check made after reading can
                              // tie its refusal to the line through failAt().
                              _settings._lines.note(key, line, value);
                              if (!isRunNumberKeyword(key)) return applyText(entry);
                              // The reader took only a number for this key.
                              BatchFile::readNumber(value, entry.number);
                              applyNumber(entry);
                              return true;
                          });
    return read;
}

// The well keywords come first because they can refuse their value. The rows of the table only
// store a text, so reaching the end means success.
bool BatchRunner::applyText(const Entry& entry) {
    if (entry.key == WELL_FILE) return addWellFile(entry, _settings._well_files, "Cannot read well file ");
    if (entry.key == WELL_TRAJ)
        return addWellFile(entry, _settings._well_trajs, "Cannot read well trajectory file ");
    if (entry.key == EXP_WELL) return addExportedWell(entry);
    for (const Keyword& keyword : RUN_TEXT_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(_settings, entry);
            break;
        }
    }
    return true;
}

void BatchRunner::applyNumber(const Entry& entry) {
    // This only warns: the value is still stored by the table below and judged in checkSurfaces().
    if (entry.key == "BASEMENT_FACIES") {
        tracer().warning(
            "BASEMENT_FACIES now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
            "NEW_TOPO_MODE in the first sequence");
    }
    for (const Keyword& keyword : RUN_NUMBER_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(_settings, entry);
            return;
        }
    }
}

// Finds the file a line names and adds the path that was found. A bare name such as "w1.txt" is
// looked for in the batch folder only, even if the working directory has a file of that name. A
// name with a folder, such as "wells/w1.txt", is tried as it stands first and then below the batch
// folder.
bool BatchRunner::addWellFile(const Entry& entry, std::vector<std::string>& files,
                              const std::string& failure) {
    const std::string& name = entry.value;
    const bool bare = getFileName(name, true) == name;
    const std::string candidate = !bare && entry.input.isReadable(name) ? name : _batch_folder + name;
    // The message quotes the name as the user wrote it, not the path tried last.
    if (!entry.input.isReadable(candidate)) return fail(entry.refusal(failure + name));
    files.push_back(candidate);
    return true;
}

// Reads "column;row;zmin;zmax". A value of "12;34;0;50" asks for the well at column 12 and row 34
// between 0 and 50, written to w_12_34.rvw in the batch folder.
bool BatchRunner::addExportedWell(const Entry& entry) {
    std::string rest = entry.value;
    // Each call takes its field off the front of rest, so the order of these three calls is the
    // order of the fields.
    const std::string i = BatchFile::takeField(rest);
    const std::string j = BatchFile::takeField(rest);
    const std::string zmin = BatchFile::takeField(rest);
    // Whatever follows a fourth ";" belongs to the last field, which must then be one number too.
    const std::string zmax = trim(rest, DATA_FILE_TRIM_SET);
    double numbers[4] = {0.0, 0.0, 0.0, 0.0};
    const std::string* fields[4] = {&i, &j, &zmin, &zmax};
    // The column and the row are whole numbers, the elevations reals.
    for (int k = 0; k < 4; ++k) {
        const std::string& field = *fields[k];
        std::string refusal;
        if (k < 2) {
            refusal = BatchInput::wholeNumberRefusal(entry.key, field, numbers[k]);
        } else if (!BatchFile::readNumber(field, numbers[k])) {
            refusal = realValueRefusal(entry.key, field);
        }
        // Leaves before anything is stored, so a refused line adds to none of the three lists
        // filled below.
        if (!refusal.empty()) return fail(entry.refusal(refusal));
    }
    const int32_t column = NumericCast::saturateToInt32(numbers[0]);
    const int32_t row = NumericCast::saturateToInt32(numbers[1]);
    // The three lists run in parallel: the same position in each describes one well, so they must
    // grow together.
    BatchSettings::ExtractedWells& wells = asked(_settings._extracted_wells);
    wells.indices.emplace_back(column, row);
    wells.ranges.emplace_back(numbers[2], numbers[3]);
    wells.files.push_back(_batch_folder + "w_" + NumberText::integer(column) + "_" +
                          NumberText::integer(row) + ".rvw");
    return true;
}

// Judges the global settings and completes them: missing names of wells and outputs are filled in
// on the way, which is why it is not const. An output that was not asked for is skipped.
bool BatchRunner::checkGlobal() {
    BatchSettings& s = _settings;
    // An output counts as asked for once its setting exists. A batch whose only such lines are
    // STATS_IT = 0 and KVX_AGE = 0 is refused here, since neither creates one.
    if (!s._block && !s._statistics && !s._topo_file && !s._slices && !s._extracted_wells && !s._histogram &&
        !s._conditioning_stats_file) {
        return failAt(
            BatchFile::GLOBAL_HEADER,
            "Nothing to export (please use STATS_IT, STATS_AV, SLICE_Z, HISTO_DZ, TOPO_FILE, KVX_DZ, "
            "EXP_WELL or STATS_COND_FILE)");
    }
    // The value 2 is still let through, and begin() treats it like 1.
    if (s._use_turbidite < 0 || s._use_turbidite > 2) {
        return failAt("USE_TURBIDITE", "Wrong turbidite option (use 0 or 1 as 2 is now deprecated)");
    }
    // VERBOSE alone gives 3 or 4 and so passes; a value outside the range can come from
    // TRACE_LEVEL.
    if (s._trace_level < FATAL_LEVEL || s._trace_level > MOST_LEVEL) {
        return failAt(s._lines.gives("TRACE_LEVEL") ? "TRACE_LEVEL" : "VERBOSE",
                      "Wrong TRACE_LEVEL value " + NumberText::integer(s._trace_level) +
                          " (use 1 fatal, 2 error, 3 warning, 4 information, 5 debug or 6, the same as 5)");
    }
    if (!checkWells() || !checkUserClasses() || !checkSurfaces()) return false;
    if (s._block && !checkBlock(*s._block)) return false;
    if (s._topo_file && !appendable(*s._topo_file, "TOPO_FILE")) return false;
    if (s._statistics && !checkStatistics(*s._statistics)) return false;
    if (s._conditioning_stats_file && !appendable(*s._conditioning_stats_file, "STATS_COND_FILE"))
        return false;
    if (s._slices && !checkSlices(*s._slices)) return false;
    if (s._histogram && !checkHistogram(*s._histogram)) return false;
    return !s._extracted_wells || checkExportedWells(*s._extracted_wells);
}

// Makes the names match the files one to one, taking them from the file names when none is given.
// Trajectories are all or nothing: with three well files there must be three of them or none.
// Names without any well file are refused as well, as the counts differ.
bool BatchRunner::checkWells() {
    std::vector<std::string>& names = _settings._well_names;
    const std::vector<std::string>& files = _settings._well_files;
    const std::vector<std::string>& trajectories = _settings._well_trajs;
    if (names.empty()) {
        for (const std::string& file : files) names.push_back(getFileName(file, false));
    } else if (names.size() != files.size()) {
        return failAt("WELL_NAME", "Please, provide the same number of well names than well files");
    }
    if (!trajectories.empty() && trajectories.size() != files.size()) {
        return failAt("WELL_TRAJ", "Please, provide the same number of well trajectories than well files");
    }
    return true;
}

// The type decides which lists must be given. They are matched by position, so their lengths must
// agree: type 3 with two facies needs two minimums and two maximums. Type 1 takes no list, and
// with any type other than these three the lists are not looked at.
bool BatchRunner::checkUserClasses() const {
    const BatchSettings& s = _settings;
    const size_t facies = s._user_class_facies.size();
    switch (s._user_class_type) {
        case 1:
            if (facies > 0 || !s._user_class_atts.empty() || !s._user_class_mins.empty() ||
                !s._user_class_maxs.empty()) {
                return failAt(
                    "USER_CLASS_FAC_ID",
                    "Please, indicate the appropriate user class type (discrete (2) or continue (3))");
            }
            return true;
        case 2:
            if (facies == 0 || facies != s._user_class_atts.size()) {
                return failAt("USER_CLASS_TYPE",
                              "Using user class type 2 (discrete), facies id and attribute sizes mismatch");
            }
            return checkUserClassList();
        case 3:
            if (facies == 0 || facies != s._user_class_mins.size() || facies != s._user_class_maxs.size()) {
                return failAt("USER_CLASS_TYPE",
                              "Using user class type 3 (continue), facies id and interval sizes mismatch");
            }
            return checkUserClassList();
        default:
            return true;
    }
}

// Builds the classes on trial and drops them again; only whether they can be built and pass their
// own check counts. The lengths of the lists must have been compared before.
bool BatchRunner::checkUserClassList() const {
    UserClassList classes;
    if (!BatchGlobalSetup::userClasses(_settings, classes))
        return failAt("USER_CLASS_FAC_ID", "Error adding user class: " + classes.getMessage());
    return classes.check() ||
           failAt("USER_CLASS_FAC_ID", "Error loading user classes: " + classes.getMessage());
}

bool BatchRunner::checkSurfaces() const {
    const BatchSettings& s = _settings;
    const BatchInput input(tracer());
    if (!s._basement_file.empty()) {
        if (!input.isReadable(s._basement_file)) {
            return failAt("BASEMENT_TOPO",
                          "Basement topography file " + s._basement_file + " is not readable");
        }
        // Judged only when a basement file is given, as the facies belongs to that surface.
        if (s._basement_facies < 0 || s._basement_facies > LAST_FACIES_CODE) {
            return failAt("BASEMENT_FACIES",
                          "Basement facies " + NumberText::integer(s._basement_facies) + " out of range");
        }
    }
    return s._flattening_file.empty() || input.isReadable(s._flattening_file) ||
           failAt("FLATTENING_FILE", "Flattening surface file " + s._flattening_file + " is not readable");
}

// Checks the block and settles its file name, so the block is changed even though this is a check.
bool BatchRunner::checkBlock(BatchSettings::Block& block) {
    // The negated comparison refuses a NaN together with zero and negative heights.
    if (!(block.dz > 0.0)) return failAt("KVX_DZ", "Wrong KVX_DZ value (must be > 0.)");
    if (!(block.dz > MP_EPSILON)) {
        return failAt("KVX_DZ", "KVX_DZ = " + NumberText::exact(block.dz) +
                                    " m is not above the smallest cell height a block takes, " +
                                    NumberText::exact(MP_EPSILON) + " m");
    }
    if (!block.facies && !block.grain && !block.age) {
        return failAt("KVX_DZ", "KVX_FACIES or KVX_GRAIN or KVX_AGE keyword is missing");
    }
    // A periodic block writes a series of files, so one fixed name cannot serve and KVX_FILE gives
    // way with a warning. The final names are not known yet, so no name is tested for writing
    // here, unlike that of a single block.
    if (block.period > 0) {
        if (!block.file.empty()) tracer().warning("KVX_FILE keyword is ignored while using KVX_IT.");
        // The run adds the iteration and the extension to this base name.
        block.file = _output_base;
    } else if (!settleOutput(block.file, _output_base + ".kvx", "KVX_FILE")) {
        return false;
    }
    return is_valid_cell_order(block.order) ||
           failAt("KVX_ORDER", "KVX_ORDER value " + block.order + " is not valid");
}

// An interval and the moment before an avulsion are two ways to time the same table, so only one
// may be set. The centerline file is named and tested only if its table is on.
bool BatchRunner::checkStatistics(BatchSettings::Statistics& statistics) {
    if (statistics.interval > 0 && statistics.beforeAvulsion)
        return failAt("STATS_AV", "Only one out of STATS_IT or STATS_AV keyword must be used");
    if (!settleOutput(statistics.file, _output_base + ".csv", "STATS_FILE")) return false;
    return !statistics.centerline ||
           settleOutput(statistics.centerlineFile, _output_base + "_centerline.csv", "STATS_CL_FILE");
}

bool BatchRunner::checkSlices(BatchSettings::Slices& slices) {
    // Without names, each elevation gets its own file in the same order, so that a file and its
    // elevation share a position. Names that are given must follow the same rule, hence the
    // comparison of the counts.
    if (slices.files.empty()) {
        for (double z : slices.elevations) {
            slices.files.push_back(_output_base + ".slice_z=" + NumberText::roundTrip(z) + ".kvx");
        }
    } else if (slices.files.size() != slices.elevations.size()) {
        return failAt("SLICE_FILE",
                      "Please, provide the same number of slices file name than required slices");
    }
    for (const std::string& file : slices.files) {
        if (!appendable(file, "SLICE_FILE")) return false;
    }
    return true;
}

bool BatchRunner::checkHistogram(BatchSettings::Histogram& histogram) {
    // Chooses the key that takes the blame for problems not tied to one keyword: HISTO_NZ if the
    // batch gives it, otherwise HISTO_DZ.
    const std::string key = _settings._lines.gives("HISTO_NZ") ? "HISTO_NZ" : "HISTO_DZ";
    // One positive value is enough, either the class height or the number of classes.
    if (!(histogram.classSize > 0.0) && !(histogram.classCount > 0.0))
        return failAt(key, "Wrong HISTO_DZ or HISTO_NZ value (must be > 0.)");
    // Compared as the real number that was read, so a value too large for an integer is refused as
    // well.
    if (histogram.classCount > SandBedHistogram::MAX_CLASSES) {
        return failAt("HISTO_NZ", "HISTO_NZ = " + NumberText::exact(histogram.classCount) +
                                      " classes, more than a histogram holds: at most " +
                                      NumberText::integer(SandBedHistogram::MAX_CLASSES));
    }
    // A height of 0 means that the number of classes decides, so HISTO_DZ = 0 with HISTO_NZ = 20
    // is not refused here.
    if (histogram.classSize > 0.0 && histogram.classSize < MP_EPSILON) {
        return failAt("HISTO_DZ", "HISTO_DZ = " + NumberText::exact(histogram.classSize) +
                                      " m is below the smallest class height a histogram takes, " +
                                      NumberText::exact(MP_EPSILON) + " m");
    }
    if (!settleOutput(histogram.file, _output_base + "_histo.csv", "HISTO_FILE")) return false;
    // The histograms of the wells are written beside the main one only if there are such wells. No
    // keyword names these files, so a refusal describes them by a label instead.
    if (!_settings._well_files.empty()) {
        histogram.inWellsFile = _output_base + "_inw_histo.csv";
        if (!appendable(histogram.inWellsFile, key, "Input wells histogram file")) return false;
    }
    if (_settings._extracted_wells && !_settings._extracted_wells->files.empty()) {
        histogram.outWellsFile = _output_base + "_outw_histo.csv";
        if (!appendable(histogram.outWellsFile, key, "Extracted wells histogram file")) return false;
    }
    return true;
}

bool BatchRunner::checkExportedWells(const BatchSettings::ExtractedWells& wells) {
    for (const std::string& file : wells.files) {
        if (!appendable(file, EXP_WELL, "Extracted well file")) return false;
    }
    return true;
}

// Replaces an empty name by the fallback, in the settings themselves, and tests whichever name
// results. A default name can thus be refused just like one the user gave.
bool BatchRunner::settleOutput(std::string& name, const std::string& fallback, const std::string& key) {
    if (name.empty()) name = fallback;
    return appendable(name, key);
}

// Tells whether an output can be written under this name, testing the text first, then what stands
// there, and last an attempt to append. The attempt can create the file, so such files are
// remembered for load() to remove while they are still empty.
bool BatchRunner::appendable(const std::string& file, const std::string& key, const std::string& what) {
    const BatchInput input(tracer());
    const std::string label = (what.empty() ? key : what) + " ";
    // The system would write the file named by the text before a NUL.
    const std::string badName = controlCharacterRefusal(file);
    if (!badName.empty()) return failAt(key, label + badName);
    const std::string local = input.localPath(file);
    const std::string refusal = nonRegularFileRefusal(local);
    if (!refusal.empty()) return failAt(key, label + file + " is not writable: " + refusal);
    // Whatever stands at the name beforehand, a link to nothing included, is the user's.
    std::error_code ignored;
    // Must be taken before the attempt below, which could make the file exist. If the status
    // cannot be read for another reason, the type differs from not_found, so the file counts as
    // the user's and is not put on the list.
    const bool named =
        std::filesystem::symlink_status(local, ignored).type() != std::filesystem::file_type::not_found;
    const std::string unwritable = input.appendRefusal(file);
    if (!unwritable.empty()) return failAt(key, label + file + " is not writable: " + unwritable);
    if (!named) _created_outputs.push_back(local);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Running the batch

int BatchRunner::run() {
    begin();
    // With the largest budget a step normally takes a sequence to its end, and one more step
    // writes the outputs. A batch of two sequences thus needs three steps, and the code of the
    // last one is the result.
    bool over = false;
    int code = RunStatusCode::SUCCESS;
    while (!over) code = step(std::numeric_limits<int32_t>::max(), over);
    return code;
}

// Turns an exception into a traced error and the FAILURE code, so callers have only codes to deal
// with.
int BatchRunner::guarded(const std::function<int()>& action) {
    // Whatever the simulator or the helpers raise ends the batch cleanly.
    try {
        return action();
    } catch (const std::exception& exception) {
        tracer().error(std::string("Problem with simulator action: ") + exception.what());
    } catch (...) {
        tracer().error("Problem with simulator action: unknown exception");
    }
    return RunStatusCode::FAILURE;
}

// Puts the runner at the start of the batch and hands the global choices to the simulator. It must
// come before the first step(), and calling it again starts the batch over, even after cut().
void BatchRunner::begin() {
    _running.reset();
    _next_sequence = 0;
    _cut = false;
    iParameters& parameters = *_simulator.getParameters();
    // The system is chosen before any sequence begins, as it decides which parameters the
    // sequences work on.
    if (_settings._use_turbidite == 0) parameters.setFluvial();
    if (_settings._use_turbidite == 1 || _settings._use_turbidite == 2) parameters.setTurbidite();
    tracer().setVerbosity(_settings._trace_level);
    if (_settings._statistics) startStatistics(*_settings._statistics);
}

int BatchRunner::step(uint32_t iterations, bool& over) {
    // Stays false unless stepOn() says otherwise, so an exception ends the batch.
    bool going = false;
    const int code = guarded([&] { return stepOn(iterations, going); });
    over = !going;
    // Also drops a sequence that an exception left half done.
    if (over) _running.reset();
    return code;
}

// Does the next piece of the batch: begins a sequence if none is running, advances it within the
// budget, and ends it once it no longer iterates. When no sequence is left, it writes the outputs
// instead. It sets going only if another step is to follow.
int BatchRunner::stepOn(uint32_t iterations, bool& going) {
    if (_cut) return RunStatusCode::SUCCESS;
    if (!_running) {
        // Reached one step after the last sequence has ended. Both outcomes leave going false, so
        // the outputs are written once per batch.
        if (_next_sequence == _settings._sequences.size()) {
            tracer().info("End of the simulation...");
            if (!BatchExports(_settings, _simulator).writeAll()) return RunStatusCode::FAILURE;
            tracer().info("End of batch!");
            return RunStatusCode::SUCCESS;
        }
        // The position moves on before the sequence begins, so one that cannot begin is not tried
        // again by the next step.
        _running = std::make_unique<BatchSequenceRun>(_settings._sequences[_next_sequence++], *this);
        // A sequence that fails has said why; the batch's own end says that it failed.
        const int begun = _running->begin();
        // Such a sequence is dropped without a call to end(). The batch goes on only if the code
        // is one of those that letsBatchGoOn() accepts.
        if (begun != RunStatusCode::SUCCESS) {
            _running.reset();
            going = BatchReport::letsBatchGoOn(begun);
            return begun;
        }
    }
    // A sequence may have nothing to iterate even when it has just begun; it then goes straight to
    // its end.
    if (_running->iterating()) _running->advance(iterations);
    // The budget is used up before the sequence is finished, so it stays in _running for the next
    // step. With a budget of 100, a sequence of 250 iterations takes three steps and ends in the
    // third.
    if (_running->iterating()) {
        going = true;
        return RunStatusCode::SUCCESS;
    }
    const int ended = _running->end();
    // Cleared so that the next step takes up the following sequence or, after the last one, the
    // outputs.
    _running.reset();
    going = BatchReport::letsBatchGoOn(ended);
    return ended;
}

// Stops the batch for good: from here on step() reports the end without running or writing
// anything, until begin() is called again.
int BatchRunner::cut() {
    // Set first, so that it holds even if no sequence is running or the sequence's own cut fails.
    _cut = true;
    if (!_running) return RunStatusCode::SUCCESS;
    // Guarded so that an exception still lets the sequence be dropped and the message below be
    // sent.
    const int code = guarded([this] { return _running->cut(); });
    _running.reset();
    tracer().info("Batch stopped at iteration " + NumberText::integer(_simulator.getIteration()) +
                  ": no later sequence runs and no output is written");
    return code;
}

// Passes the statistics settings to the tracer, with the file names turned into local paths. It
// relies on the checks having filled in the default names.
void BatchRunner::startStatistics(const BatchSettings::Statistics& statistics) {
    Tracer& log = tracer();
    log.setStatsFileName(BatchInput(log).localPath(statistics.file));
    log.setCenterlineStatsFileName(BatchInput(log).localPath(statistics.centerlineFile));
    // Besides leaving the interval off when it is 0, this keeps a negative one from turning into a
    // huge unsigned count: -1 would become 4294967295.
    if (statistics.interval > 0) {
        log.setStatsEveryInterval(true);
        log.setStatsInterval(static_cast<uint32_t>(statistics.interval));
    }
    log.setStatsBeforeAvulsion(statistics.beforeAvulsion);
    log.setStatsAllProportions(statistics.allProportions);
    log.setCenterlineStatsOn(statistics.centerline);
}

int BatchRunner::applyGlobal() {
    return BatchGlobalSetup(_settings, _simulator).apply();
}

bool BatchRunner::export3D(bool withIteration) {
    return BatchExports(_settings, _simulator).block(withIteration);
}

// Returns false for every failure instead of letting an exception out. Without a simulator there
// is no tracer to report to, so that case fails silently.
bool BatchRunner::exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources) {
    if (simulator == nullptr) return false;
    try {
        return BatchWriter::exportBatch(path, simulator, sources);
    } catch (const std::exception& exception) {
        simulator->getTracer()->error(std::string("Cannot dump sequence in ") + path + ": " +
                                      exception.what());
    } catch (...) {
        simulator->getTracer()->error("Cannot dump sequence in " + path);
    }
    return false;
}

}  // namespace ravol
