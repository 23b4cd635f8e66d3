#pragma once

#include <fstream>
#include <functional>
#include <string>

namespace ravol {

class Tracer;

/// An open batch file read line by line, shared by the readers of its sections. Lines end with "\n",
/// "\r\n" or a lone "\r"; a UTF-8 byte-order mark that opens the file is dropped; every line is trimmed
/// of blanks and tabs; empty lines and lines starting with "#" are skipped. Every other line is a
/// section header ("[GLOBAL]" or "[NEW_SEQ]", written so, alone or before a comment starting with "#")
/// or a keyword line "KEY = value", split at its first "=", whose keyword acts in the section where it
/// stands and whose value it takes; anything else stops the reading with one error naming the file, the
/// line and why. The line buffer keeps the last significant line read (empty at the end of the file), so
/// that the reader of the next section sees the header that ended the previous one. A line longer than
/// MAX_LINE_LENGTH ends the reading as the end of the file would, and is reported.
class BatchFile {
public:
    inline static const std::string GLOBAL_HEADER = "[GLOBAL]";
    inline static const std::string SEQUENCE_HEADER = "[NEW_SEQ]";

    using KeyFilter = std::function<bool(const std::string& key)>;
    /// What a section reads: its name as the messages give it ("the [GLOBAL] section"), the keys that
    /// act in it and those of them that take a number.
    struct Section {
        std::string name;
        KeyFilter isKeyword;
        KeyFilter takesNumber;
    };

    /// Opens the file; a folder is left unopened.
    explicit BatchFile(const std::string& path);

    bool isOpen() const { return _stream.is_open(); }
    const std::string& path() const { return _path; }
    /// Why the file did not open: "<path> is a folder, not a regular file" (or another kind), or the
    /// path and the system's reason.
    const std::string& openFailure() const { return _openFailure; }
    /// False once the stream has failed or met the end of the file.
    bool good() const { return _stream.good(); }
    /// Reads the next significant line into the buffer; false (and an empty buffer) at the end.
    bool nextLine();
    /// True once a line longer than MAX_LINE_LENGTH was met.
    bool hasLongLine() const { return _longLine; }
    /// The refusal of the file for its overlong line.
    std::string longLineMessage() const;
    const std::string& line() const { return _line; }
    /// The section header the buffered line opens, GLOBAL_HEADER or SEQUENCE_HEADER; empty for any
    /// other line and at the end of the file.
    const std::string& header() const { return _header; }
    /// The refusal of the buffered line when it starts with "[" but is no section header; empty
    /// otherwise.
    std::string headerRefusal() const;
    void close() { _stream.close(); }

    /// Hands every keyword line of the section `here` to `apply` (line, key, value) until the next
    /// "[NEW_SEQ]" header (left in the buffer) or the end of the file. Refused with one error naming the
    /// file and the line, which stops the reading: a line that is neither a keyword line nor a header
    /// (no "=", or nothing before it), a header misspelt or followed by anything but a comment, a second
    /// "[GLOBAL]"; a key that does not act in `here` (unknown, misspelt, or one of the section `other`);
    /// a key that takes a whole number (`BatchInput::takesWholeNumber`) with a value that is none or one
    /// beyond what its field holds (`BatchInput::wholeNumberRefusal`); a key that takes a number of the
    /// section with a value that is no such number (empty included); a text key without a value, or with one
    /// that starts with "=". False at such a refusal, as soon as `apply` answers false, and with an error at
    /// an overlong line.
    using KeywordHandler =
        std::function<bool(const std::string& line, const std::string& key, const std::string& value)>;
    bool readKeywords(Tracer& tracer, const Section& here, const Section& other, const KeywordHandler& apply);
    /// "Value refused in batch file <path>, line '<current line>': " followed by `reason`.
    std::string valueRefusal(const std::string& reason) const;
    /// "batch file <path>, line '<line>'", each control character of the line but a tab shown as its
    /// code ("\x1A"), so that a line of a stray byte is not quoted as ''.
    static std::string place(const std::string& path, const std::string& line);
    /// "Missing [GLOBAL] section in batch file <path>, line '<current line>'", the line that stands where
    /// the section opens; "...<path>: it holds no line but blanks and comments" at the end of the file.
    std::string missingGlobalMessage() const;
    /// "Missing [NEW_SEQ] section in batch file <path>: it ends with its [GLOBAL] section" at the end of
    /// the file; with ", line '<current line>'" as above otherwise.
    std::string missingSequenceMessage() const;

    /// Splits a keyword line at its first "=" into the trimmed key and value; false when the line holds
    /// no "=".
    static bool splitKeyValue(const std::string& line, std::string& key, std::string& value);
    /// `text` as one finite real (`parseRealValue`: the whole text, blanks and a comment aside).
    static bool readNumber(const std::string& text, double& number);
    /// The text before the first ";" of `rest`, trimmed; `rest` becomes what follows that ";". Without
    /// a ";" the field is the whole of `rest`, which stays unchanged.
    static std::string takeField(std::string& rest);

private:
    /// "<what> refused in batch file <path>, line '<current line>': " followed by `reason`.
    std::string refusal(const std::string& what, const std::string& reason) const;
    /// "Missing <header> section in batch file <path>", then the current line or, at the end of the
    /// file, ": " and `atEnd`.
    std::string missingSectionMessage(const std::string& header, const std::string& atEnd) const;
    /// The refusal of the buffered line as a keyword line of `here`, empty when it acts; `key` and
    /// `value` receive its parts.
    std::string keywordLineRefusal(const Section& here, const Section& other, std::string& key,
                                   std::string& value) const;
    /// The reason why `key` cannot act in `here`, empty when it does.
    static std::string keywordRefusal(const std::string& key, const Section& here, const Section& other);
    /// The reason to refuse `value` for `key`, empty when it is taken.
    static std::string valueRefusalReason(const std::string& key, const std::string& value,
                                          const KeyFilter& takesNumber);

    std::string _path;
    std::ifstream _stream;
    std::string _openFailure;
    std::string _line;
    std::string _header;
    /// Why the buffered line, which starts with "[", opens no section; empty otherwise.
    std::string _headerReason;
    bool _atStart = true;
    bool _longLine = false;
};

}  // namespace ravol
