#pragma once

#include <istream>
#include <string>
#include <vector>

#include "kernel/foundation/base/Attribute.h"

namespace ravol {

/// Reads the saved state of graphic windows one line at a time: each value or record is the next
/// line that holds a word, its words separated by blanks, tabs and CR. A missing number reads as 0,
/// a missing record leaves its field as it was, and a word that is no finite number leaves its
/// value as it was. Lines are cut at MAX_LINE characters, so a damaged file never fills memory.
class GraphicStateReader {
public:
    static constexpr size_t MAX_LINE = 4096;

    explicit GraphicStateReader(std::istream& in) : _in(in) {}

    /// The next line as it stands, without its line end, cut at MAX_LINE characters; false at the
    /// end of the stream.
    bool line(std::string& out);
    /// The words of the next line that holds one; false at the end of the stream.
    bool words(std::vector<std::string>& out);
    /// The first word of the next line as an integer; 0 when missing, `current` when out of range.
    int integer(int current);
    /// True when the next line's first word reads as the integer 1.
    bool flag();
    /// The first word of the next line as a real; 0 when missing, `current` when not finite.
    double real(double current);
    /// The next line's words into the six fields in order (see `fill`).
    template <typename T>
    void record(Attribute<T>& field) {
        std::vector<std::string> line;
        if (words(line)) fill(line, field);
    }
    /// Words into the six fields of a record in order; fields without a word, and those whose word
    /// is no finite number, keep their values.
    template <typename T>
    static void fill(const std::vector<std::string>& line, Attribute<T>& field) {
        T* fields[] = {&field._initial, &field._value, &field._increment,
                       &field._lower,   &field._upper, &field._period};
        for (size_t k = 0; k < line.size() && k < 6; ++k) parse(line[k], *fields[k]);
    }

private:
    static bool parse(const std::string& word, int& value);
    static bool parse(const std::string& word, double& value);
    /// The next line, cut at MAX_LINE characters; false at the end of the stream.
    bool next_line(std::string& line);

    std::istream& _in;
};

}  // namespace ravol
