#include "kernel/batch/BatchFile.h"

#include "kernel/batch/BatchInput.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

BatchFile::BatchFile(const std::string& path) : _path(path) {
    // A folder opens for reading on some systems but holds no lines, and a pipe blocks the open.
    if (nonRegularFileRefusal(path).empty()) _stream.open(path);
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

bool BatchFile::readKeywords(Tracer& tracer, bool atLast, const KeyFilter& takesNumber,
                             const KeywordHandler& apply) {
    while (nextLine()) {
        tracer.debug("  Reading line: " + _line);
        if (_line.find('=') == std::string::npos) return true;
        std::string key;
        std::string value;
        const bool split = splitKeyValue(_line, atLast, key, value);
        if (const std::string reason = numberRefusal(key, value, takesNumber); !reason.empty()) {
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

std::string BatchFile::numberRefusal(const std::string& key, const std::string& value,
                                     const KeyFilter& takesNumber) {
    double number = 0.0;
    if (BatchInput::takesWholeNumber(key)) {
        return BatchInput::isWholeNumber(value) ? std::string() : wholeRefusal(key, value);
    }
    return !takesNumber(key) || readNumber(value, number) ? std::string() : realRefusal(key, value);
}

std::string BatchFile::valueRefusal(const std::string& reason) const {
    return "Value refused in batch file " + _path + ", line '" + _line + "': " + reason;
}

std::string BatchFile::wholeRefusal(const std::string& key, const std::string& value) {
    return wholeValueRefusal(key, value);
}

std::string BatchFile::realRefusal(const std::string& key, const std::string& value) {
    return realValueRefusal(key, value);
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
