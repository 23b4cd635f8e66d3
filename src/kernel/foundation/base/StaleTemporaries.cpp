#include "kernel/foundation/base/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "kernel/foundation/base/UniqueSuffix.h"

namespace ravol {
namespace {

constexpr std::string_view PART = ".part";

/// True when `name` is "<base>.<unique suffix>.part".
bool isTemporaryOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 1 + UNIQUE_SUFFIX_LENGTH + PART.size()) return false;
    if (!name.starts_with(base) || name[base.size()] != '.' || !name.ends_with(PART)) return false;
    return isUniqueSuffix(std::string(name.substr(base.size() + 1, UNIQUE_SUFFIX_LENGTH)));
}

/// Removes one candidate of the folder `folder` when it is a regular file of this user that no live
/// write holds; the name is checked to still be the file examined before it is unlinked.
bool removeIfStale(int folder, const char* name) {
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat opened {
    }, named{};
    bool removed = false;
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        removed = ::unlinkat(folder, name, 0) == 0;
    }
    ::close(descriptor);
    return removed;
}

}  // namespace

int removeStaleTemporaries(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string base = path.filename().string();
    if (base.empty()) return 0;
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    // The listing gets a descriptor of its own; `folder` stays open for the removals.
    const int listed = ::dup(folder);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr && listed >= 0) ::close(listed);
    int removed = 0;
    while (listing != nullptr) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        if (isTemporaryOf(entry->d_name, base) && removeIfStale(folder, entry->d_name)) ++removed;
    }
    if (listing != nullptr) ::closedir(listing);
    ::close(folder);
    return removed;
}

bool holdTemporary(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace ravol
