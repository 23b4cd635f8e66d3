/*
 * Refuses a batch whose outputs would overwrite its inputs, each other or a state it loads, or
 * whose saved states would replace a folder that holds something else. The constructor lists the
 * loaded states and their files; check() adds the inputs, outputs, saved states and periodic
 * blocks, then compares them. Paths are brought to one absolute form first, so equality and prefix
 * tests are enough. Periodic blocks can be too many to list, so they are kept as a name pattern
 * with iteration ranges, which blockAt() and firstBlock() query.
 */
#include "kernel/batch/BatchPaths.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <utility>

#include "kernel/batch/BatchExports.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchSettings.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

/// The last iteration a run reaches: a sequence without LAUNCH_IT runs up to it.
constexpr int64_t LAST_ITERATION = std::numeric_limits<int32_t>::max();

/// True when `inner` is `outer` or lies under it.
bool holds(const fs::path& outer, const fs::path& inner) {
    // Compares whole components, not characters: /run/state holds /run/state/a but not
    // /run/state2. Both paths must be resolved beforehand, as nothing is normalised here.
    auto in = inner.begin();
    for (const fs::path& part : outer) {
        if (in == inner.end() || *in != part) return false;
        ++in;
    }
    return true;
}

std::string sequenceName(const BatchSequence& sequence) {
    return "sequence #" + NumberText::integer(sequence._number);
}

std::string blockKeyword(int64_t iteration) {
    return "KVX_IT's block of iteration " + NumberText::integer(iteration);
}

}  // namespace

BatchPaths::BatchPaths(const BatchSettings& settings, Tracer& tracer)
    : _settings(settings), _tracer(tracer), _working(resolved(".")) {
    // The state files are listed from the disk as it stands now; check() does not list them again.
    addLoadedStates();
}

fs::path BatchPaths::resolved(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // Links are followed as far as the path exists and the rest is normalised as text, so an
    // output not yet created still gets a comparable form.
    fs::path reached = fs::weakly_canonical(absolute, error);
    if (error) reached = absolute.lexically_normal();
    // A trailing slash leaves an empty last component that would spoil the comparisons: out/state/
    // becomes out/state. The root has no relative part and stays as it is.
    if (!reached.has_filename() && reached.has_relative_path()) reached = reached.parent_path();
    return reached;
}

fs::path BatchPaths::written(const std::string& path) {
    const fs::path named(path);
    // Such a name ends in a folder rather than in an entry of one, so the whole of it is resolved.
    if (!named.has_filename() || named.filename() == "." || named.filename() == "..") return resolved(path);
    // A writer replaces a link planted at the output's name rather than follow it.
    return resolved(named.has_parent_path() ? named.parent_path().string() : ".") / named.filename();
}

fs::path BatchPaths::located(const std::string& name) const {
    return resolved(BatchInput(_tracer).localPath(name));
}

void BatchPaths::add(std::vector<Named>& list, const std::string& keyword, const std::string& name) const {
    if (!name.empty()) list.push_back({keyword, located(name)});
}

void BatchPaths::addWritten(std::vector<Named>& list, const std::string& keyword,
                            const std::string& name) const {
    if (!name.empty()) list.push_back({keyword, written(BatchInput(_tracer).localPath(name))});
}

void BatchPaths::addInputs() {
    const BatchSettings& s = _settings;
    add(_inputs, "the batch file", s._batch_file);
    for (const std::string& file : s._well_files) add(_inputs, "WELL_FILE", file);
    for (const std::string& file : s._well_trajs) add(_inputs, "WELL_TRAJ", file);
    add(_inputs, "BASEMENT_TOPO", s._basement_file);
    add(_inputs, "FLATTENING_FILE", s._flattening_file);
    for (const BatchSequence& sequence : s._sequences) {
        add(_inputs, "ZUL_FILE", sequence._zul_file);
        add(_inputs, "NEW_TOPO", sequence._new_topo_file);
        add(_inputs, "EMAP_FILE", sequence._emap_file);
        add(_inputs, "NEW_CL_FILE", sequence._new_cl_file);
        add(_inputs, "EROSIVE_FILE", sequence._erosive_file);
        add(_inputs, "TECTO_FILE", sequence._tecto_file);
    }
}

