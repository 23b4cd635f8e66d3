/*
 * Makes random lowercase hexadecimal suffixes, recognises them, and shortens a name so that it
 * still fits NAME_MAX once something is appended.
 */
#include "kernel/foundation/base/UniqueSuffix.h"

#include <climits>
#include <cstdint>
#include <random>

namespace ravol {

std::string uniqueSuffix() {
    // One generator per thread needs no lock; two 32-bit draws seed all 64 bits.
    static thread_local std::mt19937_64 generator{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                                  std::random_device{}()};
    static constexpr char DIGITS[] = "0123456789abcdef";
    uint64_t bits = generator();
    std::string text(UNIQUE_SUFFIX_LENGTH, '0');
    for (char& digit : text) {
        digit = DIGITS[bits & 0xf];
        bits >>= 4;
    }
    return text;
}

bool isUniqueSuffix(const std::string& text) {
    return text.size() == UNIQUE_SUFFIX_LENGTH &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string stemWithin(const std::string& name, size_t added) {
    // With NAME_MAX at 255, 20 added bytes leave 235; 255 or more leave none.
    const size_t room = added < NAME_MAX ? NAME_MAX - added : 0;
    return name.substr(0, room);
}

}  // namespace ravol
