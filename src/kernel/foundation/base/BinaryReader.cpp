/*
 * Reads little-endian values from a seekable stream through a window that is filled in blocks. The
 * constructor measures the bytes left, and take hands out bytes from the window, refilling it when
 * it runs short; the typed readers build on take. The first failure is kept in _good, so later
 * reads fail too and a caller may check once at the end. On destruction the stream is moved back
 * to the first byte not handed out, so other code can go on from there.
 */
#include "kernel/foundation/base/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ravol {

BinaryReader::BinaryReader(std::istream& in) : _in(in) {
    const std::streampos start = _in.tellg();
    _in.seekg(0, std::ios::end);
    const std::streampos end = _in.tellg();
    _in.seekg(start);
    // tellg gives -1 on failure, so a stream that cannot be measured starts as failed with nothing
    // remaining.
    _good = _in.good() && start >= 0 && end >= start;
    _remaining = _good ? static_cast<uint64_t>(end - start) : 0;
}

BinaryReader::~BinaryReader() {
    if (windowed() > 0) _in.seekg(-static_cast<std::streamoff>(windowed()), std::ios::cur);
}

bool BinaryReader::fail() {
    _good = false;
    return false;
}

bool BinaryReader::refill() {
    if (!_window) {
        // A stream shorter than WINDOW_BYTES gets a window of just its own size. The capacity is
        // fixed at the first refill.
        _capacity = static_cast<size_t>(std::min<uint64_t>(_remaining, WINDOW_BYTES));
        _window = std::make_unique_for_overwrite<uint8_t[]>(_capacity);
    }
    const size_t kept = windowed();
    // The unread bytes slide to the front; source and target may overlap, which memmove allows and
    // memcpy does not.
    std::memmove(_window.get(), _window.get() + _next, kept);
    _next = 0;
    _end = kept;
    // _remaining still includes the kept bytes, so they are subtracted. Asking for no more than is
    // left keeps eofbit unset, so the destructor can still seek.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(_remaining - kept, _capacity - kept));
    _in.read(reinterpret_cast<char*>(_window.get() + kept), static_cast<std::streamsize>(wanted));
    _end += static_cast<size_t>(_in.gcount());
    return static_cast<size_t>(_in.gcount()) == wanted;
}

// The returned pointer lasts only until the next take, which may shift or overwrite the window.
const uint8_t* BinaryReader::take(size_t count) {
    if (!_good || _remaining < count) {
        fail();
        return nullptr;
    }
    // The second size test catches a count larger than the window, which a successful refill
    // cannot satisfy.
    if (windowed() < count && (!refill() || windowed() < count)) {
        fail();
        return nullptr;
    }
    const uint8_t* bytes = _window.get() + _next;
    _next += count;
    _remaining -= count;
    return bytes;
}

template <size_t Bytes>
bool BinaryReader::readLittleEndian(uint64_t& bits) {
    const uint8_t* at = take(Bytes);
    if (at == nullptr) return false;
    // Clearing first leaves the upper bytes zero when fewer than eight are read.
    bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, at, Bytes);
    } else {
        // Goes from the last byte to the first, so the first ends up lowest: bytes 1, 2, 0, 0 give
        // 2 * 256 + 1 = 513.
        for (size_t i = Bytes; i-- > 0;) bits = (bits << 8) | at[i];
    }
    return true;
}

bool BinaryReader::readU8(uint8_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian<1>(bits)) return false;
    value = static_cast<uint8_t>(bits);
    return true;
}

bool BinaryReader::readI32(int32_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian<4>(bits)) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool BinaryReader::readU32(uint32_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian<4>(bits)) return false;
    value = static_cast<uint32_t>(bits);
    return true;
}

bool BinaryReader::readU64(uint64_t& value) {
    return readLittleEndian<8>(value);
}

bool BinaryReader::readF64(double& value) {
    uint64_t bits = 0;
    if (!readLittleEndian<8>(bits)) return false;
    value = std::bit_cast<double>(bits);
    return true;
}

bool BinaryReader::readBool(bool& value) {
    uint8_t byte = 0;
    if (!readU8(byte)) return false;
    value = byte != 0;
    return true;
}

bool BinaryReader::readString(std::string& text, uint32_t maxLength) {
    uint32_t length = 0;
    if (!readU32(length)) return false;
    // The length is checked against the limit and the bytes left before the resize, so a damaged
    // length cannot cause a huge allocation.
    if (!fits(length, 1, maxLength)) return fail();
    text.resize(length);
    return readBytes(reinterpret_cast<uint8_t*>(text.data()), length);
}

bool BinaryReader::readBytes(std::vector<uint8_t>& data, size_t count) {
    if (!_good || _remaining < count) return fail();
    data.resize(count);
    return readBytes(data.data(), count);
}

bool BinaryReader::readBytes(uint8_t* data, size_t count) {
    // Checked for the whole run up front, so a run that is too long fails before anything is
    // copied.
    if (!_good || _remaining < count) return fail();
    // A run longer than the window is copied piece by piece as the window refills.
    while (count > 0) {
        const size_t piece = std::min(count, WINDOW_BYTES);
        const uint8_t* bytes = take(piece);
        if (bytes == nullptr) return false;
        std::memcpy(data, bytes, piece);
        data += piece;
        count -= piece;
    }
    return true;
}

bool BinaryReader::fits(uint64_t count, uint64_t elementSize, uint64_t maxCount) const {
    if (!_good || count > maxCount) return false;
    // Dividing avoids the overflow that count * elementSize could cause: with 100 bytes left and
    // elements of 8, up to 12 fit. For a size of 0 only maxCount limits the count.
    return elementSize == 0 || count <= _remaining / elementSize;
}

}  // namespace ravol