void BatchPaths::addOutputs() {
    const BatchSettings& s = _settings;
    // A period of zero or less means one block under the given name; a positive one means numbered
    // files, which addPeriodicBlocks handles.
    if (s._block && s._block->period <= 0) addWritten(_outputs, "KVX_FILE", s._block->file);
    if (s._topo_file) addWritten(_outputs, "TOPO_FILE", *s._topo_file);
    if (s._statistics) {
        addWritten(_outputs, "STATS_FILE", s._statistics->file);
        if (s._statistics->centerline) addWritten(_outputs, "STATS_CL_FILE", s._statistics->centerlineFile);
    }
    if (s._conditioning_stats_file) addWritten(_outputs, "STATS_COND_FILE", *s._conditioning_stats_file);
    if (s._slices) {
        for (const std::string& file : s._slices->files) addWritten(_outputs, "SLICE_FILE", file);
    }
    if (s._histogram) {
        addWritten(_outputs, "HISTO_FILE", s._histogram->file);
        addWritten(_outputs, "the input wells' histogram", s._histogram->inWellsFile);
        addWritten(_outputs, "the extracted wells' histogram", s._histogram->outWellsFile);
    }
    if (s._extracted_wells) {
        for (const std::string& file : s._extracted_wells->files) addWritten(_outputs, "EXP_WELL", file);
    }
}

void BatchPaths::addSavedStates() {
    for (const BatchSequence& sequence : _settings._sequences) {
        // check() walks _saved in step with the saving sequences, so each of them needs a folder
        // name: add() skips empty ones.
        if (sequence._snap_save_on)
            add(_saved, "SNAP_SAVE_DIR of " + sequenceName(sequence), sequence._snap_save_dir);
    }
}

void BatchPaths::addLoadedStates() {
    for (const BatchSequence& sequence : _settings._sequences) {
        if (!sequence._snap_load_on) continue;
        // _loaded takes the folder whatever it holds, _loaded_states only if it passes the tests
        // below. The second list closes the whole folder to outputs; otherwise only the files
        // found in it are protected.
        add(_loaded, "SNAP_LOAD_DIR of " + sequenceName(sequence), sequence._snap_load_dir);
        // A pipe among the files would block the reading of the well list: the load refuses it later.
        if (addStateFiles(_loaded.back()) &&
            StateFolder::replacementRefusal(_loaded.back().path.string()).empty())
            _loaded_states.push_back(_loaded.back());
    }
}

bool BatchPaths::addStateFiles(const Named& folder) {
    bool regular = true;
    std::error_code error;
    // The error-code forms keep a missing folder from throwing; it makes the answer false, as does
    // an entry that is no regular file. Subfolders are recorded but not entered.
    for (fs::directory_iterator entry(folder.path, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        // Listing goes on after a non-regular entry, because the later files still need protection
        // from outputs.
        _state_files.push_back({folder.keyword, resolved(entry->path().string())});
        regular = regular && nonRegularFileRefusal(entry->path().string()).empty();
    }
    return regular && !error;
}

void BatchPaths::addPeriodicBlocks() {
    const BatchSettings& s = _settings;
    if (!s._block || s._block->period <= 0) return;
    const fs::path base = written(BatchInput(_tracer).localPath(s._block->file));
    PeriodicBlocks blocks{base.parent_path(), base.filename().string(), s._block->period, {}};
    Ends ends;
    // The lowest and highest iteration the run may stand at, carried from one sequence to the
    // next.
    Span at{0, 0};
    for (const BatchSequence& sequence : s._sequences) {
        if (sequence._snap_load_on) at = loadedStart(sequence, ends, at);
        const int64_t count = sequence._launch_it == UNDEFINED_INT ? LAST_ITERATION : sequence._launch_it;
        // Only the upper end grows. With period 10 and launches of 25 then 30, the span becomes
        // {0,25} then {0,55}, and the reached ranges {10,25} then {10,55}. The sum is made in 64
        // bits before it is capped, so an open-ended launch cannot overflow.
        at.second = std::min(at.second + count, LAST_ITERATION);
        blocks.reached.emplace_back(std::max(at.first, blocks.period), at.second);
        // Remembered because a later sequence may load this folder, whose contents on disk are not
        // yet what the run will save there.
        if (sequence._snap_save_on) ends.emplace_back(located(sequence._snap_save_dir), at);
    }
    _blocks = std::move(blocks);
}

BatchPaths::Span BatchPaths::loadedStart(const BatchSequence& sequence, const Ends& ends,
                                         Span current) const {
    const fs::path folder = located(sequence._snap_load_dir);
    // Searched from the latest save, since it replaces what an earlier sequence put in the same
    // folder.
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        if (end->first == folder) return end->second;
    }
    const std::string dynamic = (folder / "dyparams.txt").string();
    // A pipe would block the load: the state's load refuses it later.
    if (!nonRegularFileRefusal(dynamic).empty()) return current;
    // With no earlier save to go by, the state on disk fixes the start: an AGE of 120 gives
    // {120,120}.
    InDataFile file(dynamic);
    uint32_t age = 0;
    // A state without its age leaves the run at the iteration it has.
    return file.getUInt("AGE", age) ? Span{age, age} : current;
}

