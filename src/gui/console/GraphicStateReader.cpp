#include "gui/console/GraphicStateReader.h"

#include <cmath>
#include <cstdint>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

bool GraphicStateReader::next_line(std::string& line) {
    line.clear();
    std::streambuf* buffer = _in.rdbuf();
    if (buffer == nullptr) return false;
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
        if (line.size() < MAX_LINE) line.push_back(static_cast<char>(c));
    }
    return true;
}

bool GraphicStateReader::line(std::string& out) {
    if (!next_line(out)) return false;
    if (out.ends_with('\r')) out.pop_back();
    return true;
}

bool GraphicStateReader::words(std::vector<std::string>& out) {
    out.clear();
    std::string line;
    while (out.empty() && next_line(line)) {
        size_t start = 0;
        while (start < line.size()) {
            const size_t begin = line.find_first_not_of(" \t\r", start);
            if (begin == std::string::npos) break;
            const size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
            out.push_back(line.substr(begin, end - begin));
            start = end;
        }
    }
    return !out.empty();
}

bool GraphicStateReader::parse(const std::string& word, int& value) {
    int32_t read = 0;
    if (!NumberText::parseInt(word, read)) return false;
    value = read;
    return true;
}

bool GraphicStateReader::parse(const std::string& word, double& value) {
    double read = 0;
    if (!NumberText::parseDouble(word, read) || !std::isfinite(read)) return false;
    value = read;
    return true;
}

int GraphicStateReader::integer(int current) {
    std::vector<std::string> line;
    if (!words(line)) return 0;
    int value = current;
    // A word that is no number at all reads as 0, as a stream extraction gives it.
    double probe = 0;
    if (!parse(line.front(), value) && !NumberText::parseDouble(line.front(), probe)) return 0;
    return value;
}

bool GraphicStateReader::flag() {
    return integer(0) == 1;
}

double GraphicStateReader::real(double current) {
    std::vector<std::string> line;
    if (!words(line)) return 0;
    double value = current;
    parse(line.front(), value);
    return value;
}

}  // namespace ravol
