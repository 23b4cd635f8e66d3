/*
 * Encodes integers, doubles, strings and byte runs as little-endian binary, gathered in one buffer
 * ahead of an output stream. Numbers pass through writeLittleEndian, which reserves room with
 * claim; a full buffer is flushed to the stream first. Bytes reach the stream in the order of the
 * calls, but the last ones only after flush or good.
 */
#include "kernel/foundation/base/BinaryWriter.h"

#include <bit>
#include <cstring>

namespace ravol {

// Shifting picks the bytes by value, so the host's byte order has no effect: 0x01020304 in 4 bytes
// gives 04 03 02 01.
void BinaryWriter::writeLittleEndian(uint64_t bits, int bytes) {
    char* at = claim(static_cast<size_t>(bytes));
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

// `count` must not exceed BUFFER_BYTES. The caller fills the returned bytes before the next claim,
// which may flush them.
char* BinaryWriter::claim(size_t count) {
    if (!_buffer) _buffer = std::make_unique_for_overwrite<char[]>(BUFFER_BYTES);
    if (_used + count > BUFFER_BYTES) flush();
    char* at = _buffer.get() + _used;
    _used += count;
    return at;
}

void BinaryWriter::writeU8(uint8_t value) {
    writeLittleEndian(value, 1);
}

void BinaryWriter::writeI32(int32_t value) {
    writeLittleEndian(static_cast<uint32_t>(value), 4);
}

void BinaryWriter::writeU32(uint32_t value) {
    writeLittleEndian(value, 4);
}

void BinaryWriter::writeU64(uint64_t value) {
    writeLittleEndian(value, 8);
}

void BinaryWriter::writeF64(double value) {
    writeLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void BinaryWriter::writeString(const std::string& text) {
    writeU32(static_cast<uint32_t>(text.size()));
    writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BinaryWriter::writeBytes(const uint8_t* data, size_t count) {
    if (count >= BUFFER_BYTES) {
        // A run larger than the buffer goes to the stream as it is, after what is buffered.
        flush();
        _out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count));
    } else if (count > 0) {
        std::memcpy(claim(count), data, count);
    }
}

void BinaryWriter::flush() {
    if (_used == 0) return;
    _out.write(_buffer.get(), static_cast<std::streamsize>(_used));
    _used = 0;
}

// The state means something only once the buffered bytes have been handed over.
bool BinaryWriter::good() {
    flush();
    return _out.good();
}

}  // namespace ravol
