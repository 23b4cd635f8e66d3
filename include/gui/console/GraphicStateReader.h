#pragma once

#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kernel/foundation/base/Attribute.h"
#include "kernel/foundation/base/TextWords.h"

namespace ravol {

/// Reads the saved state of graphic windows one line at a time: each value or record is the next
/// line that holds a word, its words separated by blanks, tabs and CR. A number is its whole word and
/// a value line holds one word: a word that is no number of the value's kind ("45,5", "0.5abc",
/// "nan", "1e400", "0x10", "5.0" for a whole number) or a line of more words leaves its value as it
/// was and is refused, and `refusal` names the first one refused with its line. A missing number reads
/// as 0 and a missing record leaves its fields as they were, as in a file written before they were.
/// Lines are cut at MAX_LINE characters, so a damaged file never fills memory.
class GraphicStateReader {
public:
    static constexpr size_t MAX_LINE = 4096;

    /// `name` is the file the stream reads, for the refusal.
    explicit GraphicStateReader(std::istream& in, std::string name = {}) : _in(in), _name(std::move(name)) {}

    /// The next line as it stands, without its line end, cut at MAX_LINE characters; false at the
    /// end of the stream.
    bool line(std::string& out);
    /// The words of the next line that holds one; false at the end of the stream.
    bool words(std::vector<std::string>& out);
    /// The next line's number as an integer; 0 when missing, `current` when refused.
    int integer(int current);
    /// True when the next line's number is 1, false for any other integer or when missing, `current`
    /// when refused.
    bool flag(bool current);
    /// The next line's number as a finite real; 0 when missing, `current` when refused.
    double real(double current);
    /// Whether the words of a line just read, one word, are the integer 1; `current` when refused.
    bool flag(const std::vector<std::string>& line, bool current);
    /// The words of a line just read, one word, into `value` (an int or a double); false, with the
    /// value kept, when refused.
    template <typename T>
    bool number(const std::vector<std::string>& line, T& value) {
        if (line.size() == 1) return take(line.front(), value);
        refuse(TextWords::joined(line, " "), "one number");
        return false;
    }
    /// The next line's words into the six fields in order (see `fill`).
    template <typename T>
    void record(Attribute<T>& field) {
        std::vector<std::string> line;
        if (words(line)) fill(line, field);
    }
    /// The words of a line just read into the six fields of a record in order; fields without a word
    /// keep their values, and so do those whose word is refused. A line of more than six words is
    /// refused whole.
    template <typename T>
    void fill(const std::vector<std::string>& line, Attribute<T>& field) {
        T* fields[] = {&field._initial, &field._value, &field._increment,
                       &field._lower,   &field._upper, &field._period};
        if (line.size() > std::size(fields)) {
            refuse(TextWords::joined(line, " "), "a record of six numbers");
            return;
        }
        for (size_t k = 0; k < line.size(); ++k) take(line[k], *fields[k]);
    }

    /// Empty when nothing was refused; otherwise the first value refused, its line and the file,
    /// and how many were.
    std::string refusal() const;

private:
    /// `word` into `value`, whole, or false with the value kept and the refusal noted.
    bool take(const std::string& word, int& value);
    bool take(const std::string& word, double& value);
    /// Notes the refusal of `text` on the current line, which is not `expected`.
    void refuse(const std::string& text, const char* expected);
    /// The next line, cut at MAX_LINE characters; false at the end of the stream.
    bool next_line(std::string& line);

    std::istream& _in;
    std::string _name;
    /// The number of the line last read, from 1.
    int64_t _line = 0;
    std::string _firstRefusal;
    int64_t _refused = 0;
};

}  // namespace ravol
