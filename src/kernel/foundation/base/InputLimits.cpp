/*
 * Words the refusal of numbers outside a closed interval. An empty string means accepted:
 * outsideWords gives the reason, check puts the field's name and value before it, and firstRefusal
 * stops at the first bad field.
 */
#include "kernel/foundation/base/InputLimits.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol::InputLimits {

std::string interval(double low, double high) {
    return "[" + NumberText::exact(low) + ", " + NumberText::exact(high) + "]";
}

std::string outsideWords(double value, double low, double high) {
    if (isWithin(value, low, high)) return {};
    // Tested before the bounds, because NaN fails both comparisons and would be reported as
    // subnormal.
    if (!std::isfinite(value)) return "is not a finite number within " + interval(low, high);
    if (value < low || value > high) return "is out of " + interval(low, high);
    return "is too close to 0 (subnormal): 0 or a value in " + interval(low, high) +
           " farther from 0 is needed";
}

// For a field Width of 12 within 0 to 10 the text is "Width = 12 is out of [0, 10]".
std::string check(std::string_view field, double value, double low, double high) {
    // The words are built only for a value refused: reading a block checks millions that are not.
    if (isWithin(value, low, high)) return {};
    const std::string why = outsideWords(value, low, high);
    return why.empty() ? why : std::string(field) + " = " + NumberText::exact(value) + " " + why;
}

std::string firstRefusal(std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        if (isWithin(field.value, field.low, field.high)) continue;
        std::string why = check(field.name, field.value, field.low, field.high);
        if (!why.empty()) return why;
    }
    return {};
}

}  // namespace ravol::InputLimits
