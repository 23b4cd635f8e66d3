#include "kernel/foundation/grids/GridTextScanner.h"

#include <filesystem>

#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

namespace {

constexpr int END = std::char_traits<char>::eof();

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool isSpace(int c) {
    return isBlank(c) || c == '\n';
}

}  // namespace

int GridTextScanner::next() {
    const int c = _buffer ? _buffer->sbumpc() : END;
    if (c == '\n') ++_lines;
    return c;
}

int GridTextScanner::peek() {
    return _buffer ? _buffer->sgetc() : END;
}

void GridTextScanner::readWord(std::string& word) {
    word.clear();
    bool tooLong = false;
    while (peek() != END && !isSpace(peek())) {
        const char c = static_cast<char>(next());
        if (word.size() < MAX_WORD) {
            word.push_back(c);
        } else {
            tooLong = true;
        }
    }
    if (tooLong) word.clear();
}

bool GridTextScanner::nextWord(std::string& word) {
    while (isSpace(peek())) next();
    if (peek() == END) return false;
    readWord(word);
    return true;
}

bool GridTextScanner::nextReal(double& value) {
    std::string word;
    return nextWord(word) && parseValue(word, value);
}

bool GridTextScanner::parseValue(const std::string& word, double& value) {
    return NumberText::parseDoubleExact(word, value) &&
           (value == UNDEFINED_REAL ||
            InputLimits::isWithin(value, -InputLimits::GRID_VALUE, InputLimits::GRID_VALUE));
}

bool GridTextScanner::nextLineFirstWord(std::string& word) {
    if (peek() == END) return false;
    while (isBlank(peek())) next();
    readWord(word);
    int c = next();
    while (c != END && c != '\n') c = next();
    return true;
}

int64_t GridTextScanner::readNodes(GridReal& grid, const CellOrder& order, double nullValue) {
    int64_t count = 0;
    order.walk(grid.node_counts(), [&](int32_t i, int32_t j, int32_t k) {
        double value = 0.0;
        if (!nextReal(value)) return false;
        grid.set_value(i, j, k, value == nullValue ? UNDEFINED_REAL : value);
        ++count;
        return true;
    });
    return count;
}

bool GridTextScanner::fitsInFile(std::istream& in, const std::string& path, int64_t nodes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const std::streamoff position = in.tellg();
    if (error || position < 0) return false;
    return nodes <= static_cast<int64_t>(size) - position;
}

std::string GridTextScanner::countMessage(int64_t count, int64_t expected) {
    return "We read " + NumberText::integer(count) + " values (" + NumberText::integer(expected) +
           " expected).";
}

}  // namespace ravol
