/*
 * Reads a journal value by value and remembers what a message needs when one is refused: the line,
 * the label after "#" and the reason. The value reads share read(), which handles comments, "*"
 * and a failed stream before the extraction runs. They return true for a refusal; at the end of
 * the file most return false with the target kept, so callers tell that case by stoppedOnValue(),
 * and stopReason() puts it into words.
 */
#include "gui/project/JournalReader.h"

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <locale>
#include <system_error>
#include <utility>

#include "gui/project/JournalLog.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {
namespace {

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* candidate : words) {
        if (word == candidate) return true;
    }
    return false;
}

}  // namespace

JournalReader::JournalReader(std::string fileName) : _fileName(std::move(fileName)) {
    // Which characters part two words then does not depend on the user's locale.
    _in.imbue(std::locale::classic());
}

// Returns true when the journal cannot be read, after logging why. The notes of an earlier reading
// are cleared only once the new file is accepted.
bool JournalReader::open() {
    close();
    if (const std::string refusal = nonRegularFileRefusal(_fileName); !refusal.empty()) {
        JournalLog::error("Cannot open the journal: " + refusal);
        return true;
    }
    // The buffer may fail without setting errno; a zero left here is then reported as EIO, not as
    // the cause of some older failure.
    errno = 0;
    if (!_buffer.open(_fileName)) {
        JournalLog::error("Cannot open the journal: " + _fileName + ": " +
                          std::generic_category().message(errno != 0 ? errno : EIO));
        return true;
    }
    if (_buffer.size() > _sizeLimit) {
        JournalLog::error("The journal " + _fileName + " is not read: it holds " +
                          NumberText::integer(static_cast<int64_t>(_buffer.size())) +
                          " bytes, more than the " + NumberText::integer(static_cast<int64_t>(_sizeLimit)) +
                          " a journal may hold");
        _buffer.close();
        return true;
    }
    _in.clear();
    _refusal.clear();
    _refusalLine = 0;
    _line = 0;
    _label.clear();
    _lastLabel.clear();
    _ended = false;
    _open = true;
    return false;
}

void JournalReader::close() {
    _buffer.close();
    _open = false;
}

// Returns true when there is no value to extract: a "*" was taken, or a comment ended the file.
// Newlines are not skipped, so readLine() can still take an empty line as its value.
bool JournalReader::skipComments() {
    while (true) {
        while (_in.good() && _in.peek() == ' ') _in.get();
        if (_in.peek() == '*') {
            _in.get();
            return true;
        }
        if (_in.peek() != '#') return false;
        skipRestOfLine();
        if (!_in.good()) {
            // A comment that ends the file stands where a value should.
            _ended = _in.eof();
            _in.clear();
            return true;
        }
    }
}

// Looks ahead at the label of the next value. Blanks, empty lines and comment lines before it are
// taken, but the value's own line stays for the next read.
std::string JournalReader::nextLabel() {
    if (!_in.good()) return {};
    while (_in.peek() == ' ' || _in.peek() == '\n' || _in.peek() == '#') {
        if (_in.get() == '#') skipRestOfLine();
    }
    // The end of the file is met again by the next read, which tells it.
    if (_in.eof()) _in.clear();
    const std::string line = _buffer.peekLine();
    const size_t comment = line.find('#');
    return comment == std::string::npos ? std::string() : trim(line.substr(comment + 1), DATA_FILE_TRIM_SET);
}

std::string JournalReader::takeRestOfLine() {
    std::string rest;
    std::getline(_in, rest);
    const size_t comment = rest.find('#');
    _label =
        comment == std::string::npos ? std::string() : trim(rest.substr(comment + 1), DATA_FILE_TRIM_SET);
    // Keeps the last label that was not empty, for the message about a journal that ends too
    // early, where the current line has none.
    if (!_label.empty()) _lastLabel = _label;
    return rest;
}

// Runs extract only on a good stream with a value in front. A "*" gives false and keeps the
// target. A failed stream costs one refused read, and the clearing lets the next read try again.
template <typename Extract>
bool JournalReader::read(Extract extract) {
    // A read on a failed reader keeps what the read that failed it met.
    if (!_in.good()) {
        _in.clear();
        return true;
    }
    _ended = false;
    if (skipComments()) {
        _line = _buffer.line();
        skipRestOfLine();
        return false;
    }
    return extract();
}

// Unlike the other reads, this one refuses a "*" and also returns true at the end of the file. The
// target is kept on a refusal, and word, if given, receives the refused text so that the caller
// can try another reading of it.
bool JournalReader::readBool(bool& target, std::string* word) {
    std::string taken;  // empty for a "*"
    const bool failed = readWord(taken);
    if (!failed && isOneOf(taken, {"true", "1", "t", "True", "TRUE", "T"})) {
        target = true;
        return false;
    }
    if (!failed && isOneOf(taken, {"false", "0", "f", "False", "FALSE", "F"})) {
        target = false;
        return false;
    }
    if (word != nullptr) *word = taken;
    if (!failed && !_ended) note(taken.empty() ? "*" : taken, "true or false is needed");
    return true;
}

