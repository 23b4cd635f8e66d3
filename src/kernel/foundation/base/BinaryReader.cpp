#include "kernel/foundation/base/BinaryReader.h"

#include <bit>

namespace ravol {

BinaryReader::BinaryReader(std::istream& in) : _in(in) {
    const std::streampos start = _in.tellg();
    _in.seekg(0, std::ios::end);
    const std::streampos end = _in.tellg();
    _in.seekg(start);
    _good = _in.good() && start >= 0 && end >= start;
    _remaining = _good ? static_cast<uint64_t>(end - start) : 0;
}

bool BinaryReader::readLittleEndian(uint64_t& bits, int bytes) {
    if (!_good || _remaining < static_cast<uint64_t>(bytes)) {
        _good = false;
        return false;
    }
    unsigned char buffer[8];
    _in.read(reinterpret_cast<char*>(buffer), bytes);
    if (!_in) {
        _good = false;
        return false;
    }
    _remaining -= static_cast<uint64_t>(bytes);
    bits = 0;
    for (int i = bytes - 1; i >= 0; --i) bits = (bits << 8) | buffer[i];
    return true;
}

bool BinaryReader::readU8(uint8_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian(bits, 1)) return false;
    value = static_cast<uint8_t>(bits);
    return true;
}

bool BinaryReader::readI32(int32_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian(bits, 4)) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool BinaryReader::readU32(uint32_t& value) {
    uint64_t bits = 0;
    if (!readLittleEndian(bits, 4)) return false;
    value = static_cast<uint32_t>(bits);
    return true;
}

bool BinaryReader::readU64(uint64_t& value) {
    return readLittleEndian(value, 8);
}

bool BinaryReader::readF64(double& value) {
    uint64_t bits = 0;
    if (!readLittleEndian(bits, 8)) return false;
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
    if (!fits(length, 1, maxLength)) {
        _good = false;
        return false;
    }
    text.resize(length);
    _in.read(text.data(), length);
    if (!_in) {
        _good = false;
        return false;
    }
    _remaining -= length;
    return true;
}

bool BinaryReader::readBytes(std::vector<uint8_t>& data, size_t count) {
    if (!_good || _remaining < count) {
        _good = false;
        return false;
    }
    data.resize(count);
    _in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
    if (!_in) {
        _good = false;
        return false;
    }
    _remaining -= count;
    return true;
}

bool BinaryReader::fits(uint64_t count, uint64_t elementSize, uint64_t maxCount) const {
    if (!_good || count > maxCount) return false;
    return elementSize == 0 || count <= _remaining / elementSize;
}

}  // namespace ravol
