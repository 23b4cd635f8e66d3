/*
 * Sends a whole buffer through POSIX write, resuming after short writes and signal interruptions;
 * an empty buffer succeeds without a call.
 */
#include "kernel/foundation/base/WholeWrite.h"

#include <unistd.h>

#include <cerrno>

namespace ravol {

bool writeWhole(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(descriptor, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace ravol