bool JournalReader::readInt(int32_t& target) {
    return readWhole(target, INT32_MIN, nullptr);
}

bool JournalReader::readUnsigned(int32_t& target, std::string* word) {
    return readWhole(target, 0, word);
}

// Takes one word and ignores what follows it: "7 8" gives 7. With low at 0, "-1" is refused
// although it is a number. When word is given, the refused text goes there and nothing is noted or
// logged, which leaves the verdict to the caller.
bool JournalReader::readWhole(int32_t& target, int32_t low, std::string* word) {
    return read([&] {
        std::string taken;
        _in >> taken;
        // Asked before the rest of the line is taken; after its newline, line() would already give
        // the next number.
        _line = _buffer.line();
        skipRestOfLine();
        // At the end of the file nothing is taken, and the target is kept.
        _ended = taken.empty();
        if (_ended) return false;
        int32_t value = 0;
        if (NumberText::parseIntExact(taken, value) && value >= low) {
            target = value;
            return false;
        }
        if (word != nullptr) {
            *word = taken;
        } else {
            note(taken, "a whole number from " + NumberText::integer(low) + " to 2147483647 is needed");
            JournalLog::error(_refusal);
        }
        return true;
    });
}

// Uses _line and _label as they stand, so both must belong to the refused value before the call.
void JournalReader::note(const std::string& value, const std::string& need) {
    _refusal = "Refused " + (_label.empty() ? std::string("value") : _label) + " on line " +
               NumberText::integer(_line) + " of " + _fileName + ": " + shownValue(value) + " (" + need + ")";
    _refusalLine = _line;
}

// A noted refusal counts only while _line is still its own line; a value taken from a later line
// makes it out of date.
bool JournalReader::stoppedOnValue() const {
    return _ended || (!_refusal.empty() && _refusalLine == _line);
}

// The end of the file comes first, then the refusal noted for this line. The last text serves
// values that were read without a refusal but that the caller could not use.
std::string JournalReader::stopReason() const {
    if (_ended)
        return "Refused " + _fileName + ": it ends on line " + NumberText::integer(_line) +
               " before its values are whole" +
               (_lastLabel.empty() ? "" : " (the last one read: " + _lastLabel + ")");
    if (!_refusal.empty() && _refusalLine == _line) return _refusal;
    return "Refused " + (_label.empty() ? std::string("value") : _label) + " on line " +
           NumberText::integer(_line) + " of " + _fileName + ": it does not fit the journal's layout there";
}

bool JournalReader::takeValue(std::string& value) {
    std::string taken;
    _in >> taken;
    _line = _buffer.line();
    // The value is all that stands before the comment: "5 6" is not a real.
    const std::string rest = takeRestOfLine();
    // At the end of the file nothing is taken, and the target is kept.
    _ended = taken.empty();
    if (_ended) return false;
    // A "#" that starts the value is part of it: a comment line led by a tab is refused as it is.
    const std::string text = taken + rest;
    // "5 6 # Depth" is split into "5" and " 6 # Depth", joined again and cut to "5 6", which the
    // parser of a real then sees whole.
    value = trim(text.substr(0, text.find('#', 1)), DATA_FILE_TRIM_SET);
    return true;
}

// The parser writes the target itself, and its false is the refusal. The end of the file gives
// false here, just as a good value does.
template <typename Parse>
bool JournalReader::readValue(Parse parse, const char* need) {
    return read([&] {
        std::string value;
        if (!takeValue(value) || parse(value)) return false;
        note(value, need);
        return true;
    });
}

bool JournalReader::readDouble(double& target) {
    return readValue([&](const std::string& value) { return NumberText::parseDoubleExact(value, target); },
                     "a real number is needed");
}

bool JournalReader::readVector(RGBColor& target) {
    return readValue([&](const std::string& value) { return RGBColor::fromText(value, target); },
                     "three real numbers are needed");
}

bool JournalReader::readWord(std::string& target) {
    return read([&] {
        _in >> target;
        _line = _buffer.line();
        _ended = _in.fail() && _in.eof();
        skipRestOfLine();
        return false;
    });
}

// Takes text with its inner blanks: "my run   # Title" gives "my run". A "#" always ends the text,
// so a value cannot hold one.
bool JournalReader::readLine(std::string& target) {
    return read([&] {
        _line = _buffer.line();
        std::string line = takeRestOfLine();
        _ended = _in.fail();
        if (_ended) return false;  // the end of the file: target kept
        line = line.substr(0, line.find('#'));
        // On a line of blanks only, the search gives npos, and npos + 1 is 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        target = line;
        return false;
    });
}

}  // namespace ravol
