#include "kernel/foundation/base/InputLimits.h"

#include <cmath>

#include "kernel/foundation/base/NumberText.h"

namespace ravol::InputLimits {

bool isWithin(double value, double low, double high) {
    const int kind = std::fpclassify(value);
    return (kind == FP_ZERO || kind == FP_NORMAL) && value >= low && value <= high;
}

std::string check(std::string_view field, double value, double low, double high) {
    if (isWithin(value, low, high)) return {};
    return std::string(field) + " = " + NumberText::general(value) + " is not a finite number within [" +
           NumberText::general(low) + ", " + NumberText::general(high) + "]";
}

std::string firstRefusal(std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        std::string error = check(field.name, field.value, field.low, field.high);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace ravol::InputLimits
