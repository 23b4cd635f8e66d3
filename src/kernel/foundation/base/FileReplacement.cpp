#include "kernel/foundation/base/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/NonRegularFile.h"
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
    for (int attempt = 0; attempt < UNIQUE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = _target + "." + uniqueSuffix() + ".part";
        _descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (_descriptor >= 0) {
            _tempPath = candidate;
            return;
        }
        if (errno != EEXIST) return;
    }
}

bool FileReplacement::stillOurs() const {
    struct stat made {
    }, found{};
    return _descriptor >= 0 && ::fstat(_descriptor, &made) == 0 && ::lstat(_tempPath.c_str(), &found) == 0 &&
           S_ISREG(found.st_mode) && made.st_dev == found.st_dev && made.st_ino == found.st_ino;
}

bool FileReplacement::commit() {
    if (!stillOurs()) return false;
    std::error_code error;
    std::filesystem::rename(_tempPath, _target, error);
    _committed = !error;
    return _committed;
}

}  // namespace ravol
