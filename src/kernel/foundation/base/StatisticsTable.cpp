#include "kernel/foundation/base/StatisticsTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/WholeWrite.h"

namespace ravol {

namespace {

constexpr int APPEND_FLAGS = O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC;

/// A regular file that no other name shares; `size` gets its length [B].
bool ownFile(int descriptor, uint64_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) return false;
    size = static_cast<uint64_t>(status.st_size);
    return true;
}

}  // namespace

StatisticsTable::~StatisticsTable() {
    close();
}

bool StatisticsTable::fail(const std::string& reason) {
    _failure = reason;
    return false;
}

bool StatisticsTable::rename(const std::string& path) {
    if (!isOpen() || path == _path) {
        _path = path;
        return true;
    }
    // The table goes on under the new name with every line written so far; the former name keeps them.
    std::string lines;
    const bool read = readLines(lines) || fail("Cannot read " + _path);
    const bool kept = close();
    _path = path;
    return read && begin(lines) && kept;
}

bool StatisticsTable::restart(const std::string& header) {
    close();
    return begin(header + "\n");
}

bool StatisticsTable::open(const std::string& header) {
    if (isOpen()) return true;
    const std::string refusal = nonRegularFileRefusal(_path);
    if (!refusal.empty()) return fail(refusal);
    if (append()) return _size > 0 || write(header);
    // Whatever else stands at the name is read through, and the table goes on in a file of its own, so
    // that no line ever reaches a file elsewhere.
    std::string lines;
    std::error_code error;
    if (std::filesystem::exists(_path, error)) {
        std::ifstream in(_path, std::ios::binary);
        lines.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.is_open() || in.bad()) return fail("Cannot read " + _path);
    }
    return begin(lines.empty() ? header + "\n" : lines);
}

bool StatisticsTable::append() {
    _descriptor = ::open(_path.c_str(), APPEND_FLAGS);
    if (_descriptor >= 0 && ownFile(_descriptor, _size)) return true;
    release();
    return false;
}

bool StatisticsTable::begin(const std::string& lines) {
    _replacement = std::make_unique<FileReplacement>(_path);
    if (_replacement->tempPath().empty()) {
        const std::string reason = _replacement->refusal();
        _replacement.reset();
        return fail(reason);
    }
    _descriptor = ::open(_replacement->tempPath().c_str(), APPEND_FLAGS);
    _size = lines.size();
    if (_descriptor >= 0 && writeWhole(_descriptor, lines.data(), lines.size())) return true;
    release();
    return fail("Cannot write " + _path);
}

bool StatisticsTable::inPlace() const {
    struct stat written {
    }, found{};
    return ::fstat(_descriptor, &written) == 0 && ::lstat(_path.c_str(), &found) == 0 &&
           S_ISREG(found.st_mode) && written.st_dev == found.st_dev && written.st_ino == found.st_ino;
}

bool StatisticsTable::readLines(std::string& lines) const {
    lines.resize(_size);
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t got =
            ::pread(_descriptor, lines.data() + done, lines.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool StatisticsTable::write(const std::string& line) {
    if (!isOpen() || _broken) return true;
    _pending.assign(line).push_back('\n');
    if (writeWhole(_descriptor, _pending.data(), _pending.size())) {
        _size += _pending.size();
        return true;
    }
    _broken = true;
    const std::string lost = "Cannot write " + _path + ": the lines from here on are lost and the file ";
    if (_replacement) return fail(lost + "keeps what it held before");
    // What reached the file of the line is cut off.
    const bool cut = ::ftruncate(_descriptor, static_cast<off_t>(_size)) == 0;
    return fail(lost + (cut ? "ends at its last complete line" : "ends in a part of a line"));
}

bool StatisticsTable::close() {
    if (!isOpen()) return true;
    // A link or another file put at the name since the table went in place is replaced by its lines.
    const bool kept = (_replacement != nullptr || inPlace() || putBack()) && commit();
    release();
    return kept;
}

bool StatisticsTable::putBack() {
    std::string lines;
    if (!readLines(lines)) return fail("Cannot read " + _path);
    release();
    return begin(lines);
}

bool StatisticsTable::commit() {
    if (_replacement == nullptr) return true;
    if (_broken) return fail("Cannot write " + _path);
    return _replacement->commit() || fail("Cannot replace " + _path);
}

void StatisticsTable::release() {
    if (_descriptor >= 0) ::close(_descriptor);
    _descriptor = -1;
    _replacement.reset();
    _broken = false;
}

}  // namespace ravol
