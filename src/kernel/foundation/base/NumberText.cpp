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

bool isWholeBelow(double value, double limit) {
    return std::fabs(value) < limit && value == std::trunc(value) && !(value == 0.0 && std::signbit(value));
}

std::string_view skipBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(BLANKS);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimBlanks(std::string_view text) {
    text = skipBlanks(text);
    const size_t end = text.find_last_not_of(BLANKS);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A leading '+' is accepted by stream extraction but not by from_chars.
std::string_view dropPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
}

template <typename T>
bool parseIntegerPrefix(std::string_view text, T& value, const char** end) {
    text = dropPlus(skipBlanks(text));
    T parsed{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc()) return false;
    value = parsed;
    if (end) *end = ptr;
    return true;
}

// Streams read only decimal reals: refuse "inf", "nan" and hexadecimal forms that from_chars accepts.
bool startsLikeDecimal(std::string_view text) {
    size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
    return i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
}

bool parseDoublePrefix(std::string_view text, double& value, const char** end) {
    text = dropPlus(skipBlanks(text));
    if (!startsLikeDecimal(text)) return false;
    double parsed = 0.0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    if (end) *end = ptr;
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

bool parseDouble(std::string_view text, double& value) {
    return parseDoublePrefix(text, value, nullptr);
}

bool parseInt(std::string_view text, int32_t& value) {
    return parseIntegerPrefix(text, value, nullptr);
}

bool parseUInt(std::string_view text, uint32_t& value) {
    if (!skipBlanks(text).empty() && skipBlanks(text).front() == '-') return false;
    return parseIntegerPrefix(text, value, nullptr);
}

namespace {

// `value` changes only when the whole text, trimmed of blanks, is the number.
template <typename T, typename Prefix>
bool parseWhole(std::string_view text, T& value, Prefix prefix) {
    text = trimBlanks(text);
    const char* end = nullptr;
    T parsed{};
    if (!prefix(text, parsed, &end) || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

bool parseDoubleExact(std::string_view text, double& value) {
    return parseWhole(text, value, parseDoublePrefix);
}

bool parseIntExact(std::string_view text, int32_t& value) {
    return parseWhole(text, value, parseIntegerPrefix<int32_t>);
}

bool parseUIntExact(std::string_view text, uint32_t& value) {
    if (!trimBlanks(text).empty() && trimBlanks(text).front() == '-') return false;
    return parseWhole(text, value, parseIntegerPrefix<uint32_t>);
}

bool parseInt64Exact(std::string_view text, int64_t& value) {
    return parseWhole(text, value, parseIntegerPrefix<int64_t>);
}

}  // namespace ravol::NumberText
