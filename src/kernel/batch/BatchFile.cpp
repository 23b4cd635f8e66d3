/*
 * Reads a batch file line by line, and checks its section headers and its KEYWORD = value lines
 * before handing them to the caller. nextLine skips blanks and comments and leaves the current
 * line in _line and its header in _header. readKeywords loops on it, checks the line with
 * keywordLineRefusal and calls the handler, until the next section or the end. Refusal messages
 * quote the path and the current line, so they must be built before nextLine moves on.
 */
#include "kernel/batch/BatchFile.h"

#include <cerrno>
#include <system_error>

#include "kernel/batch/BatchInput.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

// Changes ASCII letters alone, so the result does not depend on the locale and UTF-8 bytes pass
// through.
std::string capitals(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

/// `text` in capitals without its blanks and tabs: a header as a hurried hand may have typed it.
std::string squeezed(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (c != ' ' && c != '\t') kept += c;
    }
    return capitals(kept);
}

/// The header a line starting with "[" opens, or empty with the reason why it opens none.
std::string headerOf(const std::string& line, std::string& reason) {
    const size_t close = line.find(']');
    // Without a closing bracket the whole line is taken as the header, so the message can quote
    // it.
    const std::string written = close == std::string::npos ? line : line.substr(0, close + 1);
    const std::string rest =
        close == std::string::npos ? "" : trim(line.substr(close + 1), DATA_FILE_TRIM_SET);
    if (!rest.empty() && rest.front() != '#') {
        reason = "only a comment starting with '#' may follow a section header";
        return {};
    }
    for (const std::string& header : {BatchFile::GLOBAL_HEADER, BatchFile::SEQUENCE_HEADER}) {
        if (written == header) return header;
        // A header that matches only in capitals and without blanks is still refused, but the
        // reason gives the right spelling.
        if (squeezed(written) == header) {
            reason = "write the section header " + header + ", in capitals and without blanks";
            return {};
        }
    }
    reason = written + " is not a section header: a batch file holds " + BatchFile::GLOBAL_HEADER +
             ", then one " + BatchFile::SEQUENCE_HEADER + " or more";
    return {};
}

}  // namespace

BatchFile::BatchFile(const std::string& path) : _path(path), _openFailure(nonRegularFileRefusal(path)) {
    // A folder opens for reading on some systems but holds no lines, and a pipe blocks the open.
    if (!_openFailure.empty()) return;
    // Cleared so that an older error is not reported for this file. When the open fails without
    // setting errno, EIO stands in, since 0 would read as a success.
    errno = 0;
    _stream.open(path);
    if (!_stream.is_open())
        _openFailure = path + ": " + std::generic_category().message(errno != 0 ? errno : EIO);
}

// Returns false at the end of the file and on a line that is too long; _longLine tells the two
// apart.
bool BatchFile::nextLine() {
    std::string raw;
    LineRead read = LineRead::End;
    _header.clear();
    _headerReason.clear();
    // Once a line was too long nothing more is read, and later calls return false as well.
    while (!_longLine && (read = readBoundedLine(_stream, raw)) == LineRead::Line) {
        // Editors on Windows open a UTF-8 file with a byte-order mark.
        if (_atStart && raw.starts_with(BYTE_ORDER_MARK)) raw.erase(0, BYTE_ORDER_MARK.size());
        _atStart = false;
        _line = trim(raw, DATA_FILE_TRIM_SET);
        if (_line.empty() || _line.front() == '#') continue;
        // A bad header still returns true, with _header empty and a reason set, so callers must
        // ask headerRefusal before they take the line for a keyword.
        if (_line.front() == '[') _header = headerOf(_line, _headerReason);
        return true;
    }
    _longLine = _longLine || read == LineRead::TooLong;
    // An empty line tells missingSectionMessage that the reading reached its end.
    _line.clear();
    return false;
}

std::string BatchFile::longLineMessage() const {
    return lineTooLongMessage(_path);
}

std::string BatchFile::headerRefusal() const {
    return _headerReason.empty() ? std::string() : refusal("Section header", _headerReason);
}

// Returns true at the end of the file or at a sequence header, which stays in _header for the
// caller to tell which. It returns false after a refused line, a line too long or a handler that
// fails.
bool BatchFile::readKeywords(Tracer& tracer, const Section& here, const Section& other,
                             const KeywordHandler& apply) {
    while (nextLine()) {
        tracer.debug("  Reading line: " + _line);
        if (const std::string refused = headerRefusal(); !refused.empty()) {
            tracer.error(refused);
            return false;
        }
        if (_header == GLOBAL_HEADER) {
            tracer.error(refusal("Section header",
                                 "a batch file holds one " + GLOBAL_HEADER + " section, at its top"));
            return false;
        }
        // The global header was refused above, so what is left opens a sequence.
        if (!_header.empty()) return true;
        std::string key;
        std::string value;
        if (const std::string refused = keywordLineRefusal(here, other, key, value); !refused.empty()) {
            tracer.error(refused);
            return false;
        }
        if (!apply(_line, key, value)) return false;
    }
    if (_longLine) tracer.error(longLineMessage());
    return !_longLine;
}

