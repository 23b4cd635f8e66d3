/*
 * Holds the shared groundwork for text data files: trimming, cutting comments, parsing numbers,
 * reading lines of bounded length and matching a line against a key or section. Numbers pass
 * through withoutComment before the exact parsers see them. BaseDataFile adds the comment,
 * separator and section characters that decide how a line is understood, and its tests trim the
 * line first, so indentation does not matter. textFileProblem puts into words why a file cannot be
 * used as text.
 */
#include "kernel/foundation/base/BaseDataFile.h"

#include <filesystem>
#include <fstream>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

std::string trimLeft(const std::string& text, const std::string& set) {
    const size_t start = text.find_first_not_of(set);
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trimRight(const std::string& text, const std::string& set) {
    const size_t end = text.find_last_not_of(set);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string trim(const std::string& text, const std::string& set) {
    // One copy: the text files of a state hold a value a line, hundreds of thousands of them.
    const size_t start = text.find_first_not_of(set);
    if (start == std::string::npos) return std::string();
    // The search from the end cannot fail here, since start has already found a character to keep.
    return text.substr(start, text.find_last_not_of(set) - start + 1);
}

// A '#' opens a comment only after a blank or a tab: "12 # m" becomes "12 " with its blank kept,
// while "a#1" and a text that begins with '#' stay whole.
std::string withoutComment(const std::string& text) {
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
        if (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) return text.substr(0, at);
    }
    return text;
}

std::string shownValue(const std::string& text) {
    return text.size() > SHOWN_VALUE_LENGTH ? text.substr(0, SHOWN_VALUE_LENGTH) + "..." : text;
}

bool parseRealValue(const std::string& text, double& value) {
    return NumberText::parseDoubleExact(withoutComment(text), value);
}

bool parseWholeValue(const std::string& text, int64_t& value) {
    return NumberText::parseInt64Exact(withoutComment(text), value);
}

std::string wholeValueRefusal(const std::string& key, const std::string& value) {
    return key + " takes a whole number, not '" + value + "'";
}

std::string realValueRefusal(const std::string& key, const std::string& value) {
    return key + " takes a finite number, not '" + value + "'";
}

// Works like std::getline on the raw buffer, but with a length limit and three line endings. The
// sentry is told not to skip white space, so leading blanks and empty lines survive.
LineRead readBoundedLine(std::istream& in, std::string& line) {
    line.clear();
    const std::istream::sentry ready(in, true);
    if (!ready) return LineRead::End;
    std::streambuf* buffer = in.rdbuf();
    constexpr int END = std::char_traits<char>::eof();
    bool extracted = false;
    for (int c = buffer->sbumpc(); c != END; c = buffer->sbumpc()) {
        if (c == '\n') return LineRead::Line;
        // A lone '\r' ends a line as '\r\n' does (old Mac files).
        if (c == '\r') {
            // sgetc only peeks, so a character other than '\n' stays in place as the start of the
            // next line.
            if (buffer->sgetc() == '\n') buffer->sbumpc();
            return LineRead::Line;
        }
        // Tested before the append, so a line of exactly MAX_LINE_LENGTH characters passes and one
        // more fails the stream.
        if (line.size() == MAX_LINE_LENGTH) {
            in.setstate(std::ios::failbit);
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
        extracted = true;
    }
    // As std::getline: the end of the input fails the stream only when it ends no line.
    in.setstate(extracted ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
    // A file that ends in "ab" without a line end gives Line with "ab"; the next call gives End,
    // because the sentry fails on the eofbit.
    return extracted ? LineRead::Line : LineRead::End;
}

namespace {

std::string longLineText() {
    return "line longer than " + NumberText::integer(static_cast<int64_t>(MAX_LINE_LENGTH)) + " characters";
}

/// Bytes looked at for a NUL: text files never hold one, UTF-16 text has one in every ASCII character.
constexpr std::streamsize TEXT_PROBE_BYTES = 4096;

}  // namespace

std::string lineTooLongMessage(const std::string& path) {
    return "Error: " + longLineText() + " in file " + path;
}

// An empty result means that no problem was found. The checks run from the path to the content, so
// the first cause met is the one reported.
std::string textFileProblem(const std::string& path) {
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    // Tested before the file type, so that a missing path is not described as something other than
    // a regular file.
    if (error || !std::filesystem::exists(path, error)) return "cannot be opened";
    // A folder or a device is not opened here: a FIFO would block.
    if (!regular) return "not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be opened";
    std::string probe(static_cast<size_t>(TEXT_PROBE_BYTES), '\0');
    in.read(probe.data(), TEXT_PROBE_BYTES);
    probe.resize(static_cast<size_t>(in.gcount()));
    if (probe.find('\0') != std::string::npos) return "not a text file";
    // A file shorter than the probe leaves eofbit and failbit set; without the clear, the seek
    // would fail and no line would be read.
    in.clear();
    in.seekg(0);
    std::string line;
    LineRead read = LineRead::Line;
    // The body is empty on purpose: the lines are read only to learn how the last read ended.
    while ((read = readBoundedLine(in, line)) == LineRead::Line) {
    }
    return read == LineRead::TooLong ? longLineText() : std::string();
}

BaseDataFile::BaseDataFile(const std::string& fileName) : _fileName(fileName) {}

bool BaseDataFile::isComment(const std::string& line) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    return !trimmed.empty() && trimmed.front() == _commentChar;
}

// With a separator the key is all that stands before its first occurrence; with '\0' as separator
// the key's own length marks the split. For "WIDTH 50" and key "WIDTH" the split is at 5 and the
// value starts at 6.
bool BaseDataFile::parseKeyLine(const std::string& line, const std::string& key, std::string& value) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    if (trimmed.empty()) return false;
    size_t position = key.size();
    if (_separatorChar != '\0') {
        position = trimmed.find(_separatorChar);
        if (position == std::string::npos) return false;
    }
    if (trim(trimmed.substr(0, position), DATA_FILE_TRIM_SET) != key) return false;
    // A bare key still matches and leaves value as it was. Without this test, "KEY" with no
    // separator would ask for substr(4) of three characters, which throws.
    if (trimmed.size() > key.size() + 1) value = trim(trimmed.substr(position + 1), DATA_FILE_TRIM_SET);
    return true;
}

bool BaseDataFile::isSection(const std::string& line, const std::string& section) const {
    const std::string trimmed = trim(line, DATA_FILE_TRIM_SET);
    // The name must follow the section character at once; what comes after the name is not
    // compared.
    return !trimmed.empty() && trimmed.front() == _sectionChar &&
           trimmed.compare(1, section.size(), section) == 0;
}

}  // namespace ravol
