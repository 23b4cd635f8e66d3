#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ravol {

class OutDataFile;

/// A colour: red, green and blue, each in [0, 1]. Also serves as a plain triple of reals in journal files.
/// Its text form is the three values in fixed notation with two decimals, separated by blanks.
struct RGBColor {
    double _red = 0.0;
    double _green = 0.0;
    double _blue = 0.0;

    /// "r g b", e.g. "0.50 0.25 1.00".
    std::string to_string() const;
    /// Reads a text that is three reals separated by blanks and nothing else, blanks around them
    /// aside, whatever the process locale; `color` changes only then ("0.5 0.5", "0.5abc 0 0" and
    /// "1 0 0 0" are refused).
    static bool fromText(std::string_view text, RGBColor& color);
};

/// Writes `RGBColor::to_string`, without an end of line.
std::ostream& operator<<(std::ostream& out, const RGBColor& color);

/// Writes the colour's text as one line of a keyword text file (facies colour-map files).
void writeColor(OutDataFile& file, const RGBColor& color);

}  // namespace ravol
