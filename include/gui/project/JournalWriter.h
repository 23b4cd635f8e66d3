#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ravol {

class FileReplacement;
struct RGBColor;

/// Writes a journal: the recipe of a project, one parameter value a line followed by a comment that
/// names it, so that a person can read and edit it and `JournalReader` can read it back by position.
/// A line is the value in a column of 15 characters, " #" and the labels of the open sections and of
/// the item joined by " / ". Values are right-aligned in their column until the first integer item,
/// and left-aligned from then on for the writer's whole life, across `close` and `open`.
/// Numbers are written in the "C" locale; texts are UTF-8 and written unchanged; lines end with "\n".
/// The file is never written in place: `open` copies it into a new file beside it, and `close` puts
/// that file in its place, so a link planted at the journal's name is replaced, never followed, and
/// a failed write leaves the journal as it was.
/// The writer shows and logs nothing: `reset` and `open` answer true on failure, and `hasFailed`
/// tells whether a line could not be written since the last `open`. It keeps the journal's whole
/// text as well (`text`), so that its owner can hold the journal whatever became of the file.
class JournalWriter {
public:
    explicit JournalWriter(std::string fileName = {});
    /// Closes the file when it is open.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void setFileName(const std::string& fileName) { _fileName = fileName; }
    const std::string& fileName() const { return _fileName; }
    bool isOpen() const { return _open; }

    /// Creates the file or empties it, then closes it; true, changing nothing, when the writer is
    /// open or the file cannot be created or emptied.
    bool reset();
    /// Opens the file for appending, creating it when missing; true when the writer is already open
    /// (the file stays open) or the file cannot be opened.
    bool open();
    /// Opens the journal as its owner holds it, `recorded`, whatever stands at the file's name: the
    /// new file starts with it. Open even when the file cannot be made, so that `text` still takes
    /// the lines; true then, and `hasFailed` stays true until the next `open`.
    bool open(const std::string& recorded);
    /// Closes the file when it is open: what was written since `open` joins the journal only now,
    /// and only when every line could be written.
    void close();

    /// Section titles prefix the labels of the items written until the matching `endSection`.
    void beginSection(const std::string& title);
    /// Closes the innermost section; nothing on an empty stack.
    void endSection();

    /// Item lines. While the writer is closed they write nothing.
    void writeBool(const std::string& label, bool value);
    /// Switches the writer to left alignment, for this item already.
    void writeInt(const std::string& label, int32_t value);
    /// The shortest text that reads back to the same double (0.5, 2.5e-05, 1e+30, 4000123.51).
    void writeDouble(const std::string& label, double value);
    void writeText(const std::string& label, const std::string& value);
    /// The three components with two decimals, separated by blanks (1.00 0.50 0.00).
    void writeVector(const std::string& label, const RGBColor& value);
    /// A line with nothing on it, which sets one part of a journal off from the next.
    void writeEmptyLine();

    /// True when a line written or the closing since the last successful `open` failed (a full
    /// disk, for one), so that the project can report a journal it could not write.
    bool hasFailed() const { return _failed; }
    /// The journal since the last `open`: what it started from and every line written since.
    const std::string& text() const { return _text; }
    /// Why the last `reset`, `open` or write since it failed, in the words of the call that failed;
    /// empty when none did.
    const std::string& failure() const { return _failure; }

private:
    static constexpr size_t VALUE_WIDTH = 15;

    /// Puts `line` into the text and into the file, when it is open.
    void put(const std::string& line);
    /// Reads what the journal file holds into `recorded`; false when it cannot be read.
    bool readRecorded(std::string& recorded);
    /// Starts the new file with `recorded`. A journal that holds records goes on left aligned, as its
    /// first item, the seed, left it: a sequence appended in a later session lines up as one appended
    /// in the session that began the journal.
    bool copyRecorded(const std::string& recorded);
    /// Keeps the first reason since `reset` or `open`; false.
    bool fail(const std::string& reason);
    /// The system's reason of the call that just failed; false.
    bool failWithErrno();

    std::string _fileName;
    std::ofstream _out;
    /// The new file while the writer is open.
    std::unique_ptr<FileReplacement> _replacement;
    std::vector<std::string> _labels;
    std::string _text;
    bool _open = false;
    bool _leftAligned = false;
    bool _failed = false;
    std::string _failure;
};

}  // namespace ravol
