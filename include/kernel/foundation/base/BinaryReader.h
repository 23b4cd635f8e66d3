#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace ravol {

/// Reads fixed-width little-endian values from a binary stream, field by field.
/// Knows how many bytes are left, so that a count read from the file can be checked
/// before anything is allocated. Once a read fails, every later read fails too.
class BinaryReader {
public:
    /// Measures the bytes left from the stream's current position to its end.
    explicit BinaryReader(std::istream& in);

    bool readU8(uint8_t& value);
    bool readI32(int32_t& value);
    bool readU32(uint32_t& value);
    bool readU64(uint64_t& value);
    bool readF64(double& value);
    bool readBool(bool& value);
    /// A uint32 byte count followed by the bytes; refused above `maxLength`.
    bool readString(std::string& text, uint32_t maxLength = 65536);
    bool readBytes(std::vector<uint8_t>& data, size_t count);

    /// True when `count` elements of `elementSize` bytes each can still be read
    /// and `count` does not exceed `maxCount`.
    bool fits(uint64_t count, uint64_t elementSize, uint64_t maxCount) const;

    uint64_t remaining() const { return _remaining; }
    bool good() const { return _good; }

private:
    bool readLittleEndian(uint64_t& bits, int bytes);

    std::istream& _in;
    uint64_t _remaining = 0;
    bool _good = true;
};

}  // namespace ravol
