#include "kernel/foundation/base/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "kernel/foundation/base/UniqueSuffix.h"

namespace ravol {
namespace {

constexpr std::string_view PART = TEMPORARY_END;
/// Bytes a temporary's name adds to the target's: a dot, the unique suffix and the end.
constexpr size_t ADDED = 1 + UNIQUE_SUFFIX_LENGTH + PART.size();

/// True when `name` is "<base>.<unique suffix>.part", `base` already cut.
bool isTemporaryOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 1 + UNIQUE_SUFFIX_LENGTH + PART.size()) return false;
    if (!name.starts_with(base) || name[base.size()] != '.' || !name.ends_with(PART)) return false;
    return isUniqueSuffix(std::string(name.substr(base.size() + 1, UNIQUE_SUFFIX_LENGTH)));
}

/// True when another open file holds a record lock on any byte of the open file `descriptor`: a
/// process-wide lock, or one of an open file description, taken by any process, this one included.
bool hasRecordLock(int descriptor) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    return ::fcntl(descriptor, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

/// Removes one candidate of the folder `folder` when it is a regular file of this user that no live
/// write holds, by a whole-file lock (ours) or a record lock (another program's); the name is checked
/// to still be the file examined before it is unlinked.
void removeIfStale(int folder, const char* name) {
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {
    }, named{};
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && !hasRecordLock(descriptor) &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        ::unlinkat(folder, name, 0);
    }
    ::close(descriptor);
}

}  // namespace

bool isTemporaryName(const std::string& name, const std::string& target) {
    return isTemporaryOf(name, stemWithin(target, ADDED));
}

std::string temporaryPrefix(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, start) + stemWithin(target.substr(start), ADDED) + ".";
}

void removeStaleTemporaries(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string base = stemWithin(path.filename().string(), ADDED);
    if (base.empty()) return;
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    // The listing gets a descriptor of its own; `folder` stays open for the removals.
    const int listed = ::dup(folder);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr && listed >= 0) ::close(listed);
    while (listing != nullptr) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        if (isTemporaryOf(entry->d_name, base)) removeIfStale(folder, entry->d_name);
    }
    if (listing != nullptr) ::closedir(listing);
    ::close(folder);
}

bool holdTemporary(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

int holdStagingFolder(const std::string& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return -1;
    struct stat made {
    }, found{};
    const bool same = ::fstat(folder, &made) == 0 && ::lstat(path.c_str(), &found) == 0 &&
                      made.st_dev == found.st_dev && made.st_ino == found.st_ino;
    // Another save may have taken the new folder for stale before the lock.
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0 && same) return folder;
    if (same) ::rmdir(path.c_str());
    ::close(folder);
    return -1;
}

void removeStagingUnlessHeld(const std::string& path) {
    std::error_code ignored;
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored)))
            std::filesystem::remove(path, ignored);
        return;
    }
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove_all(path, ignored);
    ::close(folder);
}

}  // namespace ravol
