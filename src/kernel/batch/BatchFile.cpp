#include "kernel/batch/BatchFile.h"

#include <cerrno>
#include <system_error>

#include "kernel/batch/BatchInput.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

BatchFile::BatchFile(const std::string& path) : _path(path), _openFailure(nonRegularFileRefusal(path)) {
    // A folder opens for reading on some systems but holds no lines, and a pipe blocks the open.
    if (!_openFailure.empty()) return;
    errno = 0;
    _stream.open(path);
    if (!_stream.is_open())
        _openFailure = path + ": " + std::generic_category().message(errno != 0 ? errno : EIO);
}

bool BatchFile::nextLine() {
    std::string raw;
    LineRead read = LineRead::End;
    while (!_longLine && (read = readBoundedLine(_stream, raw)) == LineRead::Line) {
        _line = trim(raw, DATA_FILE_TRIM_SET);
        if (!_line.empty() && _line.front() != '#') return true;
    }
    _longLine = _longLine || read == LineRead::TooLong;
    _line.clear();
    return false;
}

std::string BatchFile::longLineMessage() const {
    return lineTooLongMessage(_path);
}

bool BatchFile::readKeywords(Tracer& tracer, const Section& here, const Section& other,
                             const KeywordHandler& apply) {
    while (nextLine()) {
        tracer.debug("  Reading line: " + _line);
        if (_line.find('=') == std::string::npos) return true;
        std::string key;
        std::string value;
        const bool split = splitKeyValue(_line, here.atLast, key, value);
        if (const std::string reason = keywordRefusal(key, here, other); !reason.empty()) {
            tracer.error(refusal("Keyword", reason));
            return false;
        }
        if (const std::string reason = numberRefusal(key, value, here.takesNumber); !reason.empty()) {
            tracer.error(valueRefusal(reason));
            return false;
        }
        if (!split) {
            tracer.warning("Bad formated line ignored: " + _line);
        } else if (!apply(_line, key, value)) {
            return false;
        }
    }
    if (_longLine) tracer.error(longLineMessage());
    return !_longLine;
}

bool BatchFile::splitKeyValue(const std::string& line, bool atLast, std::string& key, std::string& value) {
    const size_t separator = atLast ? line.rfind('=') : line.find('=');
    if (separator == std::string::npos) return false;
    key = trim(line.substr(0, separator), DATA_FILE_TRIM_SET);
    value = trim(line.substr(separator + 1), DATA_FILE_TRIM_SET);
    return !key.empty() && !value.empty();
}

std::string BatchFile::keywordRefusal(const std::string& key, const Section& here, const Section& other) {
    // A line without a key is only a badly formed line.
    if (key.empty() || here.isKeyword(key)) return {};
    if (other.isKeyword(key)) return key + " belongs to " + other.name + ", not to " + here.name;
    std::string capitals = key;
    for (char& c : capitals) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::string unknown = key + " is not a keyword of " + here.name;
    if (capitals == key || !(here.isKeyword(capitals) || other.isKeyword(capitals))) return unknown;
    return unknown + " (keywords are in capitals: " + capitals + ")";
}

std::string BatchFile::numberRefusal(const std::string& key, const std::string& value,
                                     const KeyFilter& takesNumber) {
    double number = 0.0;
    if (BatchInput::takesWholeNumber(key)) {
        return BatchInput::isWholeNumber(value) ? std::string() : wholeValueRefusal(key, value);
    }
    return !takesNumber(key) || readNumber(value, number) ? std::string() : realValueRefusal(key, value);
}

std::string BatchFile::refusal(const std::string& what, const std::string& reason) const {
    return what + " refused in batch file " + _path + ", line '" + _line + "': " + reason;
}

std::string BatchFile::valueRefusal(const std::string& reason) const {
    return refusal("Value", reason);
}

bool BatchFile::readNumber(const std::string& text, double& number) {
    return parseRealValue(text, number);
}

std::string BatchFile::takeField(std::string& rest) {
    const size_t separator = rest.find(';');
    if (separator == std::string::npos) return trim(rest, DATA_FILE_TRIM_SET);
    const std::string field = trim(rest.substr(0, separator), DATA_FILE_TRIM_SET);
    rest = rest.substr(separator + 1);
    return field;
}

}  // namespace ravol
