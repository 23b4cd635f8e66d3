/*
 * Keeps a folder open by descriptor and opens files in it by name, remembering the device and
 * inode of what it found. After the reads, unchanged tells whether the path still leads to the
 * same folder and the names to the same files, so that files taken one by one can be treated as
 * one set.
 */
#include "kernel/foundation/base/HeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kernel/foundation/base/NonRegularFile.h"

namespace ravol {

HeldFolder::HeldFolder(const std::string& path) : _path(path) {
    // A folder that can be searched but not listed is held as well: its names are never listed.
    _fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (_fd < 0 || ::fstat(_fd, &status) != 0) {
        _refusal = path + " cannot be opened as a folder: " + std::strerror(errno);
        return;
    }
    _device = status.st_dev;
    _inode = status.st_ino;
}

HeldFolder::~HeldFolder() {
    if (_fd >= 0) ::close(_fd);
}

std::unique_ptr<TakenFile> HeldFolder::take(const std::string& name, std::string& refusal) {
    const std::string path = _path + "/" + name;
    // Starts as absent; an absent file is recorded too, so that its later appearance counts as a
    // change.
    Entry entry{name};
    struct stat status {};
    // Examined before it is opened: opening a pipe or a device could block or act on it.
    if (::fstatat(_fd, name.c_str(), &status, 0) != 0) {
        if (errno != ENOENT) refusal = path + " cannot be read: " + std::strerror(errno);
        _entries.push_back(entry);
        return nullptr;
    }
    refusal = nonRegularModeRefusal(path, status.st_mode);
    if (!refusal.empty()) return nullptr;
    // The name may lead elsewhere since the examination, so the open must not block on a pipe, and
    // the type is checked again on the descriptor itself.
    const int fd = ::openat(_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refusal = path + " cannot be read" + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    entry.present = true;
    // Identity and size come from the opened descriptor, not from the earlier look at the name.
    entry.device = status.st_dev;
    entry.inode = status.st_ino;
    _entries.push_back(entry);
    return std::make_unique<TakenFile>(fd, path, static_cast<uint64_t>(status.st_size));
}

bool HeldFolder::unchanged() const {
    struct stat status {};
    // The path is looked up afresh: a folder swapped in under the same name has another inode.
    if (_fd < 0 || ::stat(_path.c_str(), &status) != 0 || status.st_dev != _device || status.st_ino != _inode)
        return false;
    for (const Entry& entry : _entries) {
        // Looked up through the held descriptor, as in take, so both looks search the same folder.
        const bool present = ::fstatat(_fd, entry.name.c_str(), &status, 0) == 0;
        if (present != entry.present) return false;
        if (present && (status.st_dev != entry.device || status.st_ino != entry.inode)) return false;
    }
    return true;
}

}  // namespace ravol
