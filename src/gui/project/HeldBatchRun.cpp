/*
 * Saves the run of the ended batch sequences to a private temporary folder before a sequence that
 * loads a state, and loads it back if that sequence is refused. holdBefore() notes in _heldFor
 * which sequence the save was made for, and giveBack() acts for that number only. The folder is
 * made at the first save, reused by later ones and removed by the destructor.
 */
#include "gui/project/HeldBatchRun.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gui/project/LogSettings.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

const std::string HeldBatchRun::LOST =
    "Error: The batch file stopped: a sequence that loads a state was refused at its start, and the run "
    "of the sequences that ended before it cannot be loaded back (see Message Window).\nThe project "
    "does not hold the batch's run.";

HeldBatchRun::~HeldBatchRun() {
    removeFolder();
}

// The count of ended sequences is also the index of the next one: with ended at 2, sequences[2]
// decides whether a save is needed. True means the batch may go on, with or without a save; false
// means it must stop.
bool HeldBatchRun::holdBefore(const BatchRunner& runner, size_t ended) {
    const std::vector<BatchSequence>& sequences = runner._settings._sequences;
    // Only between two sequences, once for the one that loads.
    if (ended == 0 || runner.begunSequences() != ended || ended >= sequences.size() ||
        !sequences[ended]._snap_load_on || _heldFor == ended)
        return true;
    if (!makeFolder() || !_simulator.save(statePath())) {
        _simulator.getTracer()->error("Cannot hold the run of the ended sequences before the sequence #" +
                                      std::to_string(ended) + ", which loads a state: the batch stops");
        return false;
    }
    // Set only after a successful save, so giveBack() loads nothing for a sequence whose save
    // failed.
    _heldFor = ended;
    return true;
}

bool HeldBatchRun::giveBack(size_t refused) {
    if (refused != _heldFor) return true;
    // A state loaded restarts the statistics tables in force: the held run comes back with none touched.
    Tracer& log = *_simulator.getTracer();
    const LogSettings batch = settingsOf(log);
    applySettings(log, withoutTables(batch));
    const bool loaded = _simulator.load(statePath());
    // Put back whether or not the load succeeded, and before the error is logged, so that message
    // goes out under the batch's own settings.
    applySettings(log, batch);
    if (!loaded) log.error("Cannot load back the run of the ended sequences from " + statePath());
    return loaded;
}

bool HeldBatchRun::makeFolder() {
    if (!_folder.empty()) return true;
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    // mkdtemp makes a new name, mode 0700: no other user reads, plants or takes over the held run.
    std::string pattern = (system / "ravol-held-run-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()) == nullptr) error.assign(errno, std::generic_category());
    if (!error) {
        // Set before the inner folder is made, because removeFolder() finds what to remove by it.
        _folder = pattern;
        if (::mkdir(statePath().c_str(), 0700) == 0) return true;
        // Taken before removeFolder(), whose own calls may change errno.
        error.assign(errno, std::generic_category());
        removeFolder();
    }
    _simulator.getTracer()->error("Cannot make a private folder under the temporary folder " +
                                  system.string() + ": " + error.message());
    return false;
}

void HeldBatchRun::removeFolder() {
    if (_folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
    _folder.clear();
}

}  // namespace ravol
