/*
 * Replaces a whole folder in one step. The constructor resolves the target, clears leftovers of
 * earlier saves and makes a locked staging folder beside it; commit swaps the two and removes the
 * old content. Without a successful commit the destructor removes the staging folder, and the
 * target stays as it was.
 */
#include "kernel/foundation/base/FolderReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "kernel/foundation/base/StaleTemporaries.h"
#include "kernel/foundation/base/UniqueSuffix.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view STAGING_END = ".saving";
/// Bytes a staging name adds to the target's: two dots, the unique suffix and the end.
constexpr size_t ADDED = 2 + UNIQUE_SUFFIX_LENGTH + STAGING_END.size();

}  // namespace

FolderReplacement::FolderReplacement(const std::string& target) {
    std::error_code error;
    // Links are resolved first, so the staging folder lies beside the real folder and the swap
    // exchanges that folder, not a link to it.
    const fs::path resolved = fs::canonical(target, error);
    // The root folder has no relative path and no parent to stage in, so it is refused here.
    if (error || !fs::is_directory(resolved, error) || !resolved.has_relative_path()) {
        _refusal = target + " is not a folder that can be replaced" + (error ? ": " + error.message() : "");
        return;
    }
    _target = resolved.string();
    _parent = resolved.parent_path().string();
    // Hidden beside the target, named after it, so that the next save knows its own leftovers.
    _namePrefix = "." + stemWithin(resolved.filename().string(), ADDED) + ".";
    // Leftovers go before the new staging folder exists, so the scan cannot meet our own.
    removeStaleSiblings();
    createStaging();
}

FolderReplacement::~FolderReplacement() {
    if (!_committed && !_stagingPath.empty()) {
        std::error_code ignored;
        fs::remove_all(_stagingPath, ignored);
    }
    // The lock is released only after the removal, so the folder stays held while it is being
    // emptied.
    if (_lock >= 0) ::close(_lock);
}

// For a target named data, a match is .data. followed by a unique suffix and .saving. The exact
// length and the suffix check keep other hidden entries from being removed.
bool FolderReplacement::isStagingName(const std::string& name) const {
    const std::string_view end = STAGING_END;
    return name.size() == _namePrefix.size() + UNIQUE_SUFFIX_LENGTH + end.size() &&
           name.starts_with(_namePrefix) && name.ends_with(end) &&
           isUniqueSuffix(name.substr(_namePrefix.size(), UNIQUE_SUFFIX_LENGTH));
}

void FolderReplacement::removeStaleSiblings() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_parent, error)) {
        if (isStagingName(entry.path().filename().string())) removeStagingUnlessHeld(entry.path().string());
    }
}

void FolderReplacement::createStaging() {
    for (int attempt = 0; attempt < UNIQUE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = _parent + "/" + _namePrefix + uniqueSuffix() + std::string(STAGING_END);
        if (::mkdir(candidate.c_str(), 0777) == 0) {
            // A folder that could not be held is given up, and the next attempt takes a new name.
            if (hold(candidate)) return;
            continue;
        }
        // Only a name already taken is worth another try; other errors would come back with each
        // name.
        if (errno != EEXIST) break;
    }
    _refusal = "Cannot create a folder beside " + _target + ": " + std::strerror(errno);
}

bool FolderReplacement::hold(const std::string& path) {
    _lock = holdStagingFolder(path);
    if (_lock < 0) return false;
    _stagingPath = path;
    return true;
}

bool FolderReplacement::exchange() const {
    // One rename that swaps both folders: there is no moment when the target holds neither save.
    return ::renameat2(AT_FDCWD, _stagingPath.c_str(), AT_FDCWD, _target.c_str(), RENAME_EXCHANGE) == 0;
}

bool FolderReplacement::commit() {
    if (_stagingPath.empty()) return false;
    struct stat old {};
    // The permission bits are copied before the swap, so the new folder has them from the moment
    // it becomes the target.
    if (::stat(_target.c_str(), &old) == 0) ::chmod(_stagingPath.c_str(), old.st_mode & 07777);
    if (!exchange()) return false;
    std::error_code ignored;
    // After the exchange the staging path names the old folder. The save already stands, so a
    // failed removal does not turn it into a failure.
    fs::remove_all(_stagingPath, ignored);
    _committed = true;
    return true;
}

}  // namespace ravol
