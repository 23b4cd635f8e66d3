#include "kernel/foundation/facies/RGBColor.h"

#include <locale>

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

std::istream& operator>>(std::istream& in, RGBColor& color) {
    // The numbers are written in the "C" locale whatever the interface sets; read them the same way.
    const std::locale previous = in.imbue(std::locale::classic());
    in >> color._red >> color._green >> color._blue;
    in.imbue(previous);
    return in;
}

void writeColor(OutDataFile& file, const RGBColor& color) {
    file.writeLine(color.to_string());
}

}  // namespace ravol