std::optional<BatchPaths::Named> BatchPaths::blockAt(const fs::path& path) const {
    if (!_blocks || path.parent_path() != _blocks->folder) return std::nullopt;
    const std::string name = path.filename().string();
    const std::string head = _blocks->stem + "_";
    uint32_t iteration = 0;
    // The number is parsed, then the name is rebuilt from it and compared whole, which turns away
    // other paddings and trailing text. With period 10 and a reached range of 10 to 25, iteration
    // 20 matches, 25 is no multiple and 30 is out of range.
    if (!name.starts_with(head) ||
        std::from_chars(name.data() + head.size(), name.data() + name.size(), iteration).ec != std::errc() ||
        BatchExports::periodicName(_blocks->stem, iteration) != name || iteration % _blocks->period != 0)
        return std::nullopt;
    for (const auto& [from, to] : _blocks->reached) {
        if (iteration >= from && iteration <= to) return Named{blockKeyword(iteration), path};
    }
    return std::nullopt;
}

std::optional<BatchPaths::Named> BatchPaths::firstBlock() const {
    if (!_blocks) return std::nullopt;
    // One past the last iteration marks that no range has given a multiple yet.
    int64_t first = LAST_ITERATION + 1;
    for (const auto& [from, to] : _blocks->reached) {
        // Rounds up to a multiple of the period: with period 10, 11 gives (11 + 9) / 10 * 10 = 20,
        // while 10 stays 10. A range of 11 to 19 holds none and is passed over.
        const int64_t multiple = (from + _blocks->period - 1) / _blocks->period * _blocks->period;
        if (multiple <= to) first = std::min(first, multiple);
    }
    if (first > LAST_ITERATION) return std::nullopt;
    const std::string name = BatchExports::periodicName(_blocks->stem, static_cast<uint32_t>(first));
    return Named{blockKeyword(first), _blocks->folder / name};
}

// Meant for one call per object: the lists are appended to, so a second call would find each
// output twice and refuse it as a duplicate.
bool BatchPaths::check() {
    addInputs();
    addOutputs();
    addSavedStates();
    addPeriodicBlocks();
    if (!checkOutputs()) return false;
    // Advances only for saving sequences, which addSavedStates listed in this same order.
    auto folder = _saved.begin();
    for (const BatchSequence& sequence : _settings._sequences) {
        if (!sequence._snap_save_on) continue;
        if (!checkStateFolder(sequence, folder->path)) return false;
        ++folder;
    }
    return true;
}

bool BatchPaths::checkOutputs() const {
    for (auto output = _outputs.begin(); output != _outputs.end(); ++output) {
        if (!checkWritten(*output)) return false;
        // A block is looked for first, then the outputs before this one, so each pair of outputs
        // is compared once.
        std::optional<Named> other = blockAt(output->path);
        for (auto earlier = _outputs.begin(); earlier != output && !other; ++earlier) {
            if (earlier->path == output->path) other = *earlier;
        }
        if (other) {
            return refuseOutput(other->keyword + " and " + output->keyword + " both name " +
                                output->path.string() +
                                ": every file a batch writes needs a path of its own");
        }
    }
    return checkBlocks();
}

bool BatchPaths::checkBlocks() const {
    // Instead of testing every block against the inputs, each input is asked whether a block would
    // land on it.
    for (const std::vector<Named>* list : {&_inputs, &_state_files}) {
        for (const Named& input : *list) {
            if (const std::optional<Named> block = blockAt(input.path); block && !checkWritten(*block))
                return false;
        }
    }
    // The blocks share one folder, so the first is enough to tell whether they would land in a
    // loaded state's folder.
    const std::optional<Named> first = firstBlock();
    return !first || checkWritten(*first);
}

