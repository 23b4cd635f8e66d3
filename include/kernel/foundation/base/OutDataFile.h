#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "kernel/foundation/base/BaseDataFile.h"

namespace ravol {

/// Writer of a keyword text file: comment, keyword, section and free lines, each ended with "\n"
/// and flushed at once, plus aligned fields for tables. Numbers never depend on the process locale.
/// A file that cannot be created leaves the stream failed; writes are then lost without a report.
/// `replace` writes a whole file that may take the place of a good one and says why it could not.
class OutDataFile : public BaseDataFile, public std::ofstream {
public:
    explicit OutDataFile(const std::string& path);

    /// Writes what `fill` writes into a temporary file beside `path`, which takes its place only once
    /// every line reached it (`FileReplacement`): a link planted at the name is replaced, never
    /// followed, and a failed write leaves the former file as it was. Empty when the file is in
    /// place; otherwise why not, naming the file, with the reason the failing call gave.
    static std::string replace(const std::string& path, const std::function<void(OutDataFile&)>& fill);

    /// "# " and the text.
    void writeComment(const std::string& text);
    /// key=text
    void writeString(const std::string& key, const std::string& text);
    void writeInt(const std::string& key, int32_t value);
    void writeUInt(const std::string& key, uint32_t value);
    /// key=value, in the shortest text that reads back to the same double when `precision` is -1,
    /// otherwise fixed with `precision` decimals.
    void writeDouble(const std::string& key, double value, int precision = -1);
    /// The text as it stands.
    void writeLine(const std::string& text);
    /// Not a whole line: the text right-aligned in `width` columns (none when 0) and one blank.
    void writeText(const std::string& text, int width);
    /// "~" and the name.
    void writeSection(const std::string& name);
    /// "# " and 69 "=".
    void writeSeparator();
    /// Not a whole line: the value and one blank. With a positive width the value is right-aligned in fixed
    /// notation with `precision` decimals (the current precision when 0), and that format stays on the file.
    void writeValue(double value, int width, int precision);

private:
    /// Keeps the system's reason of the first write that failed, read at once.
    void noteFailure();
    /// Closes the file; the reason of the first failed write, empty when every write reached the file.
    std::string finish();

    /// A failed write whose reason was not read when it failed.
    static constexpr int UNKNOWN_REASON = -1;
    int _writeError = 0;
};

}  // namespace ravol
