#include "kernel/foundation/facies/RGBColor.h"

#include <algorithm>
#include <initializer_list>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"

namespace ravol {

std::string RGBColor::to_string() const {
    return NumberText::fixed(_red, 2) + " " + NumberText::fixed(_green, 2) + " " +
           NumberText::fixed(_blue, 2);
}

std::ostream& operator<<(std::ostream& out, const RGBColor& color) {
    return out << color.to_string();
}

bool RGBColor::fromText(std::string_view text, RGBColor& color) {
    constexpr std::string_view BLANKS = " \t\r\n";
    RGBColor read;
    for (double* component : {&read._red, &read._green, &read._blue}) {
        const size_t start = text.find_first_not_of(BLANKS);
        if (start == std::string_view::npos) return false;
        const size_t end = std::min(text.find_first_of(BLANKS, start), text.size());
        if (!NumberText::parseDoubleExact(text.substr(start, end - start), *component)) return false;
        text.remove_prefix(end);
    }
    if (text.find_first_not_of(BLANKS) != std::string_view::npos) return false;
    color = read;
    return true;
}

void writeColor(OutDataFile& file, const RGBColor& color) {
    file.writeLine(color.to_string());
}

}  // namespace ravol