bool BatchPaths::checkWritten(const Named& output) const {
    // Exact matches go ahead of the folder test, so the message can name the keyword that reads
    // the file.
    for (const std::vector<Named>* list : {&_inputs, &_state_files}) {
        for (const Named& input : *list) {
            if (output.path != input.path) continue;
            return refuseOutput(output.keyword + " names " + output.path.string() + ", which it reads as " +
                                input.keyword + ": a batch never writes over a file it reads");
        }
    }
    for (const Named& folder : _loaded_states) {
        if (!holds(folder.path, output.path)) continue;
        return refuseOutput(output.keyword + " names " + output.path.string() + ", in the state folder " +
                            folder.path.string() + " it loads (" + folder.keyword +
                            "): a state folder holds a saved state only");
    }
    return true;
}

bool BatchPaths::refuseOutput(const std::string& reason) const {
    return fail("Output refused in batch file " + _settings._batch_file + ": " + reason);
}

bool BatchPaths::checkStateFolder(const BatchSequence& sequence, const fs::path& folder) const {
    std::string reason = stateFolderRefusal(folder);
    // The name goes in as written, since resolving it could fold away a parent that does not
    // exist.
    if (reason.empty()) reason = parentRefusal(BatchInput(_tracer).localPath(sequence._snap_save_dir));
    if (reason.empty()) return true;
    return fail(sequence._lines.refusal(
        "SNAP_SAVE_DIR", "the state folder " + folder.string() + " would be replaced whole, and " + reason +
                             ": a state folder must be absent, empty or hold a saved "
                             "state only"));
}

std::string BatchPaths::stateFolderRefusal(const fs::path& folder) const {
    // Replacing this folder would take the working folder with it, whether it is the same or lies
    // deeper.
    if (holds(folder, _working)) {
        return folder == _working ? "it is the working folder"
                                  : "it holds the working folder " + _working.string();
    }
    // With sameAllowed, an entry may be the folder itself, but still not lie below it.
    const auto heldIn = [&folder](const std::vector<Named>& list, bool sameAllowed) {
        for (const Named& named : list) {
            if (!holds(folder, named.path) || (sameAllowed && named.path == folder)) continue;
            return (named.path == folder ? "it is " : "it holds ") + named.path.string() + " (" +
                   named.keyword + ")";
        }
        return std::string();
    };
    std::vector<Named> blocks;
    // The first block tells whether the folder would hold the blocks, the other whether a block
    // would take the folder's own name.
    for (const std::optional<Named>& block : {firstBlock(), blockAt(folder)}) {
        if (block) blocks.push_back(*block);
    }
    // The folder is itself in _saved, so equality must pass there; for _loaded it lets a sequence
    // save back to a folder the batch loads. _state_files is left out, as it would refuse that
    // too.
    for (const auto& [list, sameAllowed] : {std::pair{&_inputs, false},
                                            {&_outputs, false},
                                            {&blocks, false},
                                            {&_saved, true},
                                            {&_loaded, true}}) {
        const std::string reason = heldIn(*list, sameAllowed);
        if (!reason.empty()) return reason;
    }
    // The opposite nesting: heldIn looks below the folder, this loop looks above it.
    for (const Named& loaded : _loaded_states) {
        if (loaded.path != folder && holds(loaded.path, folder))
            return "it lies in " + loaded.path.string() + ", the state folder " + loaded.keyword + " loads";
    }
    return StateFolder::replacementRefusal(folder.string());
}

std::string BatchPaths::parentRefusal(const std::string& folder) {
    std::error_code error;
    // The system walks the name as written: "gone/../state" needs "gone".
    const size_t end = folder.find_last_not_of('/');
    const fs::path above =
        fs::path(end == std::string::npos ? folder : folder.substr(0, end + 1)).parent_path();
    // An empty parent means a plain name in the working folder, which needs no test.
    if (above.empty() || fs::is_directory(above, error)) return {};
    // The sentence already tells of a missing folder, so only other errors add the system's words.
    const std::string reason =
        error && error != std::errc::no_such_file_or_directory ? ": " + error.message() : "";
    return "the folder above it, " + above.string() + ", is no folder that exists" + reason;
}

bool BatchPaths::fail(const std::string& message) const {
    _tracer.error(message);
    return false;
}

}  // namespace ravol
