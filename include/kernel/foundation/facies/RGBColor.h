#pragma once

#include <istream>
#include <ostream>
#include <string>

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
};

/// Writes `RGBColor::to_string`, without an end of line.
std::ostream& operator<<(std::ostream& out, const RGBColor& color);
/// Reads three blank-separated reals into red, green and blue, whatever the stream's locale;
/// a failure leaves the stream failed.
std::istream& operator>>(std::istream& in, RGBColor& color);

/// Writes the colour's text as one line of a keyword text file (facies colour-map files).
void writeColor(OutDataFile& file, const RGBColor& color);

}  // namespace ravol
