#include "gui/project/JournalReader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <locale>
#include <utility>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {
namespace {

/// The text with every "\r\n" turned into "\n": journals written on Windows read the same.
std::string withLineFeeds(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') result.push_back(text[i]);
    }
    return result;
}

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
    if (!nonRegularFileRefusal(_fileName).empty()) return true;
    std::ifstream file(_fileName, std::ios::binary);
    if (!file.is_open()) return true;
    _in.str(withLineFeeds(std::string(std::istreambuf_iterator<char>(file), {})));
    _in.clear();
    _open = true;
    return false;
}

void JournalReader::close() {
    _in.str({});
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

bool JournalReader::readUnsigned(int32_t& target) {
    return read([&] {
        // Wide enough that neither a minus sign nor a number beyond 32 bits wraps into range.
        int64_t value = target;
        _in >> value;
        skipRestOfLine();
        if (value < 0 || value > INT32_MAX) return true;
        target = static_cast<int32_t>(value);
        return false;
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
