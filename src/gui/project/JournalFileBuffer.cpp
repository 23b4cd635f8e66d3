/*
 * Serves a file to a stream with its line ends turned into "\n", and knows the number of the line
 * being read. underflow() and peekLine() both refill _chunk through takeChunk(), while _taken
 * counts raw file bytes against the size found at opening. Text that leaves the chunk must first
 * have its newlines added to _linesBefore, or line() falls behind.
 */
#include "gui/project/JournalFileBuffer.h"

#include <algorithm>
#include <cstring>

namespace ravol {

JournalFileBuffer::JournalFileBuffer() {
    setg(_chunk.data(), _chunk.data(), _chunk.data());
}

bool JournalFileBuffer::open(const std::string& path) {
    close();
    if (_file.open(path, std::ios::in | std::ios::binary) == nullptr) return false;
    // The size comes from seeking to the end and back, so a file that cannot seek is refused.
    const std::streampos end = _file.pubseekoff(0, std::ios::end, std::ios::in);
    if (end < 0 || _file.pubseekpos(0, std::ios::in) != std::streampos(0)) {
        close();
        return false;
    }
    _size = static_cast<uint64_t>(std::streamoff(end));
    return true;
}

void JournalFileBuffer::close() {
    _file.close();
    setg(_chunk.data(), _chunk.data(), _chunk.data());
    _size = 0;
    _taken = 0;
    _linesBefore = 0;
}

// Counts from 1: with 3 newlines before the chunk and 2 already read in it, the line is 6.
int64_t JournalFileBuffer::line() const {
    return 1 + _linesBefore + std::count(eback(), gptr(), '\n');
}

// Gives the rest of the current line without taking it; a line longer than the chunk makes the
// chunk grow.
std::string JournalFileBuffer::peekLine() {
    while (std::find(gptr(), egptr(), '\n') == egptr() && _taken < _size && _file.is_open()) {
        // The part of the line in hand moves to the front, and the next chunk joins it.
        _linesBefore += std::count(eback(), gptr(), '\n');
        const auto held = static_cast<size_t>(egptr() - gptr());
        std::memmove(_chunk.data(), gptr(), held);
        // Resizing may move the storage, so the old get pointers must not be used again before
        // setg().
        if (_chunk.size() < held + CHUNK) _chunk.resize(held + CHUNK);
        const size_t kept = takeChunk(held);
        setg(_chunk.data(), _chunk.data(), _chunk.data() + held + kept);
    }
    return std::string(gptr(), std::find(gptr(), egptr(), '\n'));
}

JournalFileBuffer::int_type JournalFileBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    _linesBefore += std::count(eback(), egptr(), '\n');
    const size_t kept = takeChunk(0);
    setg(_chunk.data(), _chunk.data(), _chunk.data() + kept);
    return kept == 0 ? traits_type::eof() : traits_type::to_int_type(_chunk.front());
}

size_t JournalFileBuffer::takeChunk(size_t offset) {
    size_t kept = 0;
    // A chunk made only of a "\r" before a "\n" keeps nothing: the next one is taken.
    while (kept == 0 && _taken < _size && _file.is_open()) {
        const auto wanted = static_cast<std::streamsize>(std::min<uint64_t>(CHUNK, _size - _taken));
        const std::streamsize read = _file.sgetn(_chunk.data() + offset, wanted);
        if (read <= 0) break;
        _taken += static_cast<uint64_t>(read);
        kept = dropCarriageReturns(offset, static_cast<size_t>(read));
    }
    return kept;
}

// Works in place, since kept never passes i. "a\r\nb\rc" becomes "a\nb\nc": the first "\r" is
// dropped before its "\n", the second stands alone and turns into one. A "\r" that ends the file
// also becomes "\n".
size_t JournalFileBuffer::dropCarriageReturns(size_t offset, size_t count) {
    char* const part = _chunk.data() + offset;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // The character after the chunk's last one is looked at in the file, not taken.
        const int_type next = i + 1 < count ? traits_type::to_int_type(part[i + 1]) : _file.sgetc();
        if (part[i] != '\r')
            part[kept++] = part[i];
        else if (next != traits_type::to_int_type('\n'))
            part[kept++] = '\n';
    }
    return kept;
}

}  // namespace ravol
