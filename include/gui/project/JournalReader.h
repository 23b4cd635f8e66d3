#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "gui/project/JournalFileBuffer.h"

namespace ravol {

struct RGBColor;

/// Reads a journal by position: each read takes the next value, whatever its comment says. A line
/// whose first non-blank character is "#" is a comment line and is skipped; a "*" in place of a value
/// keeps the value its target holds. After a value, the rest of its line (its comment) is skipped.
/// Numbers are read in the "C" locale, texts as UTF-8, and "\r\n" and a lone "\r" exactly as "\n".
///
/// Every read answers true on failure and changes its target only on success. A real is all that stands
/// before the comment, a finite decimal number: any other value (abc, nan, 45,5, 0.5abc, 5 6) is refused
/// at once and its refusal kept, as that of a word read as a boolean; so is a colour that is not three
/// such numbers and nothing else. A whole number is a whole word: any other word
/// (5.0, 1e3, 0x10, 5abc) is refused at once, with an error naming its line, its item and the word. At the
/// end of the file a numeric read answers false and keeps its target, and the next read answers true. Lines
/// may be of any length. The file is read a chunk at a time; a file larger than the reader's size limit is
/// not read at all. The reader shows nothing and logs only why it refuses a file or a whole number;
/// `stopReason` tells where and why the reading stopped.
class JournalReader {
public:
    /// The size limit of a new reader [bytes]: a journal takes a few kB per sequence, so this is
    /// room for thousands of runs.
    static constexpr uint64_t MAX_BYTES = uint64_t{64} << 20;

    explicit JournalReader(std::string fileName = {});
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    void setFileName(const std::string& fileName) { _fileName = fileName; }
    const std::string& fileName() const { return _fileName; }
    bool isOpen() const { return _open; }
    void setSizeLimit(uint64_t bytes) { _sizeLimit = bytes; }

    /// Opens the file from its start; true, with an error saying why, when it cannot be opened (it is
    /// missing, not a regular file, or the system refuses it) or is larger than the size limit.
    bool open();
    void close();

    /// Skips blanks and comment lines up to the next value; true when a "*" was taken (keep the
    /// value) or the file failed while skipping (the failure is then cleared).
    bool skipComments();

    /// One word among "true", "1", "t", "True", "TRUE", "T" and "false", "0", "f", "False", "FALSE",
    /// "F", compared exactly; any other word fails, "*" included, and is handed back in `word`.
    bool readBool(bool& target, std::string* word = nullptr);
    /// A word that is a decimal number from -2147483648 to 2147483647.
    bool readInt(int32_t& target);
    /// A word that is a decimal number from 0 to 2147483647, into a signed field. Any other word fails
    /// the read at once and keeps the target; it is handed back in `word` when one is given (the
    /// caller then tells why it refuses it), else refused with an error. The next read goes on with
    /// the next line.
    bool readUnsigned(int32_t& target, std::string* word = nullptr);
    /// The value before the comment, a finite real; any other value fails the read at once and keeps
    /// the target. The next read goes on with the next line.
    bool readDouble(double& target);
    /// The value before the comment, three finite reals; any other value fails the read at once and
    /// keeps the target. The next read goes on with the next line.
    bool readVector(RGBColor& target);
    /// The characters up to the next white space.
    bool readWord(std::string& target);
    /// The rest of the line, cut at its first "#", without the blanks at its end.
    bool readLine(std::string& target);
    /// The label of the next value, without taking it: the comment of the next line that is not blank
    /// nor a comment line; empty when that line has none or the file ends first.
    std::string nextLabel();
    /// The line on which the value of the last read lies, from 1.
    int64_t line() const { return _line; }
    /// The comment after the value of the last read, which names its item ("Wells / Count"); empty
    /// when its line has none.
    const std::string& label() const { return _label; }
    /// True when the last read met the end of the file where its value should stand.
    bool endedBeforeValue() const { return _ended; }
    /// The error of the last value refused since the file was opened; empty when none was. Only a
    /// refused whole number is logged: a boolean or a real that does not parse may be an older
    /// layout that the caller recognises.
    const std::string& refusal() const { return _refusal; }
    /// Why the reading stopped, for a journal refused without another word: the value refused on
    /// the line of the last read ("Refused <label> on line <n> of <file>: <value> (<what is
    /// needed>)"), the end of the file before a value, or the line and label of the last read.
    std::string stopReason() const;
    /// True when the reading stopped on a value it refused or at the end of the file.
    bool stoppedOnValue() const;

private:
    /// The common read: a failed reader answers true; a "*" keeps the target; otherwise `extract`
    /// takes the value and answers.
    template <typename Extract>
    bool read(Extract extract);
    /// The value that stands before the comment of the next line, trimmed; false at the end of the
    /// file, where nothing is taken.
    bool takeValue(std::string& value);
    /// The value before the comment read by `parse`, which answers whether it took it; a value it does
    /// not take is refused at once as not what `need` says.
    template <typename Parse>
    bool readValue(Parse parse, const char* need);
    /// A whole number from `low` to 2147483647, as `readUnsigned` tells.
    bool readWhole(int32_t& target, int32_t low, std::string* word);
    /// The rest of the current line, whatever its length, its line end dropped; `_label` becomes its
    /// comment.
    std::string takeRestOfLine();
    /// Keeps the refusal of `value` on the line of the last read, naming its label.
    void note(const std::string& value, const std::string& need);
    void skipRestOfLine() { takeRestOfLine(); }

    std::string _fileName;
    uint64_t _sizeLimit = MAX_BYTES;
    JournalFileBuffer _buffer;
    std::istream _in{&_buffer};
    int64_t _line = 0;
    std::string _label;
    /// The last label met, for a file that ends where a value should stand.
    std::string _lastLabel;
    std::string _refusal;
    int64_t _refusalLine = 0;
    bool _ended = false;
    bool _open = false;
};

}  // namespace ravol
