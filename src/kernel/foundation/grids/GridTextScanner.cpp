/*
 * Pulls words and lines of numbers straight from a stream's buffer and stores them in a grid's
 * nodes, in the order a CellOrder walks them. readNodes takes values parted by any white space,
 * while readNodeLines takes one line per node through valueLine. Both clear the last fault, stop
 * at the first word or line they refuse and return how many nodes they set, so a short count with
 * an empty fault means the input ran out. Characters are consumed through next(), which counts
 * ended lines, so the line being read is _lines + 1.
 */
#include "kernel/foundation/grids/GridTextScanner.h"

#include <algorithm>
#include <istream>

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

std::string valueCount(size_t count) {
    return NumberText::integer(static_cast<int64_t>(count)) + (count == 1 ? " value" : " values");
}

/// "Wrong value line '5 6' (2 values where 1 is expected)": the words kept of a line that holds `held`.
std::string wrongCount(const std::vector<std::string>& words, size_t held, size_t expected) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    if (held > words.size()) text += " ...";
    return "Wrong value line '" + text + "' (" + valueCount(held) + " where " +
           NumberText::integer(static_cast<int64_t>(expected)) + (expected == 1 ? " is" : " are") +
           " expected)";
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

// A word longer than MAX_WORD is consumed to its end but comes back empty, so the next read starts
// on a fresh word and memory stays bounded.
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

bool GridTextScanner::parseValue(const std::string& word, double& value) {
    return NumberText::parseDoubleExact(word, value) &&
           (value == UNDEFINED_REAL ||
            InputLimits::isWithin(value, -InputLimits::GRID_VALUE, InputLimits::GRID_VALUE));
}

bool GridTextScanner::nextLineFirstWord(std::string& word) {
    if (peek() == END) return false;
    while (isBlank(peek())) next();
    readWord(word);
    // The character that stopped the word may be the line's own '\n': taking it before the loop
    // keeps an empty line from swallowing the next one.
    int c = next();
    while (c != END && c != '\n') c = next();
    return true;
}

int64_t GridTextScanner::readNodes(GridReal& grid, const CellOrder& order, double nullValue) {
    clearFault();
    int64_t count = 0;
    std::string word;
    order.walk(grid.node_counts(), [&](int32_t i, int32_t j, int32_t k) {
        double value = 0.0;
        if (!nextWord(word)) return false;
        if (!parseValue(word, value)) return refuseWord(_lines + 1, word);
        grid.set_value(i, j, k, value == nullValue ? UNDEFINED_REAL : value);
        ++count;
        return true;
    });
    return count;
}

// Returns how many words the line holds, even past `kept`: "5 6 7" with kept = 2 gives 3 and
// leaves 5 and 6 in words.
size_t GridTextScanner::lineWords(std::vector<std::string>& words, size_t kept) {
    words.clear();
    size_t count = 0;
    std::string word;
    for (;;) {
        while (isBlank(peek()) && peek() != '\r') next();
        const int c = peek();
        if (c == END) break;
        if (c == '\n' || c == '\r') {
            // A line ends with "\n", "\r\n" or a lone "\r" (old Mac files).
            next();
            if (c == '\r' && peek() == '\n') {
                next();
            } else if (c == '\r') {
                // next() counts '\n' alone, so a lone "\r" has to be counted here.
                ++_lines;
            }
            break;
        }
        readWord(word);
        if (words.size() < kept) words.push_back(word);
        ++count;
    }
    return count;
}

bool GridTextScanner::faultAt(int64_t line, const std::string& text) {
    _fault = text + " at line " + NumberText::integer(line);
    return false;
}

bool GridTextScanner::refuseWord(int64_t line, const std::string& word) {
    _refusedWord = word;
    return faultAt(line, "Wrong value '" + word + "'");
}

void GridTextScanner::clearFault() {
    _fault.clear();
    _refusedWord.clear();
    _countFault = false;
}

// The first word is checked before the number of words, so stray text is named as a wrong value
// rather than a wrong count. One word beyond perLine is kept for the message: "5 6 7" with perLine
// = 1 is quoted as '5 6 ...' with 3 values where 1 is expected.
bool GridTextScanner::valueLine(size_t perLine, const std::vector<std::string>& undefinedTexts,
                                std::vector<std::string>& words, double& value) {
    const auto isValue = [&](const std::string& word, size_t rank, double& read) {
        read = UNDEFINED_REAL;
        // The text is compared before any parsing, so a number can stand for no value. Ranks past
        // the last text share it: with 2 texts, rank 3 uses the text at index 1.
        const bool undefined =
            !undefinedTexts.empty() && word == undefinedTexts[std::min(rank, undefinedTexts.size() - 1)];
        return undefined || parseValue(word, read);
    };
    // Taken before lineWords, which moves _lines past this line.
    const int64_t line = _lines + 1;
    const size_t held = lineWords(words, perLine + 1);
    const std::string first = words.empty() ? std::string() : words[0];
    if (!isValue(first, 0, value)) return refuseWord(line, first);
    if (held != perLine) {
        _countFault = true;
        return faultAt(line, wrongCount(words, held, perLine));
    }
    double other = UNDEFINED_REAL;
    for (size_t n = 1; n < perLine; ++n) {
        if (!isValue(words[n], n, other)) return refuseWord(line, words[n]);
    }
    return true;
}

int64_t GridTextScanner::readNodeLines(GridReal& grid, const CellOrder& order, size_t perLine,
                                       const std::vector<std::string>& undefinedTexts) {
    clearFault();
    int64_t count = 0;
    std::vector<std::string> words;
    order.walk(grid.node_counts(), [&](int32_t i, int32_t j, int32_t k) {
        double value = UNDEFINED_REAL;
        // The end is tested first so that running out of lines leaves no fault, unlike a bad line.
        if (peek() == END || !valueLine(perLine, undefinedTexts, words, value)) return false;
        grid.set_value(i, j, k, value);
        ++count;
        return true;
    });
    return count;
}

bool GridTextScanner::endsHere() {
    std::string word;
    if (!nextWord(word)) return true;
    _fault = "Value '" + word + "' at line " + NumberText::integer(_lines + 1) + " after the last node";
    return false;
}

int64_t GridTextScanner::linesBefore(std::istream& in, std::streamoff position) {
    // A stream already at its end (or failed) has no position: it is left as it is.
    if (position <= 0) return 0;
    // A stream whose fail bit is set would refuse the seek.
    in.clear();
    in.seekg(0);
    int64_t lines = 0;
    for (std::streamoff n = 0; n < position && in; ++n) lines += in.get() == '\n' ? 1 : 0;
    in.clear();
    in.seekg(position);
    return lines;
}

// A value takes at least one character, so fewer bytes left than nodes proves the file too short:
// 100 nodes cannot come from 60 bytes. Separators are not counted, so passing does not prove that
// the values are all there. The read position is put back.
bool GridTextScanner::fitsInFile(std::istream& in, int64_t nodes) {
    const std::streamoff position = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(position);
    if (position < 0 || size < 0 || !in) return false;
    return nodes <= size - position;
}

std::string GridTextScanner::countMessage(int64_t count, int64_t expected) {
    return "We read " + NumberText::integer(count) + " values (" + NumberText::integer(expected) +
           " expected).";
}

}  // namespace ravol
