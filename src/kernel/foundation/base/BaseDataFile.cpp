#include "kernel/foundation/base/BaseDataFile.h"

namespace ravol {

std::string trimLeft(const std::string& text, const std::string& set) {
    const size_t start = text.find_first_not_of(set);
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trimRight(const std::string& text, const std::string& set) {
    const size_t end = text.find_last_not_of(set);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string trim(const std::string& text, const std::string& set) {
    return trimLeft(trimRight(text, set), set);
}

BaseDataFile::BaseDataFile(const std::string& fileName) : _fileName(fileName) {}

bool BaseDataFile::isComment(const std::string& line) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    return !trimmed.empty() && trimmed.front() == _commentChar;
}

bool BaseDataFile::parseKeyLine(const std::string& line, const std::string& key, std::string& value) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    if (trimmed.empty()) return false;
    size_t position = key.size();
    if (_separatorChar != '\0') {
        position = trimmed.find(_separatorChar);
        if (position == std::string::npos) return false;
    }
    if (trim(trimmed.substr(0, position), DATA_FILE_TRIM_SET) != key) return false;
    if (trimmed.size() > key.size() + 1) value = trim(trimmed.substr(position + 1), DATA_FILE_TRIM_SET);
    return true;
}

bool BaseDataFile::isSection(const std::string& line, const std::string& section) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    return !trimmed.empty() && trimmed.front() == _sectionChar &&
           trimmed.compare(1, section.size(), section) == 0;
}

}  // namespace ravol
