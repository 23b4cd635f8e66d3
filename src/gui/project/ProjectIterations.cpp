// Saved iterations: one folder per saved iteration, written aside and put in place when complete,
// and loaded back by replaying its journal before its state files are read.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "gui/console/MessageBoxes.h"
#include "gui/project/IterationStaging.h"
#include "gui/project/Project.h"
#include "gui/project/SavedIterations.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

const std::string SEE_MESSAGES = "\nLook at the Message Window for more details.\n";

void iterationError(const std::string& text) {
    MessageBoxes::show(text, "Error!");
}

/// True when `path` is a file of the saved iteration as a save wrote it; otherwise the reason is logged.
bool admitted(Tracer& tracer, const std::string& path) {
    const std::string refusal = SavedIterations::fileRefusal(path);
    if (!refusal.empty()) tracer.error(refusal);
    return refusal.empty();
}

}  // namespace

std::string Project::iterationName(uint32_t iteration) {
    return SavedIterations::folderName(iteration);
}

std::string Project::iterationDir(uint32_t iteration) const {
    return subDir(iterationName(iteration));
}

bool Project::listIterations(std::vector<uint32_t>& iterations) const {
    iterations.clear();
    return _opened && SavedIterations::list(_path, iterations);
}

bool Project::saveIteration() {
    if (!_opened) return true;
    const uint32_t last = _last_iteration;
    std::vector<uint32_t> saved;
    errno = 0;
    if (!listIterations(saved)) {
        tracer()->error("Cannot save iteration " + std::to_string(last) + " in " + _path + ": " +
                        systemReason(_path + "/", errno));
        return false;
    }
    if (last != 0 && (!_simulator.isReady(true) || _simulator.getDomain() == nullptr)) return false;
    if (const std::string refusal = iterationRefusal(last); !refusal.empty()) {
        tracer()->error("Cannot replace the saved iteration " + refusal);
        return false;
    }
    // A save replaces the folder of its own iteration and nothing else: the later saved iterations
    // go only when a run from an earlier one supersedes them (`removeIterationsAbove`).
    const int64_t replaced = std::count(saved.begin(), saved.end(), last);
    const int64_t steps = last == 0 ? replaced + 3 : replaced + _simulator.getDomain()->getNy() + 7;
    if (!progress(announced(steps))) return false;

    IterationStaging staging(_path, iterationName(last));
    if (staging.path().empty()) {
        tracer()->error("Cannot make a folder for iteration " + std::to_string(last) + " in " + _path + ": " +
                        systemReason(_path + "/", staging.error()));
        return false;
    }
    if (!progress(1)) return false;
    // A journal file removed or replaced from outside is written again whole.
    const bool written =
        last == 0 ? writeJournal() && progress(1)
                  : writeRememberedJournal(currentJournalPath()) && saveState(staging.path() + "/");
    if (!written || !saveJournalCopy(staging.path() + "/", last)) return false;
    errno = 0;
    if (!staging.commit()) {
        tracer()->error("Cannot put " + iterationDir(last) +
                        " in place: " + systemReason(iterationDir(last), errno));
        return false;
    }
    if (replaced > 0 && !progress(1)) return false;
    writeVersion();
    _saved = true;
    _saved_journal = _journal_text;
    _base_iteration = last;
    return true;
}

bool Project::saveState(const std::string& folder) {
    const std::string emap = folder + SavedIterations::ERODIBILITY;
    trace("   Saving the Erodibility Map " + emap);
    // The map's writer announces a total of its own, which would restart the display of the save.
    if (!withoutProgress([&] { return _simulator.saveEMap(emap, GRID_FORMAT_KVX, "+Y +X +Z"); }) ||
        !progress(1))
        return false;
    const std::string simulation = folder + SavedIterations::BLOCK;
    trace("   Saving the Simulation " + simulation);
    if (!_simulator.saveDomain(simulation) || !progress(1)) return false;
    const std::string dynamic = folder + SavedIterations::DYNAMIC;
    trace("   Saving the Dynamic Parameters " + dynamic);
    if (!_simulator.saveDynamicParameters(dynamic) || !progress(1)) return false;
    for (const std::string& name : _well_names) {
        const std::string well = folder + SavedIterations::wellFileName(name);
        trace("   Saving the Well " + name + " in " + well);
        if (!_simulator.saveWell(name, well)) return false;
    }
    if (!progress(1)) return false;
    const std::string centerline = folder + SavedIterations::CENTERLINE;
    trace("   Saving the Centerline " + centerline);
    if (!_simulator.saveCenterline(centerline))
        tracer()->warning("No centerline saved for the current iteration");
    return progress(1);
}

