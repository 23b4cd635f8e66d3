/*
 * Copies the regular files of one folder into another without entering its subfolders. Both
 * folders are opened once, and the files are then reached by name relative to those descriptors,
 * so a path renamed midway does not redirect the copy. Control runs from the folder checks to the
 * listing, then to each file and its stream of bytes. The first failure is logged and ends the
 * copy, leaving the files already copied in place.
 */
#include "gui/project/FlatFolderCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "kernel/foundation/base/WholeWrite.h"

namespace ravol {

namespace {

constexpr int64_t BUFFER_SIZE = 1 << 20;
constexpr mode_t FOLDER_MODE = 0700;

/// An open file or folder, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would own the same descriptor, and the second destructor would close a number that
    // may by then belong to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return _fd; }
    /// Closes now: a write the system deferred may fail only here.
    bool close() {
        const int fd = _fd;
        // Cleared before closing, so that the destructor does not close the same number again,
        // even when this close fails.
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// With a trailing slash the system would follow a link at that name despite O_NOFOLLOW. A lone "/"
// is kept, as the root has no other name.
std::string withoutSeparator(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.ends_with('/')) trimmed.pop_back();
    return trimmed;
}

std::string withSeparator(const std::string& path) {
    return path.ends_with('/') ? path : path + "/";
}

/// The folder itself, never a link standing at its name.
int openFolder(const std::string& path) {
    return ::open(withoutSeparator(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// An inode number is unique only within its device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameFile(int a, int b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && sameFile(first, second);
}

ssize_t readSome(int fd, char* data, int64_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, data, static_cast<size_t>(size));
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

bool FlatFolderCopy::copy(const std::string& source, const std::string& destination) const {
    // An existing name is accepted here, whatever it is; opening it as a folder next decides
    // whether it can be used.
    if (::mkdir(withoutSeparator(destination).c_str(), FOLDER_MODE) != 0 && errno != EEXIST) {
        _log("Could not create the folder " + destination, true);
        return false;
    }
    const Descriptor to(openFolder(destination));
    if (to.fd() < 0) {
        _log("Could not copy into " + destination + ": not a folder", true);
        return false;
    }
    const Descriptor from(openFolder(source));
    if (from.fd() < 0) {
        _log("Could not copy " + source + ": not a folder", true);
        return false;
    }
    // Comparing the open folders rather than the paths also catches one folder reached by two
    // spellings, such as "a" and "./a".
    if (sameFile(from.fd(), to.fd())) {
        _log("Could not copy " + source + " into itself", true);
        return false;
    }
    return copyEntries(from.fd(), to.fd(), withSeparator(source), withSeparator(destination));
}

bool FlatFolderCopy::copyEntries(int from, int to, const std::string& source,
                                 const std::string& destination) const {
    // The listing takes over the descriptor it is given and closes it at the end, so it gets a
    // duplicate and the caller's stays usable.
    const int listed = ::dup(from);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(listed < 0 ? nullptr : ::fdopendir(listed), ::closedir);
    if (!listing) {
        // When the listing could not be opened, the duplicate still belongs to this method.
        if (listed >= 0) ::close(listed);
        _log("Could not list " + source, true);
        return false;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat found {};
        // Links are not followed, so a link is seen as such and is logged and skipped below, even
        // if it points to a regular file.
        if (::fstatat(from, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
            _log("Could not read " + source + name, true);
            return false;
        }
        if (S_ISDIR(found.st_mode)) continue;
        if (!S_ISREG(found.st_mode)) {
            _log("Not copied: " + source + name + " is not a regular file", false);
            continue;
        }
        if (!copyFile(from, to, name, source, destination)) return false;
    }
    return true;
}

bool FlatFolderCopy::copyFile(int from, int to, const std::string& name, const std::string& source,
                              const std::string& destination) const {
    // Not blocking: a pipe put in the file's place between listing and opening is refused, not waited on.
    const Descriptor in(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat original {};
    // The type is checked again on the open descriptor, since the name may stand for something
    // else than when it was listed.
    if (in.fd() < 0 || ::fstat(in.fd(), &original) != 0 || !S_ISREG(original.st_mode)) {
        _log("Could not read " + source + name, true);
        return false;
    }
    // An empty file counts as a failure and ends the whole copy, before anything is created at the
    // destination.
    if (original.st_size < 1) {
        _log("Could not copy " + source + name + ": the file is empty", true);
        return false;
    }
    Descriptor out(
        ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat target {};
    // Truncated only once known to be another regular file: the source itself, through a hard link,
    // would be emptied before it is read.
    const bool copied = out.fd() >= 0 && ::fstat(out.fd(), &target) == 0 && S_ISREG(target.st_mode) &&
                        !sameFile(original, target) && ::ftruncate(out.fd(), 0) == 0 &&
                        stream(in.fd(), out.fd(), original.st_size);
    // The close is tried even after a failed copy, and its result counts: data may be reported
    // lost only at this point.
    const bool closed = out.fd() >= 0 && out.close();
    if (!copied || !closed) {
        _log("Could not copy " + source + name + " into " + destination, true);
        return false;
    }
    return true;
}

bool FlatFolderCopy::stream(int in, int out, int64_t size) {
    // A small file gets a buffer of its own size, a larger one at most 1 MiB.
    std::vector<char> buffer(static_cast<size_t>(std::min(size, BUFFER_SIZE)));
    for (int64_t left = size; left > 0;) {
        // A file of 2500000 bytes takes at least three reads, of at most 1048576, 1048576 and
        // 402848 bytes; shorter reads only add rounds.
        const ssize_t got = readSome(in, buffer.data(), std::min<int64_t>(left, BUFFER_SIZE));
        // An end of file while bytes are still due means that the source shrank, which is a
        // failure. Bytes added after the size was taken are not copied.
        if (got <= 0 || !writeWhole(out, buffer.data(), static_cast<size_t>(got))) return false;
        left -= got;
    }
    return true;
}

}  // namespace ravol
