/*
 * Serves a stream's reads from an open file through a 64 KiB buffer, fetching with pread at an
 * offset it tracks itself, so the descriptor's own position is neither used nor moved. `_start` is
 * the file offset of the buffer's first byte, and underflow and seekoff keep it in step with the
 * get area. The TakenFile must outlive the buffer, since its destructor closes the descriptor.
 */
#include "kernel/foundation/base/TakenFileBuffer.h"

#include <unistd.h>

#include <cerrno>

#include "kernel/foundation/base/TakenFile.h"

namespace ravol {

namespace {

constexpr size_t TAKEN_BUFFER_BYTES = size_t{1} << 16;

}  // namespace

TakenFileBuffer::TakenFileBuffer(const TakenFile& file)
    : _fd(file.descriptor()), _size(file.size()), _buffer(TAKEN_BUFFER_BYTES) {
    setg(_buffer.data(), _buffer.data(), _buffer.data());
}

uint64_t TakenFileBuffer::position() const {
    return _start + static_cast<uint64_t>(gptr() - eback());
}

TakenFileBuffer::int_type TakenFileBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Taken before setg, because position() is worked out from the old get area.
    _start = position();
    ssize_t read = 0;
    do {
        read = ::pread(_fd, _buffer.data(), _buffer.size(), static_cast<off_t>(_start));
    } while (read < 0 && errno == EINTR);
    setg(_buffer.data(), _buffer.data(), _buffer.data() + (read > 0 ? read : 0));
    // A read error ends the stream just as the end of the file does.
    return read > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

TakenFileBuffer::pos_type TakenFileBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode which) {
    if ((which & std::ios_base::in) == 0) return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur) base = static_cast<off_type>(position());
    if (direction == std::ios_base::end) base = static_cast<off_type>(_size);
    const off_type target = base + offset;
    if (target < 0) return pos_type(off_type(-1));
    const auto at = static_cast<uint64_t>(target);
    // Within the characters already read, the buffer stays.
    if (at >= _start && at <= _start + static_cast<uint64_t>(egptr() - eback())) {
        setg(eback(), eback() + (at - _start), egptr());
    } else {
        _start = at;
        // The empty get area makes the next read call underflow, which fetches from the new
        // `_start`.
        setg(_buffer.data(), _buffer.data(), _buffer.data());
    }
    return pos_type(target);
}

TakenFileBuffer::pos_type TakenFileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace ravol
