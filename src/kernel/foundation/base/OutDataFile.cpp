/*
 * Writes text data files line by line or as table fields, and keeps the reason of the first write
 * that failed. The write methods return nothing; finish flushes, closes and gives the failure
 * text, empty on success. Through replace, the content goes to a temporary file that takes the
 * target's place only after finish reports no error.
 */
#include "kernel/foundation/base/OutDataFile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <locale>
#include <system_error>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

OutDataFile::OutDataFile(const std::string& path) : BaseDataFile(path) {
    imbue(std::locale::classic());
    // A pipe would block the open and a device must not be written over.
    _refusal = nonRegularFileRefusal(path);
    if (_refusal.empty())
        open(path, std::ios::out | std::ios::trunc);
    else
        setstate(std::ios::failbit);
}

// Returns an empty string on success, else the reason. On each early return the replacement's
// destructor removes the temporary, and the target keeps its old content.
std::string OutDataFile::replace(const std::string& path, const std::function<void(OutDataFile&)>& fill) {
    FileReplacement replacement(path);
    if (replacement.tempPath().empty()) return replacement.refusal();
    {
        OutDataFile file(replacement.tempPath());
        if (file.is_open()) fill(file);
        // If the open failed, `fill` was not run, and errno still holds the cause.
        const std::string failure = file.is_open() ? file.finish() : std::string(std::strerror(errno));
        if (!failure.empty()) return "Cannot write " + path + ": " + failure;
    }
    if (!replacement.commit()) return replacement.commitFailure();
    return {};
}

void OutDataFile::noteFailure() {
    // A stream that went bad earlier, where no reason was read, has none to give.
    if (_writeError == 0 && bad()) _writeError = errno != 0 ? errno : UNKNOWN_REASON;
}

std::string OutDataFile::finish() {
    // Cleared before each step, so that a code noted afterwards comes from that step and not from
    // an older call.
    errno = 0;
    flush();
    noteFailure();
    errno = 0;
    close();
    // Wider than noteFailure: fail() also catches a stream that refused output without going bad.
    // An earlier reason is kept.
    if (_writeError == 0 && fail()) _writeError = errno != 0 ? errno : UNKNOWN_REASON;
    if (_writeError == 0) return {};
    return _writeError == UNKNOWN_REASON ? "not every line reached it" : std::strerror(_writeError);
}

void OutDataFile::writeLine(const std::string& text) {
    *this << text << '\n';
    errno = 0;
    // Flushing each line makes a failed write show here, while errno can still name its cause.
    flush();
    noteFailure();
}

void OutDataFile::writeComment(const std::string& text) {
    writeLine(std::string(1, _commentChar) + " " + text);
}

void OutDataFile::writeString(const std::string& key, const std::string& text) {
    writeLine(key + _separatorChar + text);
}

void OutDataFile::writeInt(const std::string& key, int32_t value) {
    writeString(key, NumberText::integer(value));
}

void OutDataFile::writeUInt(const std::string& key, uint32_t value) {
    writeString(key, NumberText::integer(value));
}

// A precision of -1 writes the shortest digits that read back as the same double; other values
// give the number of decimals.
void OutDataFile::writeDouble(const std::string& key, double value, int precision) {
    writeString(key, precision == -1 ? NumberText::roundTrip(value) : NumberText::fixed(value, precision));
}

void OutDataFile::writeText(const std::string& text, int width) {
    *this << std::right << std::setw(width > 0 ? width : 0) << text << ' ';
    noteFailure();
}

void OutDataFile::writeSection(const std::string& name) {
    writeLine(std::string(1, _sectionChar) + name);
}

void OutDataFile::writeSeparator() {
    writeLine(std::string(1, _commentChar) + " " + std::string(69, '='));
}

// With a width, the field is right-aligned and followed by a blank: 3.14159 with width 8 and
// precision 2 gives four blanks, "3.14" and a blank. Without one, the stream's current format
// applies.
void OutDataFile::writeValue(double value, int width, int precision) {
    if (width > 0) {
        *this << std::fixed;
        // A precision of 0 or less keeps the one already set on the stream.
        if (precision > 0) *this << std::setprecision(precision);
        *this << std::right;
        // Tables run to millions of fields: std::to_chars writes the digits of "%.*f" without the
        // stream's formatting machinery.
        std::array<char, 128> digits;
        const auto [end, error] =
            std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed,
                          static_cast<int>(this->precision()));
        // Numbers with more digits than the array holds, such as 1e200, go on to the stream's own
        // formatting below.
        if (error == std::errc()) {
            const auto length = static_cast<int>(end - digits.data());
            // A number wider than the field gets no padding and is written in full.
            for (int pad = length; pad < width; ++pad) put(' ');
            write(digits.data(), end - digits.data());
            put(' ');
            noteFailure();
            return;
        }
        *this << std::setw(width);
    }
    *this << value << ' ';
    noteFailure();
}

}  // namespace ravol
