/*
 * Converts a colour to and from three numbers separated by spaces, for streams and data files;
 * writing rounds to two decimals, so finer values do not survive a round trip.
 */
#include "kernel/foundation/facies/RGBColor.h"

#include <string>
#include <vector>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/TextWords.h"

namespace ravol {

std::string RGBColor::to_string() const {
    return NumberText::fixed(_red, 2) + " " + NumberText::fixed(_green, 2) + " " +
           NumberText::fixed(_blue, 2);
}

std::ostream& operator<<(std::ostream& out, const RGBColor& color) {
    return out << color.to_string();
}

bool RGBColor::fromText(std::string_view text, RGBColor& color) {
    const std::vector<std::string> words = TextWords::split(text);
    // Parsing fills a local first, so a wrong word count or a bad number leaves the caller's
    // colour untouched.
    RGBColor read;
    if (words.size() != 3 || !NumberText::parseDoubleExact(words[0], read._red) ||
        !NumberText::parseDoubleExact(words[1], read._green) ||
        !NumberText::parseDoubleExact(words[2], read._blue))
        return false;
    color = read;
    return true;
}

void writeColor(OutDataFile& file, const RGBColor& color) {
    file.writeLine(color.to_string());
}

}  // namespace ravol