// Returns the first reason found, or an empty string with key and value filled. The value comes
// last because its check depends on a known keyword.
std::string BatchFile::keywordLineRefusal(const Section& here, const Section& other, std::string& key,
                                          std::string& value) const {
    if (!splitKeyValue(_line, key, value)) {
        return refusal("Line",
                       "a line is KEYWORD = value, a section header or a comment starting with '#', "
                       "and this one holds no '='");
    }
    if (key.empty()) return refusal("Line", "no keyword stands before '='");
    if (const std::string reason = keywordRefusal(key, here, other); !reason.empty())
        return refusal("Keyword", reason);
    const std::string reason = valueRefusalReason(key, value, here.takesNumber);
    return reason.empty() ? std::string() : valueRefusal(reason);
}

bool BatchFile::splitKeyValue(const std::string& line, std::string& key, std::string& value) {
    // The first '=' separates, so later ones stay in the value: "KEY = a=b" gives "a=b", and "KEY
    // == 5" gives "= 5", which valueRefusalReason refuses.
    const size_t separator = line.find('=');
    if (separator == std::string::npos) return false;
    key = trim(line.substr(0, separator), DATA_FILE_TRIM_SET);
    value = trim(line.substr(separator + 1), DATA_FILE_TRIM_SET);
    return true;
}

std::string BatchFile::keywordRefusal(const std::string& key, const Section& here, const Section& other) {
    if (here.isKeyword(key)) return {};
    if (other.isKeyword(key)) return key + " belongs to " + other.name + ", not to " + here.name;
    const std::string upper = capitals(key);
    const std::string unknown = key + " is not a keyword of " + here.name;
    // The hint on capitals is given when the key has small letters and its capitals form a keyword
    // of either section.
    if (upper == key || !(here.isKeyword(upper) || other.isKeyword(upper))) return unknown;
    return unknown + " (keywords are in capitals: " + upper + ")";
}

std::string BatchFile::valueRefusalReason(const std::string& key, const std::string& value,
                                          const KeyFilter& takesNumber) {
    double number = 0.0;
    // Tested before takesNumber, so a keyword known to both gets the stricter check.
    if (BatchInput::takesWholeNumber(key)) return BatchInput::wholeNumberRefusal(key, value, number);
    if (takesNumber(key)) return readNumber(value, number) ? std::string() : realValueRefusal(key, value);
    if (value.empty()) return key + " is given no value";
    // "KEY == value": a slip, never a name.
    if (value.front() == '=') return key + " takes its value after one '=', not '" + value + "'";
    return {};
}

std::string BatchFile::refusal(const std::string& what, const std::string& reason) const {
    return what + " refused in " + place(_path, _line) + ": " + reason;
}

std::string BatchFile::place(const std::string& path, const std::string& line) {
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : line) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and pass for a control
        // character. Byte 27 is shown as \x1B, from 1 and 11 as its two halves.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            shown += std::string("\\x") + DIGITS[byte >> 4] + DIGITS[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return "batch file " + path + ", line '" + shown + "'";
}

std::string BatchFile::valueRefusal(const std::string& reason) const {
    return refusal("Value", reason);
}

std::string BatchFile::missingGlobalMessage() const {
    return missingSectionMessage(GLOBAL_HEADER, "it holds no line but blanks and comments");
}

std::string BatchFile::missingSequenceMessage() const {
    return missingSectionMessage(SEQUENCE_HEADER, "it ends with its " + GLOBAL_HEADER + " section");
}

std::string BatchFile::missingSectionMessage(const std::string& header, const std::string& atEnd) const {
    const std::string missing = "Missing " + header + " section in ";
    // With no current line the file ended too soon and atEnd says how; otherwise the line found in
    // place of the section is quoted.
    return _line.empty() ? missing + "batch file " + _path + ": " + atEnd : missing + place(_path, _line);
}

bool BatchFile::readNumber(const std::string& text, double& number) {
    return parseRealValue(text, number);
}

// Takes the text before the first ';' and leaves what follows in rest: "3; 4" gives "3" and leaves
// " 4". Without a ';' rest is not changed, so another call would give the last field again.
std::string BatchFile::takeField(std::string& rest) {
    const size_t separator = rest.find(';');
    if (separator == std::string::npos) return trim(rest, DATA_FILE_TRIM_SET);
    const std::string field = trim(rest.substr(0, separator), DATA_FILE_TRIM_SET);
    rest = rest.substr(separator + 1);
    return field;
}

}  // namespace ravol
