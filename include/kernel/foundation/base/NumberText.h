#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravol {

/// Locale-independent conversions between numbers and text.
/// Every number the kernel writes to a file or a message goes through here,
/// so that the results never depend on the process locale.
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

/// Fixed notation with `decimals` decimals, as printf "%.<decimals>f" in the C locale.
std::string fixed(double value, int decimals);

/// Decimal integer.
std::string integer(int64_t value);

/// Reads a real from the start of `text` the way a C-locale stream extraction does:
/// leading blanks skipped, an optional sign, the longest number that fits; what follows is ignored.
/// False when the text does not begin with a number or the number is out of range. A number read
/// from a file is read whole instead, with the variants below.
bool parseDouble(std::string_view text, double& value);

/// Same for a signed 32-bit integer; false when out of range.
bool parseInt(std::string_view text, int32_t& value);

/// Same for an unsigned 32-bit integer; a minus sign is refused.
bool parseUInt(std::string_view text, uint32_t& value);

/// Whole-text variants: the text, trimmed of blanks, must be one number and nothing else; `value`
/// changes only then.
bool parseDoubleExact(std::string_view text, double& value);
bool parseIntExact(std::string_view text, int32_t& value);
bool parseUIntExact(std::string_view text, uint32_t& value);
bool parseInt64Exact(std::string_view text, int64_t& value);

}  // namespace NumberText
}  // namespace ravol
