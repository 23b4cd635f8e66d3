#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace ravol {

/// Writes fixed-width values little-endian, field by field, to a binary stream.
/// The stream's state tells whether every write succeeded.
class BinaryWriter {
public:
    explicit BinaryWriter(std::ostream& out) : _out(out) {}

    void writeU8(uint8_t value);
    void writeI32(int32_t value);
    void writeU32(uint32_t value);
    void writeU64(uint64_t value);
    void writeF64(double value);
    void writeBool(bool value) { writeU8(value ? 1 : 0); }
    /// A uint32 byte count followed by the bytes.
    void writeString(const std::string& text);
    void writeBytes(const uint8_t* data, size_t count);

    bool good() const { return _out.good(); }

private:
    void writeLittleEndian(uint64_t bits, int bytes);

    std::ostream& _out;
};

}  // namespace ravol
