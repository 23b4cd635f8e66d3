#include "kernel/foundation/base/BinaryWriter.h"

#include <bit>

namespace ravol {

void BinaryWriter::writeLittleEndian(uint64_t bits, int bytes) {
    char buffer[8];
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    _out.write(buffer, bytes);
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
    _out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BinaryWriter::writeBytes(const uint8_t* data, size_t count) {
    _out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count));
}

}  // namespace ravol
