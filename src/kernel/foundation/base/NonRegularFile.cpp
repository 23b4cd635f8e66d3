#include "kernel/foundation/base/NonRegularFile.h"

#include <sys/stat.h>

namespace ravol {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "folder";
    if (S_ISFIFO(mode)) return "named pipe";
    if (S_ISSOCK(mode)) return "socket";
    if (S_ISCHR(mode)) return "character device";
    if (S_ISBLK(mode)) return "block device";
    return "non-regular file";
}

}  // namespace

std::string nonRegularFileRefusal(const std::string& path) {
    struct stat status {};
    // What cannot be examined (absent, or a folder on the way that cannot be searched) fails at its open.
    if (::stat(path.c_str(), &status) != 0) return {};
    return nonRegularModeRefusal(path, status.st_mode);
}

std::string nonRegularModeRefusal(const std::string& path, unsigned mode) {
    if (S_ISREG(mode)) return {};
    return path + " is a " + kindOf(mode) + ", not a regular file";
}

}  // namespace ravol
