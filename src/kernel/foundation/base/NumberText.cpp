#include "kernel/foundation/base/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace ravol::NumberText {

namespace {

constexpr std::string_view BLANKS = " \t\r\n\v\f";
// Whole numbers below 10^6 take the integer form when at least six figures are asked for.
constexpr int WHOLE_DIGITS = 6;
constexpr double WHOLE_LIMIT = 1e6;
// Whole numbers below 10^15 are exact doubles whose digits read better than the exponent form.
constexpr double EXACT_WHOLE_LIMIT = 1e15;
// Below a nanometre an elevation meant for reading is the remainder of a sum, not a height.
constexpr double NANOMETRE = 1e-9;

bool isWholeBelow(double value, double limit) {
    return std::fabs(value) < limit && value == std::trunc(value) && !(value == 0.0 && std::signbit(value));
}

std::string_view trimBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(BLANKS);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(BLANKS) + 1 - start);
}

// A leading '+' is accepted by stream extraction but not by from_chars.
std::string_view dropPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
}

// Only decimal reals: refuse "inf", "nan" and hexadecimal forms that from_chars accepts.
bool startsLikeDecimal(std::string_view text) {
    size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
    return i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
}

// The whole text is one decimal integer.
template <typename T>
bool fromChars(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The whole text is one finite decimal real.
bool fromChars(std::string_view text, double& value) {
    if (!startsLikeDecimal(text)) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// `value` changes only when the whole text, trimmed of blanks, is the number.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    T parsed{};
    if (!fromChars(dropPlus(trimBlanks(text)), parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string general(double value, int digits) {
    // A whole number of at most `digits` figures prints as its digits alone; the integer form gives
    // those characters without the shortest-digits search (a block export is mostly such numbers).
    if (digits >= WHOLE_DIGITS && isWholeBelow(value, WHOLE_LIMIT))
        return integer(static_cast<int64_t>(value));
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string metres(double value) {
    return general(std::fabs(value) < NANOMETRE ? 0.0 : value);
}

std::string roundTrip(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string exact(double value) {
    return isWholeBelow(value, EXACT_WHOLE_LIMIT) ? integer(static_cast<int64_t>(value)) : roundTrip(value);
}

std::string fixed(double value, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return general(value);
    return std::string(buffer, result.ptr);
}

std::string integer(int64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

bool parseDoubleExact(std::string_view text, double& value) {
    return parseWhole(text, value);
}

bool parseIntExact(std::string_view text, int32_t& value) {
    return parseWhole(text, value);
}

bool parseUIntExact(std::string_view text, uint32_t& value) {
    return parseWhole(text, value);
}

bool parseInt64Exact(std::string_view text, int64_t& value) {
    return parseWhole(text, value);
}

}  // namespace ravol::NumberText
