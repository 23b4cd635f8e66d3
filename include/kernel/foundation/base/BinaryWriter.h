#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace ravol {

/// Writes fixed-width values little-endian, field by field, into a buffer of BUFFER_BYTES that goes to
/// the stream in one call when it is full, at `flush`, at `good` and when the writer is destroyed.
/// The stream's state, once flushed, tells whether every write succeeded.
class BinaryWriter {
public:
    static constexpr size_t BUFFER_BYTES = size_t{1} << 20;

    explicit BinaryWriter(std::ostream& out) : _out(out) {}
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;
    ~BinaryWriter() { flush(); }

    void writeU8(uint8_t value);
    void writeI32(int32_t value);
    void writeU32(uint32_t value);
    void writeU64(uint64_t value);
    void writeF64(double value);
    void writeBool(bool value) { writeU8(value ? 1 : 0); }
    /// A uint32 byte count followed by the bytes.
    void writeString(const std::string& text);
    void writeBytes(const uint8_t* data, size_t count);

    /// Hands the buffered bytes to the stream.
    void flush();
    /// Flushes, then tells whether the stream took every byte so far.
    bool good();

private:
    void writeLittleEndian(uint64_t bits, int bytes);
    /// Room for `count` bytes (at most BUFFER_BYTES) at the end of the buffer, flushing first if needed.
    char* claim(size_t count);

    std::ostream& _out;
    std::unique_ptr<char[]> _buffer;
    size_t _used = 0;
};

}  // namespace ravol
