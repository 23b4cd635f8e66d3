#include "kernel/foundation/base/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/StaleTemporaries.h"
#include "kernel/foundation/base/UniqueSuffix.h"

namespace ravol {

FileReplacement::FileReplacement(const std::string& target)
    : _target(target), _refusal(nonRegularFileRefusal(target)) {
    if (_refusal.empty()) create();
}

FileReplacement::~FileReplacement() {
    if (_descriptor >= 0) ::close(_descriptor);
    if (_committed || _tempPath.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(_tempPath, ignored);
}

void FileReplacement::create() {
    // What a killed write of this target left behind goes before a new temporary is made.
    removeStaleTemporaries(_target);
    const std::string prefix = temporaryPrefix(_target);
    const std::string name = std::filesystem::path(_target).filename().string();
    // A name the system refuses is refused here, though its cut temporary could be made.
    int reason = stemWithin(name, 0) == name ? EEXIST : ENAMETOOLONG;
    for (int attempt = 0; reason == EEXIST && attempt < UNIQUE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = prefix + uniqueSuffix() + TEMPORARY_END;
        _descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (_descriptor < 0) {
            reason = errno;
            if (reason != EEXIST) break;
            continue;
        }
        _tempPath = candidate;
        // Where the file system has no locks the file is not held, and no write removes it either.
        holdTemporary(_descriptor);
        // Another write may have taken the new file for stale before the hold: then try another name.
        if (stillOurs()) return;
        ::close(_descriptor);
        _descriptor = -1;
        _tempPath.clear();
    }
    _refusal = "Cannot create a file beside " + _target + ": " + std::strerror(reason);
}

bool FileReplacement::stillOurs() const {
    struct stat made {
    }, found{};
    return _descriptor >= 0 && ::fstat(_descriptor, &made) == 0 && ::lstat(_tempPath.c_str(), &found) == 0 &&
           S_ISREG(found.st_mode) && made.st_dev == found.st_dev && made.st_ino == found.st_ino;
}

bool FileReplacement::commit() {
    if (!stillOurs()) {
        _commitFailure = "the file written beside " + _target + " is no longer the one made there";
        return false;
    }
    std::error_code error;
    std::filesystem::rename(_tempPath, _target, error);
    _committed = !error;
    if (error)
        _commitFailure =
            "Cannot put the file written beside " + _target + " in its place: " + error.message();
    return _committed;
}

}  // namespace ravol