bool Project::saveJournalCopy(const std::string& folder, uint32_t iteration) {
    const std::string target = folder + SavedIterations::journalName(iteration);
    trace("   Saving the Journal File " + target);
    return writeRememberedJournal(target) && progress(1);
}

std::vector<uint32_t> Project::laterIterations(uint32_t iteration) const {
    std::vector<uint32_t> saved;
    if (!listIterations(saved)) return {};
    saved.erase(saved.begin(), std::upper_bound(saved.begin(), saved.end(), iteration));
    return saved;
}

std::vector<std::string> Project::savedWells() const {
    std::vector<std::string> wells = _well_names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(wellsDir(), error))
        wells.push_back(entry.path().filename().string());
    return wells;
}

std::string Project::iterationRefusal(uint32_t iteration) const {
    const std::string refusal =
        SavedIterations::replacementRefusal(iterationDir(iteration), iteration, savedWells());
    return refusal.empty() ? refusal : _path + "/" + iterationName(iteration) + ": " + refusal;
}

std::string Project::supersedingRefusal(uint32_t iteration) const {
    for (const uint32_t later : laterIterations(iteration)) {
        if (std::string refusal = iterationRefusal(later); !refusal.empty()) return refusal;
    }
    return {};
}

bool Project::removeIterationsAbove(uint32_t iteration) {
    // Their lines of the statistics tables, and those of iterations run after it and never saved.
    return removeSavedAbove(iteration) && tracer()->cutStatsTablesAfter(iteration);
}

bool Project::removeSavedAbove(uint32_t iteration) {
    // All or none: a user's file in one of them keeps every one.
    if (const std::string refusal = supersedingRefusal(iteration); !refusal.empty()) {
        tracer()->error("Cannot delete the saved iteration " + refusal);
        return false;
    }
    for (const uint32_t later : laterIterations(iteration)) {
        if (!removeDirectory(iterationDir(later))) return false;
    }
    return true;
}

bool Project::loadIteration(uint32_t iteration) {
    if (!_opened) return false;
    const std::string folder = iterationDir(iteration);
    const std::string journal = folder + SavedIterations::journalName(iteration);
    uint32_t sequences = 0;
    std::vector<BatchSection> sections;
    if (!admitted(*tracer(), journal) || !replaySequences(journal, sequences, sections)) {
        iterationError("Error: Cannot read parameters from journal file." + SEE_MESSAGES);
        return false;
    }
    const int64_t steps = iteration == 0 ? 4 : int64_t{_simulator.getParameters()->getInt(kw::DOMAIN_NY)} + 9;
    if (!progress(announced(steps)) || !progress(1)) return false;
    if (iteration == 0) {
        _last_iteration = 0;
        clearSimulator();
        if (!progress(1)) return false;
    } else if (!loadState(folder, iteration)) {
        return false;
    }
    if (!progress(1) || !restoreCurrentJournal(journal)) return false;
    _sections = std::move(sections);
    _saved = true;
    _saved_journal = _journal_text;
    _base_iteration = iteration;
    return true;
}

bool Project::loadState(const std::string& folder, uint32_t iteration) {
    // A grid out of the ranges of a launch is refused by the initialisation, which names the keyword;
    // a block too short for a grid within them is refused before that grid is built.
    const std::string block = folder + SavedIterations::BLOCK;
    std::string outOfRange;
    const bool inRange = !_simulator.getParameters()->checkRanges(outOfRange);
    if (!admitted(*tracer(), block) || (inRange && !_simulator.checkBlockFile(block))) {
        iterationError("Error: The format of the binary simulation file is not correct." + SEE_MESSAGES);
        return false;
    }
    // The ranges of a launch: a journal edited by hand may ask for a grid no launch would build.
    if (!initSimulator(iteration, true)) return false;
    if (!progress(1) || !loadDynamicParameters(folder, iteration) || !progress(1)) return false;
    const std::string map = folder + SavedIterations::ERODIBILITY;
    if (!admitted(*tracer(), map) || !_simulator.loadEMapFromFile(map, false)) {
        iterationError("Error: Problem when reading the erodibility map file." + SEE_MESSAGES);
        return false;
    }
    if (!progress(1)) return false;
    if (!_simulator.loadDomain(block)) {
        iterationError("Error: The format of the binary simulation file is not correct." + SEE_MESSAGES);
        return false;
    }
    _last_iteration = iteration;
    if (!progress(1) || !applyUpperLimit() || !progress(1) || !loadWellsAndCenterline(folder, iteration))
        return false;
    _simulator.setInitialSeed(_replayed_seed);
    return true;
}

