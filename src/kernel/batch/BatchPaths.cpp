#include "kernel/batch/BatchPaths.h"

#include <system_error>
#include <utility>

#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchSettings.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

/// True when `inner` is `outer` or lies under it.
bool holds(const fs::path& outer, const fs::path& inner) {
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

}  // namespace

BatchPaths::BatchPaths(const BatchSettings& settings, Tracer& tracer)
    : _settings(settings), _tracer(tracer), _working(resolved(".")) {
    addInputs();
    addOutputs();
    addStateFolders();
}

fs::path BatchPaths::resolved(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    fs::path reached = fs::weakly_canonical(absolute, error);
    if (error) reached = absolute.lexically_normal();
    if (!reached.has_filename() && reached.has_relative_path()) reached = reached.parent_path();
    return reached;
}

fs::path BatchPaths::written(const std::string& path) {
    const fs::path named(path);
    if (!named.has_filename() || named.filename() == "." || named.filename() == "..") return resolved(path);
    // A writer replaces a link planted at the output's name rather than follow it.
    return resolved(named.has_parent_path() ? named.parent_path().string() : ".") / named.filename();
}

void BatchPaths::add(std::vector<Named>& list, const std::string& keyword, const std::string& name) const {
    if (!name.empty()) list.push_back({keyword, resolved(BatchInput(_tracer).localPath(name))});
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
    if (s._block && s._block->period > 0) addWritten(_output_bases, "KVX_IT", s._block->file);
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

void BatchPaths::addStateFolders() {
    for (const BatchSequence& sequence : _settings._sequences) {
        if (sequence._snap_save_on)
            add(_saved, "SNAP_SAVE_DIR of " + sequenceName(sequence), sequence._snap_save_dir);
        if (sequence._snap_load_on)
            add(_loaded, "SNAP_LOAD_DIR of " + sequenceName(sequence), sequence._snap_load_dir);
    }
}

bool BatchPaths::check() const {
    if (!checkOutputs()) return false;
    auto folder = _saved.begin();
    for (const BatchSequence& sequence : _settings._sequences) {
        if (!sequence._snap_save_on) continue;
        if (!checkStateFolder(sequence, folder->path)) return false;
        ++folder;
    }
    return true;
}

bool BatchPaths::checkOutputs() const {
    const std::string batch = "Output refused in batch file " + _settings._batch_file + ": ";
    for (auto output = _outputs.begin(); output != _outputs.end(); ++output) {
        for (const Named& input : _inputs) {
            if (output->path != input.path) continue;
            return fail(batch + output->keyword + " names " + output->path.string() + ", which it reads as " +
                        input.keyword + ": a batch never writes over a file it reads");
        }
        for (auto other = _outputs.begin(); other != output; ++other) {
            if (output->path != other->path) continue;
            return fail(batch + other->keyword + " and " + output->keyword + " both name " +
                        output->path.string() + ": every file a batch writes needs a path of its own");
        }
    }
    return true;
}

bool BatchPaths::checkStateFolder(const BatchSequence& sequence, const fs::path& folder) const {
    std::string reason = stateFolderRefusal(folder);
    if (reason.empty()) reason = parentRefusal(BatchInput(_tracer).localPath(sequence._snap_save_dir));
    if (reason.empty()) return true;
    return fail(sequence._lines.refusal("SNAP_SAVE_DIR",
                                        "the state folder " + folder.string() +
                                            " would be replaced whole, and " + reason +
                                            ": a state folder must be absent, empty or hold a saved "
                                            "state only"));
}

std::string BatchPaths::stateFolderRefusal(const fs::path& folder) const {
    if (holds(folder, _working)) {
        return folder == _working ? "it is the working folder"
                                  : "it holds the working folder " + _working.string();
    }
    const auto heldIn = [&folder](const std::vector<Named>& list, bool sameAllowed) {
        for (const Named& named : list) {
            if (!holds(folder, named.path) || (sameAllowed && named.path == folder)) continue;
            return (named.path == folder ? "it is " : "it holds ") + named.path.string() + " (" +
                   named.keyword + ")";
        }
        return std::string();
    };
    for (const auto& [list, sameAllowed] : {std::pair{&_inputs, false},
                                            {&_outputs, false},
                                            {&_output_bases, false},
                                            {&_saved, true},
                                            {&_loaded, true}}) {
        const std::string reason = heldIn(*list, sameAllowed);
        if (!reason.empty()) return reason;
    }
    return StateFolder::replacementRefusal(folder.string());
}

std::string BatchPaths::parentRefusal(const std::string& folder) {
    std::error_code error;
    // The system walks the name as written: "gone/../state" needs "gone".
    const size_t end = folder.find_last_not_of('/');
    const fs::path above =
        fs::path(end == std::string::npos ? folder : folder.substr(0, end + 1)).parent_path();
    if (above.empty() || fs::is_directory(above, error)) return {};
    return "the folder above it, " + above.string() + ", is no folder that exists";
}

bool BatchPaths::fail(const std::string& message) const {
    _tracer.error(message);
    return false;
}

}  // namespace ravol
