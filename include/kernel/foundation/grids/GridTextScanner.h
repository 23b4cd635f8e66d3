#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace ravol {

class CellOrder;
class GridReal;

/// Reads the value section of a grid text file from the stream's present position: white-space
/// separated words, or the first word of each line. Counts line ends, so that a bad value can be
/// located. A word is never longer than MAX_WORD characters: a longer one comes out empty, which
/// no number reader accepts, so a file without blanks cannot make the scanner allocate wildly.
class GridTextScanner {
public:
    static constexpr size_t MAX_WORD = 256;

    explicit GridTextScanner(std::istream& in) : _buffer(in.rdbuf()) {}

    /// The next word; false at the end of the input.
    bool nextWord(std::string& word);
    /// The next real, a word that is a decimal number and nothing else; false at the end of the input
    /// or on a word that is not such a number.
    bool nextReal(double& value);
    /// The first word of the next line (empty for a blank line), the rest of the line skipped;
    /// false when the input is already at its end.
    bool nextLineFirstWord(std::string& word);

    /// Reads reals into the nodes of `grid` in `order` until every node has one or a word is not a
    /// number; a value equal to `nullValue` is stored undefined. Returns the number of nodes read.
    int64_t readNodes(GridReal& grid, const CellOrder& order, double nullValue);
    /// "We read <count> values (<expected> expected)."
    static std::string countMessage(int64_t count, int64_t expected);
    /// True and the value when `word` is a whole real that a grid may hold: the undefined 1e30 or a
    /// finite value within the limits of grid input.
    static bool parseValue(const std::string& word, double& value);

    /// True when the file `path`, read by `in`, has at least one byte left per node after the present
    /// position: a header announcing more is refused before anything is allocated.
    static bool fitsInFile(std::istream& in, const std::string& path, int64_t nodes);

    /// Line ends passed so far.
    int64_t linesPassed() const { return _lines; }

private:
    int next();
    int peek();
    void readWord(std::string& word);

    std::streambuf* _buffer;
    int64_t _lines = 0;
};

}  // namespace ravol
