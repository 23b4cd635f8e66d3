/*
 * Prepares a save in a hidden folder beside its target and moves it into place by a rename, so the
 * target's name never stands for a half-written save. The constructor clears abandoned folders,
 * then makes and locks a new one; commit() renames it, and the destructor removes it if there was
 * no commit. When the constructor fails, _path stays empty and _error holds an errno value.
 */
#include "gui/project/IterationStaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/StaleTemporaries.h"
#include "kernel/foundation/base/UniqueSuffix.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

const std::string STAGING_END = ".saving";

}  // namespace

IterationStaging::IterationStaging(const std::string& projectFolder, const std::string& name)
    : _projectFolder(projectFolder), _target(projectFolder + "/" + name) {
    removeLeftovers();
    for (int attempt = 0; attempt < UNIQUE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = projectFolder + "/." + name + "." + uniqueSuffix() + STAGING_END;
        if (::mkdir(candidate.c_str(), 0700) == 0) {
            _lock = holdStagingFolder(candidate);
            // Without its lock the folder is not used, and the next attempt takes a new name.
            if (_lock < 0) continue;
            _path = candidate;
            return;
        }
        if (errno != EEXIST) {
            _error = errno;
            return;
        }
    }
    _error = EEXIST;
}

IterationStaging::~IterationStaging() {
    if (!_committed && !_path.empty()) {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    // The lock is let go only after the removal above has ended.
    if (_lock >= 0) ::close(_lock);
}

bool IterationStaging::isStagingName(const std::string& name) {
    // The 3 stands for the leading dot, at least one character of the name and the dot before the
    // suffix. It also keeps suffixStart - 1 inside the string.
    if (name.size() < STAGING_END.size() + UNIQUE_SUFFIX_LENGTH + 3 || !name.starts_with('.') ||
        !name.ends_with(STAGING_END))
        return false;
    const size_t suffixStart = name.size() - STAGING_END.size() - UNIQUE_SUFFIX_LENGTH;
    return name[suffixStart - 1] == '.' && isUniqueSuffix(name.substr(suffixStart, UNIQUE_SUFFIX_LENGTH));
}

void IterationStaging::removeLeftovers() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_projectFolder, error)) {
        if (isStagingName(entry.path().filename().string())) removeStagingUnlessHeld(entry.path().string());
    }
}

bool IterationStaging::commit() {
    if (_path.empty()) return false;
    if (::renameat2(AT_FDCWD, _path.c_str(), AT_FDCWD, _target.c_str(), RENAME_NOREPLACE) == 0) {
        _committed = true;
        return true;
    }
    // Only a target that already exists leads on to the exchange, which swaps both names in one
    // step and leaves no moment without a save under the target's name.
    if (errno != EEXIST) return false;
    if (::renameat2(AT_FDCWD, _path.c_str(), AT_FDCWD, _target.c_str(), RENAME_EXCHANGE) != 0) return false;
    // The staging name now holds the old save.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
    _committed = true;
    return true;
}

}  // namespace ravol
