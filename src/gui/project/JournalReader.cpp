#include "gui/project/JournalReader.h"

#include <cstdint>
#include <initializer_list>
#include <locale>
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
    _refusal.clear();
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

std::string JournalReader::takeRestOfLine() {
    std::string rest;
    std::getline(_in, rest);
    const size_t comment = rest.find('#');
    _label =
        comment == std::string::npos ? std::string() : trim(rest.substr(comment + 1), DATA_FILE_TRIM_SET);
    return rest;
}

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

template <typename Value>
bool JournalReader::readValue(Value& target) {
    return read([&] {
        _in >> target;
        _line = _buffer.line();
        _ended = _in.fail() && _in.eof();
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
    return readWhole(target, INT32_MIN, nullptr);
}

bool JournalReader::readUnsigned(int32_t& target, std::string* word) {
    return readWhole(target, 0, word);
}

bool JournalReader::readWhole(int32_t& target, int32_t low, std::string* word) {
    return read([&] {
        std::string taken;
        _in >> taken;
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
            _refusal = "Refused " + (_label.empty() ? std::string("value") : _label) + " on line " +
                       NumberText::integer(_line) + " of " + _fileName + ": " + taken +
                       " (a whole number from " + NumberText::integer(low) + " to 2147483647 is needed)";
            JournalLog::error(_refusal);
        }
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
        std::string line = takeRestOfLine();
        _ended = _in.fail();
        if (_ended) return false;  // the end of the file: target kept
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(' ') + 1);
        target = line;
        return false;
    });
}

}  // namespace ravol
