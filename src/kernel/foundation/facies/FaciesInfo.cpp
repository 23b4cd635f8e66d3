/*
 * Building a record with this constructor also registers a copy of it; the result of add() is not
 * examined.
 */
#include "kernel/foundation/facies/FaciesInfo.h"

#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {

FaciesInfo::FaciesInfo(const std::string& abbrev, const std::string& name, const RGBColor& color,
                       uint8_t code, uint8_t grain)
    : _abbrev(abbrev), _name(name), _color(color), _code(code), _grain(grain) {
    FaciesRegistry::instance().add(*this);
}

}  // namespace ravol