bool Project::loadDynamicParameters(const std::string& folder, uint32_t iteration) {
    const std::string dynamic = folder + SavedIterations::DYNAMIC;
    if (!admitted(*tracer(), dynamic) || !_simulator.loadDynamicParameters(dynamic)) {
        iterationError("Error: The format of the Dynamic Parameters file is not correct." + SEE_MESSAGES);
        return false;
    }
    if (!_simulator.getLastMessage().empty())
        MessageBoxes::show("Warning while reading parameters.\n" + _simulator.getLastMessage(), "Warning!");
    if (_simulator.getIteration() != iteration) {
        MessageBoxes::show("Inconsistency between age and folder name iteration (old project detected).\n" +
                               _simulator.getLastMessage(),
                           "Warning!");
        _simulator.setIteration(iteration);
    }
    return true;
}

bool Project::loadWellsAndCenterline(const std::string& folder, uint32_t iteration) {
    for (const std::string& name : _well_names) {
        const std::string well = folder + SavedIterations::wellFileName(name);
        if (!admitted(*tracer(), well) || !_simulator.loadWell(well)) {
            iterationError(
                "Error: The format of the binary well file is not correct or binary file is absent." +
                SEE_MESSAGES);
            return false;
        }
    }
    if (!progress(1)) return false;
    const std::string centerline = folder + SavedIterations::CENTERLINE;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(centerline, error))) {
        tracer()->warning("No centerline at this time of the simulation (will be created at next launch)");
    } else if (!admitted(*tracer(), centerline) || !_simulator.restoreCenterlineFromFile(centerline)) {
        iterationError("Error: Input centerline file has a bad format or centerline is too short." +
                       SEE_MESSAGES);
        return false;
    } else if (!restoreAfterCenterline(folder, iteration)) {
        return false;
    }
    return progress(1);
}

bool Project::restoreAfterCenterline(const std::string& folder, uint32_t iteration) {
    // Laying the centerline drew random numbers: the saved generator state is read once more, so
    // that the run goes on exactly from the state that was saved.
    if (!_simulator.loadDynamicParameters(folder + SavedIterations::DYNAMIC)) {
        iterationError("Error: The format of the Dynamic Parameters file is not correct." + SEE_MESSAGES);
        return false;
    }
    _simulator.setIteration(iteration);
    return true;
}

bool Project::restoreCurrentJournal(const std::string& saved) {
    errno = 0;
    if (replaceWithCopy(saved, currentJournalPath())) {
        rememberJournal();
        return true;
    }
    // Not the saved iteration's fault: every other would fail the same way.
    _journal_unwritten = true;
    tracer()->error("Cannot write the current journal " + currentJournalPath() + " from " + saved + ": " +
                    systemReason(currentJournalPath(), errno));
    return false;
}

int32_t Project::load() {
    std::vector<uint32_t> saved;
    if (!_opened || !listIterations(saved)) return 2;
    // Until an iteration is loaded, the journal as opening found it is the project's as last saved.
    _saved_journal = journalOnDisk();
    if (saved.empty()) {
        tracer()->debug("No saved iteration found in your project.");
        return 1;
    }
    trace("   Loading the Project in " + _path);
    // The last good save: one that a crash or a copy left incomplete or unreadable does not block it.
    _stopped = false;
    _journal_unwritten = false;
    for (auto iteration = saved.rbegin(); iteration != saved.rend(); ++iteration) {
        if (SavedIterations::isComplete(_path, *iteration) && loadIteration(*iteration)) return 0;
        if (_stopped || _journal_unwritten) return 2;
        tracer()->warning("Saved iteration " + _path + "/" + iterationName(*iteration) +
                          " is incomplete or unreadable: skipped");
    }
    return 2;
}

bool Project::loadNextIteration() {
    std::vector<uint32_t> saved;
    if (!listIterations(saved)) return false;
    const std::optional<uint32_t> target = SavedIterations::next(saved, _last_iteration);
    if (!target) return false;
    trace("   Loading next sequence in " + _path);
    return loadIteration(*target);
}

bool Project::hasNextIteration() const {
    std::vector<uint32_t> saved;
    return listIterations(saved) && SavedIterations::next(saved, _last_iteration).has_value();
}

bool Project::hasPreviousIteration() const {
    std::vector<uint32_t> saved;
    return listIterations(saved) && SavedIterations::previous(saved, _last_iteration).has_value();
}

bool Project::loadPreviousIteration() {
    std::vector<uint32_t> saved;
    if (!listIterations(saved)) return false;
    const std::optional<uint32_t> target = SavedIterations::previous(saved, _last_iteration);
    if (!target) return false;
    trace("   Loading previous sequence in " + _path);
    return loadIteration(*target);
}

}  // namespace ravol
