/*
 * Reads text data files made of comments, section lines, key lines and columns. Everything goes
 * through readLine, which yields trimmed lines that are neither empty nor comments and keeps the
 * latest in _currentLine for the column methods. Searches by key or section start again from the
 * top and leave the stream just after the match, so the lines of a section can be read next. A
 * line over the length limit ends all further reading, and finish reports it.
 */
#include "kernel/foundation/base/InDataFile.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <string_view>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/TakenFile.h"
#include "kernel/foundation/base/TakenFileBuffer.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

// With skipLeading, a value starts at its first character from the getter's set: for getInt,
// "about 12" becomes "12".
const std::string InDataFile::INTEGER_CHARS = "0123456789+-";
const std::string InDataFile::UNSIGNED_CHARS = "0123456789+";
const std::string InDataFile::REAL_CHARS = "0123456789.e+-";
const std::string InDataFile::NAME_CHARS =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-./\\()[]{}+&";

InDataFile::InDataFile(const std::string& path) : BaseDataFile(path) {
    imbue(std::locale::classic());
    // A pipe would block the open and a folder opens as a stream that cannot be read.
    _refusal = nonRegularFileRefusal(path);
    // The failed state makes each read on a refused path end at once, as for a file that could not
    // be opened.
    if (_refusal.empty())
        open(path, std::ios::in);
    else
        setstate(std::ios::failbit);
}

InDataFile::InDataFile(const TakenFile& file)
    : BaseDataFile(file.path()), _taken(std::make_unique<TakenFileBuffer>(file)) {
    imbue(std::locale::classic());
    // The call is qualified because the file stream's own rdbuf takes no argument. The stream
    // reads through _taken, which must live as long as it is read.
    std::ios::rdbuf(_taken.get());
}

// Defined here, where TakenFileBuffer is a complete type, as destroying _taken requires.
InDataFile::~InDataFile() = default;

// False means the end of the file or an overlong line; `line` and _currentLine are then empty.
bool InDataFile::readLine(std::string& line) {
    line.clear();
    std::string raw;
    LineRead read = LineRead::End;
    while (!_longLine && (read = readBoundedLine(*this, raw)) == LineRead::Line) {
        // A UTF-8 byte-order mark may open the file.
        if (_atStart && raw.starts_with(BYTE_ORDER_MARK)) raw.erase(0, BYTE_ORDER_MARK.size());
        _atStart = false;
        raw = trim(raw, DATA_FILE_TRIM_SET);
        if (raw.empty() || isComment(raw)) continue;
        _currentLine = raw;
        line = raw;
        return true;
    }
    // Once set, the flag stays, so later calls stop before reading the rest of the overlong line
    // as if it were a new one.
    _longLine = _longLine || read == LineRead::TooLong;
    _currentLine.clear();
    return false;
}

// Callers pass the result of their own reading: an overlong line turns even a success into a
// failure, since what follows it was never read.
bool InDataFile::finish(bool read, std::string& message) const {
    if (!_longLine) return read;
    message = longLineMessage();
    return false;
}

bool InDataFile::skipLine() {
    std::string scratch;
    return readLine(scratch);
}

void InDataFile::rewind() {
    // A file with an overlong line stays failed.
    if (_longLine) return;
    // The end-of-file and fail flags must go first, or the seek and the reads after it would fail.
    clear();
    seekg(0);
    // The first line is read again, and a byte-order mark with it.
    _atStart = true;
}

// Searches the whole file from the top, wherever the stream stood. Without a match it rewinds, so
// the next readLine gives the first line again.
template <typename Predicate>
bool InDataFile::findLine(Predicate matches) {
    // A file that never opened stays failed.
    if (!is_open()) return false;
    rewind();
    std::string line;
    while (readLine(line)) {
        if (matches(line)) return true;
    }
    rewind();
    return false;
}

bool InDataFile::findKey(const std::string& key, std::string& value) {
    // Without a key section the whole file is searched; otherwise only lines after that section's
    // heading and before the next other heading count.
    bool inside = _keySection.empty();
    return findLine([&](const std::string& line) {
        if (!_keySection.empty() && line.front() == _sectionChar) {
            inside = isSection(line, _keySection);
            return false;
        }
        return inside && parseKeyLine(line, key, value);
    });
}

bool InDataFile::hasKey(const std::string& key) {
    std::string scratch;
    return findKey(key, scratch);
}

bool InDataFile::findSection(const std::string& name) {
    return findLine([&](const std::string& line) { return isSection(line, name); });
}

