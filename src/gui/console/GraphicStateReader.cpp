/*
 * Reads a saved window state line by line and turns its words into numbers without stopping at a
 * bad one. A refused value is counted and the caller's current one stays; refusal then sums up the
 * whole read in one message. Once the input has ended, a value that needs a new line comes back as
 * 0 or false.
 */
#include "gui/console/GraphicStateReader.h"

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/TextWords.h"

namespace ravol {

bool GraphicStateReader::next_line(std::string& line) {
    line.clear();
    std::streambuf* buffer = _in.rdbuf();
    if (buffer == nullptr) return false;
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    ++_line;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
        // Characters past MAX_LINE are dropped but still consumed, so the next call starts on the
        // next line and _line stays right.
        if (line.size() < MAX_LINE) line.push_back(static_cast<char>(c));
    }
    return true;
}

bool GraphicStateReader::line(std::string& out) {
    if (!next_line(out)) return false;
    if (out.ends_with('\r')) out.pop_back();
    return true;
}

// Lines without words are skipped, though they still count in _line.
bool GraphicStateReader::words(std::vector<std::string>& out) {
    out.clear();
    std::string line;
    while (out.empty() && next_line(line)) out = TextWords::split(line);
    return !out.empty();
}

bool GraphicStateReader::take(const std::string& word, int& value) {
    // The number goes to a local first, so value is untouched on refusal.
    int32_t read = 0;
    if (NumberText::parseIntExact(word, read)) {
        value = read;
        return true;
    }
    refuse(word, "a whole number");
    return false;
}

bool GraphicStateReader::take(const std::string& word, double& value) {
    if (NumberText::parseDoubleExact(word, value)) return true;
    refuse(word, "a finite number");
    return false;
}

int GraphicStateReader::integer(int current) {
    std::vector<std::string> line;
    if (!words(line)) return 0;
    number(line, current);
    return current;
}

double GraphicStateReader::real(double current) {
    std::vector<std::string> line;
    if (!words(line)) return 0;
    number(line, current);
    return current;
}

bool GraphicStateReader::flag(const std::vector<std::string>& line, bool current) {
    int value = 0;
    if (!number(line, value)) return current;
    // Any whole number other than 1 means false.
    return value == 1;
}

bool GraphicStateReader::flag(bool current) {
    std::vector<std::string> line;
    if (!words(line)) return false;
    return flag(line, current);
}

void GraphicStateReader::refuse(const std::string& text, const char* expected) {
    // Only the first refusal is described. _line is the line read last, so a word must be refused
    // before the next line is read.
    if (_refused++ > 0) return;
    _firstRefusal =
        "'" + shownValue(text) + "' on line " + NumberText::integer(_line) + " is not " + expected;
}

std::string GraphicStateReader::refusal() const {
    if (_refused == 0) return {};
    // Three refusals give the first one followed by (and 2 more values refused).
    const std::string more =
        _refused == 1 ? "" : " (and " + NumberText::integer(_refused - 1) + " more values refused)";
    return "Refused " + _name + ": " + _firstRefusal + more + "; the windows keep their values there";
}

}  // namespace ravol
