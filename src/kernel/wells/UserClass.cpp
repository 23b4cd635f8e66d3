/*
 * Builds user classes from an attribute value or from an interval, whose text then serves as both
 * name and attribute, and gives the key under which a list sorts them.
 */
#include "kernel/wells/UserClass.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

UserClass::UserClass(uint8_t facies, const std::string& attribute)
    : _name(attribute), _facies(facies), _attribute(attribute) {}

namespace {

// "[min;max]", built by appending (GCC 12 warns falsely on chained concatenation here).
std::string intervalName(double min, double max) {
    std::string name = "[";
    name += NumberText::general(min);
    name += ';';
    name += NumberText::general(max);
    name += ']';
    return name;
}

}  // namespace

UserClass::UserClass(uint8_t facies, double min, double max)
    : _name(intervalName(min, max)), _facies(facies), _attribute(_name), _min(min), _max(max) {}

// Index 0 gives "A_", 1 gives "B_", so keys sort by index as long as 'A' plus the index fits in a
// byte.
std::string UserClass::key() const {
    return std::string(1, static_cast<char>(static_cast<uint8_t>('A' + _index))) + "_" + _name;
}

}  // namespace ravol
