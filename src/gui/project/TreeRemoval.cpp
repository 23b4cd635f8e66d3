/*
 * Deletes a folder with all it holds, going down through open folder descriptors rather than full
 * paths. Each folder is emptied before it is removed itself: its names are listed, files are
 * unlinked, and sub-folders go back through the same removal. The path strings serve only the log
 * messages.
 */
#include "gui/project/TreeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ravol {

namespace {

/// The names of a folder's entries, without "." and "..", read before any of them is removed.
bool listEntries(int folder, std::vector<std::string>& names) {
    // closedir also closes the descriptor it was given, so the listing works on a duplicate and
    // the caller's stays open for the removals.
    const int copy = ::dup(folder);
    if (copy < 0) return false;
    DIR* listing = ::fdopendir(copy);
    if (listing == nullptr) {
        ::close(copy);
        return false;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    return true;
}

}  // namespace

bool TreeRemoval::remove(int parent, const std::string& name, const std::string& path) const {
    // A symbolic link is not opened. When opening fails, the unlinkat below is still tried and its
    // failure logged.
    const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        const std::string shown = path.ends_with('/') ? path : path + "/";
        const bool listed = removeEntries(folder, shown);
        ::close(folder);
        if (!listed) return false;
    }
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0) return true;
    _log("Could not remove directory " + path);
    return false;
}

bool TreeRemoval::removeEntries(int folder, const std::string& path) const {
    std::vector<std::string> names;
    if (!listEntries(folder, names)) {
        _log("Could not allocate new memory on the heap!");
        return false;
    }
    for (const std::string& name : names) removeEntry(folder, name, path);
    return true;
}

void TreeRemoval::removeEntry(int folder, const std::string& name, const std::string& path) const {
    // The entry itself is examined, so a link to a folder counts as a file and its target stays
    // untouched.
    struct stat found {};
    const bool isFolder =
        ::fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(found.st_mode);
    if (isFolder) {
        // A sub-folder left behind shows in its own message and keeps its parent.
        remove(folder, name, path + name);
        return;
    }
    if (::unlinkat(folder, name.c_str(), 0) != 0) _log("Could not remove file " + path + name);
}

}  // namespace ravol
