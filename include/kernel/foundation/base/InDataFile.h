#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "kernel/foundation/base/BaseDataFile.h"

namespace ravol {

class TakenFile;
class TakenFileBuffer;

/// Reader of a keyword text file. Hands out data lines (neither empty nor comments), trimmed, a UTF-8
/// byte-order mark at the start of the file dropped; looks keys and sections up from the beginning of
/// the file (the first match wins) and reads typed values and fields of the current line. Numbers never
/// depend on the process locale.
/// A file that cannot be opened leaves the stream failed, and every read then fails; so does a file
/// once a line longer than MAX_LINE_LENGTH was met, which its reader then reports. A file already taken
/// (`TakenFile`) is read from its start, under the path it was taken under.
class InDataFile : public BaseDataFile, public std::ifstream {
public:
    explicit InDataFile(const std::string& path);
    explicit InDataFile(const TakenFile& file);
    ~InDataFile() override;

    /// True when the file was opened or taken.
    bool is_open() const { return _taken != nullptr || std::ifstream::is_open(); }

    /// The next data line, also kept as the current line; false (and empty) at the end of the file.
    bool readLine(std::string& line);
    bool skipLine();
    const std::string& currentLine() { return _currentLine; }
    /// True once a line longer than MAX_LINE_LENGTH was met.
    bool hasLongLine() const { return _longLine; }
    /// The refusal of the file for its overlong line.
    std::string longLineMessage() const { return lineTooLongMessage(getFileName()); }
    /// A reader's result: `read`, or false with the long-line refusal in `message` once an overlong line
    /// was met, whatever the reader made of the lines before it.
    bool finish(bool read, std::string& message) const;

    /// Finds the first keyword line of `key`; it becomes the current line and reading goes on after it.
    bool findKey(const std::string& key, std::string& value);
    /// Key lookups see only the lines of the sections whose line begins with `~name`; empty (the default)
    /// for the whole file. Sections are still found anywhere.
    void setKeySection(const std::string& name) { _keySection = name; }
    bool hasKey(const std::string& key);
    /// Finds the section line; the next readLine gives the line after it.
    bool findSection(const std::string& name);

    /// Typed values of a key. The output starts as the type's missing value (INT_MAX, 2147483647, 1e30,
    /// "??"). With `skipLeading`, characters before the first one of the type's character set are dropped.
    /// A number is the whole value (a comment after a blank and "#" aside), a real one finite: "1e3",
    /// "0x10", "5.0" or "12abc" are no whole numbers, "45,5", "0.5abc", "5 6", "nan" or "1e400" no reals;
    /// they are refused, with the reason in `valueRefusal`, rather than read by their leading characters.
    bool getInt(const std::string& key, int32_t& value, bool skipLeading = false);
    bool getUInt(const std::string& key, uint32_t& value, bool skipLeading = false);
    bool getDouble(const std::string& key, double& value, bool skipLeading = false);
    /// The first value a number getter refused in this file: its key, the value and the numbers it
    /// takes; empty when none was. A reader that takes a missing key as a default tells with it a value
    /// written wrong from a value not written.
    const std::string& valueRefusal() const { return _valueRefusal; }
    bool getString(const std::string& key, std::string& value, bool skipLeading = false);

    /// The number of fields of the current line: its words, or one more than its delimiters.
    int columnCount(char delimiter = 0) const;
    /// Field `n` (from 1) of the current line; `delimiter` 0 means fields separated by white space. A
    /// number is the whole field, blanks around it aside ("30x", "45,5" or "1 2" between delimiters are
    /// refused); a text is the field's first word.
    bool getColumnInt(int n, int32_t& value, char delimiter = 0);
    bool getColumnUInt(int n, uint32_t& value, char delimiter = 0);
    bool getColumnDouble(int n, double& value, char delimiter = 0);
    bool getColumnString(int n, std::string& value, char delimiter = 0);

    static const std::string INTEGER_CHARS;
    static const std::string UNSIGNED_CHARS;
    static const std::string REAL_CHARS;
    static const std::string NAME_CHARS;

private:
    template <typename Predicate>
    bool findLine(Predicate matches);
    void rewind();
    /// The value of `key`, reduced by `skipLeading` to start at a character of `set`; empty when not found.
    bool findValue(const std::string& key, const std::string& set, bool skipLeading, std::string& value);
    /// The n-th field of the current line, trimmed, or false when there is none or it is blank.
    bool column(int n, char delimiter, std::string& field) const;
    /// `value` from the whole of `text` read by `parse`, else false with the refusal naming `key` and
    /// what it takes, `expected`.
    template <typename Number, typename Parse>
    bool wholeValue(const std::string& key, const std::string& text, const char* expected, Parse parse,
                    Number& value);

    std::unique_ptr<TakenFileBuffer> _taken;
    std::string _currentLine;
    std::string _valueRefusal;
    std::string _keySection;
    bool _longLine = false;
    /// True until the first line of the file (read again after each rewind) is read.
    bool _atStart = true;
};

}  // namespace ravol
