#include "kernel/foundation/base/StatisticsTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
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

/// The bytes read back from the end of a table to find where its last line starts [B].
constexpr uint64_t TAIL_BLOCK = 4096;

/// Whether the line's first field is an iteration above `iteration`.
bool beyond(std::string_view line, uint32_t iteration) {
    uint32_t first = 0;
    return NumberText::parseUIntExact(line.substr(0, line.find(';')), first) && first > iteration;
}

/// The length of the header line of `lines`, its line end included [B].
size_t headerLength(const std::string& lines) {
    const size_t end = lines.find('\n');
    return end == std::string::npos ? lines.size() : end + 1;
}

/// The length of `lines` before its first line after the header that is beyond `iteration` [B].
size_t linesUpTo(const std::string& lines, uint32_t iteration) {
    const std::string_view text(lines);
    for (size_t end = text.find('\n'); end != std::string_view::npos && end + 1 < text.size();) {
        const size_t start = end + 1;
        end = text.find('\n', start);
        if (beyond(text.substr(start, end - start), iteration)) return start;
    }
    return lines.size();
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
    return readAt(0, lines);
}

bool StatisticsTable::readAt(uint64_t offset, std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(_descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool StatisticsTable::readLastLine(std::string& line) const {
    // Back from the last line end, a block at a time, to the line end before it.
    const uint64_t end = _size == 0 ? 0 : _size - 1;
    uint64_t start = end;
    line.clear();
    while (start > 0) {
        std::string block(std::min(start, TAIL_BLOCK), '\0');
        start -= block.size();
        if (!readAt(start, block)) return false;
        line.insert(0, block);
        const size_t lineEnd = line.rfind('\n');
        if (lineEnd != std::string::npos) {
            line.erase(0, lineEnd + 1);
            return true;
        }
    }
    return true;
}

bool StatisticsTable::cutAfter(uint32_t iteration) {
    if (!isOpen() || _broken) return true;
    std::string last;
    if (!readLastLine(last)) return fail("Cannot read " + _path);
    return !beyond(last, iteration) ||
           keepLines([iteration](const std::string& lines) { return linesUpTo(lines, iteration); });
}

bool StatisticsTable::cutToHeader() {
    return !isOpen() || _broken || keepLines(headerLength);
}

bool StatisticsTable::keepLines(const std::function<size_t(const std::string&)>& length) {
    std::string lines;
    if (!readLines(lines)) return fail("Cannot read " + _path);
    const size_t kept = length(lines);
    if (kept == lines.size()) return true;
    lines.resize(kept);
    release();
    return begin(lines);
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