// False when the key is absent, its value is empty, or skipLeading finds no character of `set`.
bool InDataFile::findValue(const std::string& key, const std::string& set, bool skipLeading,
                           std::string& value) {
    value.clear();
    if (!findKey(key, value)) return false;
    if (skipLeading) {
        const size_t start = value.find_first_of(set);
        value = start == std::string::npos ? std::string() : value.substr(start);
    }
    return !value.empty();
}

// The whole text must parse, so "12abc" is refused instead of being read as 12. On failure `value`
// keeps the undefined marker set by the getter.
template <typename Number, typename Parse>
bool InDataFile::wholeValue(const std::string& key, const std::string& text, const char* expected,
                            Parse parse, Number& value) {
    Number parsed{};
    if (parse(withoutComment(text), parsed)) {
        value = parsed;
        return true;
    }
    // The first refusal is kept, since later ones must not hide where the trouble began.
    if (_valueRefusal.empty()) _valueRefusal = key + " = " + text + " is not " + expected;
    return false;
}

// An absent key and a malformed value both return false with `value` undefined; only the malformed
// one leaves a refusal text.
bool InDataFile::getInt(const std::string& key, int32_t& value, bool skipLeading) {
    value = UNDEFINED_INT;
    std::string text;
    return findValue(key, INTEGER_CHARS, skipLeading, text) &&
           wholeValue(key, text, "a whole number from -2147483648 to 2147483647", NumberText::parseIntExact,
                      value);
}

bool InDataFile::getUInt(const std::string& key, uint32_t& value, bool skipLeading) {
    value = UNDEFINED_UINT;
    std::string text;
    return findValue(key, UNSIGNED_CHARS, skipLeading, text) &&
           wholeValue(key, text, "a whole number from 0 to 4294967295", NumberText::parseUIntExact, value);
}

bool InDataFile::getDouble(const std::string& key, double& value, bool skipLeading) {
    value = UNDEFINED_REAL;
    std::string text;
    return findValue(key, REAL_CHARS, skipLeading, text) &&
           wholeValue(key, text, "a finite number", NumberText::parseDoubleExact, value);
}

bool InDataFile::getString(const std::string& key, std::string& value, bool skipLeading) {
    value = UNDEFINED_TEXT;
    std::string text;
    if (!findValue(key, NAME_CHARS, skipLeading, text)) return false;
    // The word ends at the first character outside the set: "rock type" gives "rock". Text that
    // starts with such a character gives no word and fails.
    const std::string word = text.substr(0, text.find_first_not_of(NAME_CHARS));
    if (word.empty()) return false;
    value = word;
    return true;
}

// Columns count from 1 and come from the line last read. With '\0' as delimiter, any run of blanks
// separates words.
bool InDataFile::column(int n, char delimiter, std::string& field) const {
    if (n < 1) return false;
    std::istringstream line(_currentLine);
    if (delimiter == '\0') {
        for (int i = 0; i < n; ++i) {
            if (!(line >> field)) return false;
        }
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (!std::getline(line, field, delimiter)) return false;
    }
    field = trim(field, DATA_FILE_TRIM_SET);
    // An empty delimited field counts as missing: in "a,,b" column 2 fails, while column 3 is "b".
    return !field.empty();
}

int InDataFile::columnCount(char delimiter) const {
    // Counts delimiters, so empty fields are included: "a,,b" has 3 columns.
    if (delimiter != '\0')
        return 1 + static_cast<int>(std::count(_currentLine.begin(), _currentLine.end(), delimiter));
    std::istringstream line(_currentLine);
    int count = 0;
    for (std::string word; line >> word;) ++count;
    return count;
}

// Unlike the key getters, the numeric column getters set no undefined marker: on failure `value`
// keeps what the caller had in it.
bool InDataFile::getColumnInt(int n, int32_t& value, char delimiter) {
    std::string field;
    return column(n, delimiter, field) && NumberText::parseIntExact(field, value);
}

bool InDataFile::getColumnUInt(int n, uint32_t& value, char delimiter) {
    std::string field;
    return column(n, delimiter, field) && NumberText::parseUIntExact(field, value);
}

bool InDataFile::getColumnDouble(int n, double& value, char delimiter) {
    std::string field;
    return column(n, delimiter, field) && NumberText::parseDoubleExact(field, value);
}

bool InDataFile::getColumnString(int n, std::string& value, char delimiter) {
    // A text field is its first word.
    std::string field;
    if (!column(n, delimiter, field)) return false;
    std::istringstream words(field);
    return static_cast<bool>(words >> value);
}

}  // namespace ravol
