#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace ravol {

/// Reads fixed-width little-endian values from a binary stream, field by field, parsing them from a
/// window of up to WINDOW_BYTES that is refilled from the stream in one call when it runs dry.
/// Knows how many bytes are left, so that a count read from the file can be checked before anything
/// is allocated; it never reads past the end it measured. Once a read fails, every later read fails
/// too. When the reader goes, the stream is put back just after the last byte consumed.
class BinaryReader {
public:
    static constexpr size_t WINDOW_BYTES = size_t{1} << 20;

    /// Measures the bytes left from the stream's current position to its end.
    explicit BinaryReader(std::istream& in);
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;
    ~BinaryReader();

    bool readU8(uint8_t& value);
    bool readI32(int32_t& value);
    bool readU32(uint32_t& value);
    bool readU64(uint64_t& value);
    bool readF64(double& value);
    bool readBool(bool& value);
    /// A uint32 byte count followed by the bytes; refused above `maxLength`.
    bool readString(std::string& text, uint32_t maxLength = 65536);
    bool readBytes(std::vector<uint8_t>& data, size_t count);
    /// `count` bytes into `data`, which has room for them.
    bool readBytes(uint8_t* data, size_t count);

    /// True when `count` elements of `elementSize` bytes each can still be read
    /// and `count` does not exceed `maxCount`.
    bool fits(uint64_t count, uint64_t elementSize, uint64_t maxCount) const;

    uint64_t remaining() const { return _remaining; }
    bool good() const { return _good; }

private:
    /// The next `Bytes` bytes as a little-endian number; a size known when compiled lets the copy be
    /// one load.
    template <size_t Bytes>
    bool readLittleEndian(uint64_t& bits);
    /// The next `count` bytes (at most WINDOW_BYTES) in the window, refilled when needed; null, and
    /// the reader failed, when the input runs short.
    const uint8_t* take(size_t count);
    /// Moves the unread bytes to the front and tops the window up from the stream.
    bool refill();
    size_t windowed() const { return _end - _next; }
    bool fail();

    std::istream& _in;
    uint64_t _remaining = 0;
    bool _good = true;
    std::unique_ptr<uint8_t[]> _window;
    size_t _capacity = 0;
    size_t _next = 0;
    size_t _end = 0;
};

}  // namespace ravol
