#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace ravol {

class CellOrder;
class GridReal;

/// Reads the value section of a grid text file from the stream's present position: white-space
/// separated words, or one line per node. Counts line ends from the `linesBefore` that precede the
/// position, so that a bad value is located by its line in the file. A word is never longer than
/// MAX_WORD characters: a longer one comes out empty, which no number reader accepts, so a file
/// without blanks cannot make the scanner allocate wildly.
class GridTextScanner {
public:
    static constexpr size_t MAX_WORD = 256;

    explicit GridTextScanner(std::istream& in, int64_t linesBefore = 0)
        : _buffer(in.rdbuf()), _lines(linesBefore) {}

    /// The next word; false at the end of the input.
    bool nextWord(std::string& word);
    /// The first word of the next line (empty for a blank line), the rest of the line skipped;
    /// false when the input is already at its end.
    bool nextLineFirstWord(std::string& word);

    /// Reads reals into the nodes of `grid` in `order` until every node has one or a word is not a
    /// number, which `fault` then names; a value equal to `nullValue` is stored undefined. Returns the
    /// number of nodes read.
    int64_t readNodes(GridReal& grid, const CellOrder& order, double nullValue);
    /// Reads one line per node of `grid` in `order`, each holding `perLine` values (one per variable):
    /// the first is the node's; a word equal to the undefined text of its variable (`undefinedTexts`,
    /// by rank; the last one for the ranks beyond, none when empty) stands for no value. Stops at the end of
    /// the input or at the first faulty line, which `fault` then names. Returns the number of nodes read.
    int64_t readNodeLines(GridReal& grid, const CellOrder& order, size_t perLine,
                          const std::vector<std::string>& undefinedTexts);
    /// True when only blanks follow; otherwise false, and `fault` names the first word and its line.
    bool endsHere();
    /// Why the last read stopped before the end of its nodes, or what follows them; empty otherwise.
    const std::string& fault() const { return _fault; }
    /// The word that stopped the last read, not being a value; empty when none did.
    const std::string& refusedWord() const { return _refusedWord; }
    /// True when the last read stopped at a line holding another number of values than it should.
    bool countFault() const { return _countFault; }
    /// "We read <count> values (<expected> expected)."
    static std::string countMessage(int64_t count, int64_t expected);
    /// True and the value when `word` is a whole real that a grid may hold: the undefined 1e30 or a
    /// finite value within the limits of grid input.
    static bool parseValue(const std::string& word, double& value);

    /// True when the file read by `in` has at least one byte left per node after the present position: a
    /// header announcing more is refused before anything is allocated.
    static bool fitsInFile(std::istream& in, int64_t nodes);

    /// Line ends passed so far, those before the stream's first position included.
    int64_t linesPassed() const { return _lines; }
    /// Number of line ends before `position` in the file read by `in`: the lines of a header. The stream
    /// is left at `position`; a stream without a position (at its end, or failed) is left as it is.
    static int64_t linesBefore(std::istream& in, std::streamoff position);

private:
    int next();
    int peek();
    void readWord(std::string& word);
    /// The words of the rest of the present line, the line end passed; keeps the first `kept` of
    /// them and returns how many there are.
    size_t lineWords(std::vector<std::string>& words, size_t kept);
    bool faultAt(int64_t line, const std::string& text);
    bool refuseWord(int64_t line, const std::string& word);
    void clearFault();
    /// Reads the next line as a node's: its value in `value`; false, with the fault, when the line
    /// does not hold `perLine` values.
    bool valueLine(size_t perLine, const std::vector<std::string>& undefinedTexts,
                   std::vector<std::string>& words, double& value);

    std::streambuf* _buffer;
    int64_t _lines = 0;
    std::string _fault;
    std::string _refusedWord;
    bool _countFault = false;
};

}  // namespace ravol
