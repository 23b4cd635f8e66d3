#include "kernel/foundation/base/InputLimits.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol::InputLimits {

std::string check(std::string_view field, double value, double low, double high) {
    if (isWithin(value, low, high)) return {};
    return std::string(field) + " = " + NumberText::general(value) + " is not a finite number within [" +
           NumberText::general(low) + ", " + NumberText::general(high) + "]";
}

std::string firstRefusal(std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        if (!isWithin(field.value, field.low, field.high))
            return check(field.name, field.value, field.low, field.high);
    }
    return {};
}

}  // namespace ravol::InputLimits
