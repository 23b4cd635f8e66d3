#include "gui/project/JournalReader.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <locale>
#include <utility>

#include "gui/project/JournalLog.h"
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
    _in.imbue(std::locale::classic());
}

bool JournalReader::open() {
    close();
    if (!nonRegularFileRefusal(_fileName).empty() || !_buffer.open(_fileName)) return true;
    if (_buffer.size() > _sizeLimit) {
        JournalLog::error("The journal " + _fileName + " is not read: it holds " +
                          NumberText::integer(static_cast<int64_t>(_buffer.size())) +
                          " bytes, more than the " + NumberText::integer(static_cast<int64_t>(_sizeLimit)) +
                          " a journal may hold");
        _buffer.close();
        return true;
    }
    _in.clear();
    _open = true;
    return false;
}

void JournalReader::close() {
    _buffer.close();
    _open = false;
}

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
            _in.clear();
            return true;
        }
    }
}

void JournalReader::skipRestOfLine() {
    std::array<char, LINE_BUFFER> buffer{};
    _in.getline(buffer.data(), LINE_BUFFER);
}

template <typename Extract>
bool JournalReader::read(Extract extract) {
    if (!_in.good()) {
        _in.clear();
        return true;
    }
    if (skipComments()) {
        skipRestOfLine();
        return false;
    }
    return extract();
}

template <typename Value>
bool JournalReader::readValue(Value& target) {
    return read([&] {
        _in >> target;
        _line = _buffer.line();
        skipRestOfLine();
        return false;
    });
}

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
    return true;
}

bool JournalReader::readInt(int32_t& target) {
    return readValue(target);
}

bool JournalReader::readUnsigned(int32_t& target, std::string* word) {
    return read([&] {
        std::string taken;
        _in >> taken;
        _line = _buffer.line();
        skipRestOfLine();
        // At the end of the file nothing is taken, and the target is kept.
        if (taken.empty()) return false;
        // Wide enough that neither a minus sign nor a number beyond 32 bits wraps into range.
        int64_t value = 0;
        if (NumberText::parseInt64(taken, value) && value >= 0 && value <= INT32_MAX) {
            target = static_cast<int32_t>(value);
            return false;
        }
        if (word != nullptr) *word = taken;
        return true;
    });
}

bool JournalReader::readDouble(double& target) {
    return readValue(target);
}

bool JournalReader::readVector(RGBColor& target) {
    return readValue(target);
}

bool JournalReader::readWord(std::string& target) {
    return readValue(target);
}

bool JournalReader::readLine(std::string& target) {
    return read([&] {
        _line = _buffer.line();
        std::array<char, LINE_BUFFER> buffer{};
        _in.getline(buffer.data(), LINE_BUFFER);
        if (_in.fail() && _in.gcount() == 0) return false;  // the end of the file: target kept
        std::string line(buffer.data());
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(' ') + 1);
        target = line;
        return false;
    });
}

}  // namespace ravol
