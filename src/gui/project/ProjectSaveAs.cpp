// Save As: the project moves onto a new folder that holds a copy of its former one, which stays as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "gui/project/FlatFolderCopy.h"
#include "gui/project/Project.h"
#include "gui/project/TreeRemoval.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace fs = std::filesystem;

bool Project::saveAs(const std::string& name, const std::string& folder) {
    if (name.empty() || folder.empty()) return false;
    // A project never opened has no folder to copy.
    if (!plainName(name, "project") || !_opened) return false;
    // A folder removed under the run leaves only what the run holds in memory to save.
    const bool formerGone = !folderPresent();
    std::vector<uint32_t> iterations;
    if (!formerGone && _simulator.getIteration() != 0 && !listIterations(iterations)) {
        tracer()->error("Cannot list the saved iterations of " + _path + ": " +
                        systemReason(_path + "/", errno));
        return false;
    }
    if (formerGone) tracer()->warning("The project folder " + _path + " is gone: the run in memory is saved");
    const std::string formerName = _name;
    const std::string former = _path;
    const bool formerTemporary = _temporary;
    _name = name;
    _path = directoryFor(folder, name);
    _temporary = false;
    trace("   Save the project as " + _path);
    bool made = false;
    if (moveInto(former, iterations, formerGone, made)) {
        // Otherwise later runs would write their tables into the former folder, perhaps the temporary
        // one that the next start removes. A failure leaves the Tracer on the former tables.
        handStatsFiles();
        return true;
    }
    if (made) removeMadeFolder();
    _name = formerName;
    _path = former;
    _temporary = formerTemporary;
    // A folder that is gone cannot be opened again: the journal is only named there, as before.
    if (formerGone)
        _journal_writer.setFileName(currentJournalPath());
    else
        open();
    return false;
}

bool Project::moveInto(const std::string& former, const std::vector<uint32_t>& iterations, bool formerGone,
                       bool& made) {
    const int64_t steps = std::size(SUB_FOLDERS) + iterations.size();
    if (!progress(announced(steps))) return false;
    if (!createFolder(made)) {
        // The reason of the call that failed, which nothing called since has changed.
        const int reason = errno;
        if (!made)
            tracer()->error("Could not create the project folder " + _path + ": " + std::strerror(reason));
        return false;
    }
    // The save writes the journal the project holds, which a vanished folder could not take.
    const bool copied = formerGone || copyFrom(former, iterations);
    return copied && copyStatsTables(former) && saveIteration();
}

bool Project::copyStatsTables(const std::string& former) const {
    for (const char* name : STATS_TABLES) {
        const std::string table = former + "/" + name;
        std::error_code error;
        if (fs::symlink_status(table, error).type() != fs::file_type::regular) continue;
        if (!copyWholeFile(table, _path + "/" + name)) {
            tracer()->error("Could not copy " + table);
            return false;
        }
    }
    return true;
}

bool Project::copyFrom(const std::string& former, const std::vector<uint32_t>& iterations) {
    std::vector<std::string> folders(std::begin(SUB_FOLDERS), std::end(SUB_FOLDERS));
    for (const uint32_t iteration : iterations) folders.push_back(iterationName(iteration));
    // The save that follows writes the current iteration's folder afresh: a copy of the former one, with
    // whatever a user put there, would refuse it.
    const std::string saved = iterationName(_last_iteration);
    for (const std::string& folder : folders) {
        const bool copied = folder == saved || copyDirectory(former + "/" + folder + "/", subDir(folder));
        if (!copied || !progress(1)) return false;
    }
    return true;
}

bool Project::copyDirectory(const std::string& source, const std::string& destination) const {
    trace("   Copy a Directory from " + source + " into " + destination);
    const FlatFolderCopy copy([this](const std::string& text, bool error) {
        if (error)
            tracer()->error(text);
        else
            tracer()->warning(text);
    });
    return copy.copy(source, destination);
}

void Project::removeMadeFolder() const {
    trace("   Delete the Directory " + _path);
    const fs::path made(_path);
    const int parent = ::open(made.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        tracer()->error("Could not remove directory " + _path);
        return;
    }
    TreeRemoval([this](const std::string& text) {
        tracer()->error(text);
    }).remove(parent, made.filename().string(), _path);
    ::close(parent);
}

}  // namespace ravol
