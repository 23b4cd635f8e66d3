#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravol {

/// Locale-independent conversions between numbers and text.
/// Every number the program writes to a file or a message, and every number it reads from a file or
/// a field, goes through here, so that the results never depend on the process locale.
namespace NumberText {

/// General notation with `digits` significant digits, as printf "%g" in the C locale
/// (0.5 -> "0.5", 1e30 -> "1e+30", 4e-08 -> "4e-08").
std::string general(double value, int digits = 6);

/// The shortest text that reads back to the same double ("%.17g" would be longer, "%g" lossy):
/// 4000123.51 -> "4000123.51", 0.1 -> "0.1", 1e30 -> "1e+30". For every real a reader takes back as
/// data; text meant for reading keeps `general`.
std::string roundTrip(double value);

/// `roundTrip`, but a whole number below 10^15 in its digits (100000, not 1e+05): a value and its
/// limits in a message, where six digits could make a value outside look inside.
std::string exact(double value);

/// `general` for an elevation or a length in metres meant for reading: a value within a nanometre of
/// zero, what sums of thin deposits leave where they cancel, reads 0 (2.22045e-16 -> "0").
std::string metres(double value);

/// Fixed notation with `decimals` decimals, as printf "%.<decimals>f" in the C locale.
std::string fixed(double value, int decimals);

/// Decimal integer.
std::string integer(int64_t value);

/// Reads a number that is the whole text, blanks around it aside: "45,5", "0.5abc", "5 6", "0x10",
/// "nan", "inf", "1e400" and the empty text are refused, never read by their first characters. A real
/// is decimal and finite; a leading '+' is taken. `value` changes only when the text is read.
bool parseDoubleExact(std::string_view text, double& value);
/// A decimal whole number within the type's range ("5.0" and "1e3" are refused); the unsigned form
/// takes no minus sign.
bool parseIntExact(std::string_view text, int32_t& value);
bool parseUIntExact(std::string_view text, uint32_t& value);
bool parseInt64Exact(std::string_view text, int64_t& value);

}  // namespace NumberText
}  // namespace ravol
