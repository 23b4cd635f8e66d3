#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/facies/RGBColor.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// One user class: maps an attribute word (discrete list) or an interval ]_min, _max] of an
/// attribute value (continuous list) to a facies code. A plain record copied by value.
class UserClass {
public:
    /// Unnamed, black, undefined facies, not placed (index -1), no interval.
    UserClass() = default;
    /// A discrete class named after its attribute word.
    UserClass(uint8_t facies, const std::string& attribute);
    /// A continuous class named and described "[min;max]".
    UserClass(uint8_t facies, double min, double max);

    /// The map key: the letter 'A' + _index (as a byte), "_", the name.
    std::string key() const;

    std::string _name;
    RGBColor _color;
    /// Facies code, 0 to 13 (0 undefined).
    uint8_t _facies = 0;
    /// Kept for the interface; the list never reads it.
    bool _master = false;
    /// Order index; -1 means not yet placed.
    int32_t _index = -1;
    /// Attribute word of a discrete class.
    std::string _attribute;
    /// Lower bound, exclusive (1e30 when unset).
    double _min = UNDEFINED_REAL;
    /// Upper bound, inclusive (1e30 when unset).
    double _max = UNDEFINED_REAL;
    /// Kept for the interface; the list never reads it.
    bool _userDefined = false;
};

}  // namespace ravol
