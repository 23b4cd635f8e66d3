#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace ravol {

/// The UTF-8 byte-order mark that editors on Windows write at the start of a text file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
/// Characters removed at both ends of every line of a keyword text file.
inline const std::string DATA_FILE_TRIM_SET = " \t\r\n";

/// The text without its leading and trailing characters that belong to `set`.
std::string trim(const std::string& text, const std::string& set);
/// The text without its leading characters that belong to `set`.
std::string trimLeft(const std::string& text, const std::string& set);
/// The text without its trailing characters that belong to `set`.
std::string trimRight(const std::string& text, const std::string& set);
/// The text up to a "#" that follows a blank or a tab: a value without the comment written after it.
std::string withoutComment(const std::string& text);
/// A refused value as a message shows it: whole up to SHOWN_VALUE_LENGTH characters, cut there with
/// "..." after them otherwise, so that a damaged line never floods a message.
std::string shownValue(const std::string& text);
inline constexpr size_t SHOWN_VALUE_LENGTH = 80;
/// A real written as a value or a field: the whole text, blanks and a comment after a blank and "#"
/// aside, and finite. "45,5", "0.5abc", "5 6", "nan", "inf", "1e400" and "" are no reals.
bool parseRealValue(const std::string& text, double& value);
/// A whole number written as a value, read as `parseRealValue` reads a real: "12" and " 12 " are 12;
/// "12.0", "2.7", "1e3", "12abc" and "" are no whole numbers.
bool parseWholeValue(const std::string& text, int64_t& value);
/// Why a value is refused: "<key> takes a whole number, not '<value>'" and "<key> takes a finite
/// number, not '<value>'".
std::string wholeValueRefusal(const std::string& key, const std::string& value);
std::string realValueRefusal(const std::string& key, const std::string& value);

/// Longest line a text reader takes [bytes]: far beyond any keyword or row line, short enough that a
/// file without line ends is refused before it fills the memory.
inline constexpr size_t MAX_LINE_LENGTH = size_t{1} << 20;

/// What a bounded line read met.
enum class LineRead { Line, End, TooLong };

/// Reads up to the next line end ("\n", "\r\n" or a lone "\r", dropped) or the end of the input, like
/// std::getline, but stops with TooLong (and the stream failed) after MAX_LINE_LENGTH characters without a
/// line end.
LineRead readBoundedLine(std::istream& in, std::string& line);
/// The refusal of a file that holds a line longer than MAX_LINE_LENGTH.
std::string lineTooLongMessage(const std::string& path);

/// Why the file at `path` cannot be read as text, for a refusal: it cannot be opened, it is not a regular
/// file, it is not a text file (a NUL byte among its first bytes, as in UTF-16 or binary files) or it
/// holds an overlong line. Empty for a readable text file.
std::string textFileProblem(const std::string& path);

/// The characters that give a line of a keyword text file its meaning:
/// "#" opens a comment, "~" a section, and "=" splits a keyword line into key and value.
/// A separator of '\0' makes a key match the first characters of a line.
class BaseDataFile {
public:
    explicit BaseDataFile(const std::string& fileName);

    void setSeparator(char separator) { _separatorChar = separator; }
    char getSeparator() const { return _separatorChar; }
    const std::string& getFileName() const { return _fileName; }
    /// Why the file was not opened because it is not a regular file; empty otherwise.
    const std::string& refusal() const { return _refusal; }

    /// True when the trimmed line is not empty and begins with the comment character.
    bool isComment(const std::string& line) const;
    /// True when the line is a keyword line of `key`; `value` is set only when something follows the
    /// separator.
    bool parseKeyLine(const std::string& line, const std::string& key, std::string& value) const;
    /// True when the trimmed line is the section character followed by a text beginning with `section`.
    bool isSection(const std::string& line, const std::string& section) const;

    char _commentChar = '#';
    char _sectionChar = '~';
    char _separatorChar = '=';
    std::string _fileName;

protected:
    std::string _refusal;
};

}  // namespace ravol
