/*
 * Writes journal lines made of a value, "#" and a path of labels to a temporary file, which
 * replaces the journal only when close() commits it. Opening first copies the recorded text there,
 * and each line is appended and flushed after it. A failure stops further writes and the commit.
 * Sections must be opened and closed in pairs, since the label path is the whole stack of titles.
 */
#include "gui/project/JournalWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

JournalWriter::JournalWriter(std::string fileName) : _fileName(std::move(fileName)) {}

JournalWriter::~JournalWriter() {
    close();
}

// Keeps the first reason, as later failures often only follow from it. The constant false lets
// callers fail and return in one expression.
bool JournalWriter::fail(const std::string& reason) {
    if (_failure.empty()) _failure = reason;
    return false;
}

// Callers zero errno beforehand, because a stream can fail without setting it and an old value
// would name the wrong cause.
bool JournalWriter::failWithErrno() {
    return fail(errno != 0 ? std::strerror(errno) : "a write did not reach the file");
}

// Puts an empty file in the journal's place. Returns true when that fails or the writer is open;
// fail() gives false, hence the negations.
bool JournalWriter::reset() {
    if (isOpen() || _fileName.empty()) return true;
    _failure.clear();
    FileReplacement emptied(_fileName);
    if (emptied.tempPath().empty()) return !fail(emptied.refusal());
    return !emptied.commit() && !fail(emptied.commitFailure());
}

bool JournalWriter::open() {
    if (isOpen() || _fileName.empty()) return true;
    _failure.clear();
    std::string recorded;
    if (!readRecorded(recorded)) return true;
    if (!open(recorded)) return false;
    // The other open() leaves _open set even when it fails, so close() is needed before the writer
    // can be opened again.
    close();
    return true;
}

// Returns true on failure, yet the writer then still counts as open: lines gather in _text, and
// none reaches the file.
bool JournalWriter::open(const std::string& recorded) {
    if (isOpen() || _fileName.empty()) return true;
    _open = true;
    _failed = false;
    _failure.clear();
    _text = recorded;
    // A journal that already holds text goes on left aligned, as it does after a writeInt().
    if (!recorded.empty()) _leftAligned = true;
    _replacement = std::make_unique<FileReplacement>(_fileName);
    if (_replacement->tempPath().empty()) {
        fail(_replacement->refusal());
    } else if (copyRecorded(recorded)) {
        _out.clear();
        errno = 0;
        // Append mode keeps the copy just made; plain output mode would empty it.
        _out.open(_replacement->tempPath(), std::ios::app);
        if (!_out.is_open()) failWithErrno();
    }
    _failed = !_out.is_open();
    return _failed;
}

bool JournalWriter::readRecorded(std::string& recorded) {
    std::error_code error;
    // Nothing recorded yet (a link to nothing included): the journal starts here.
    const std::filesystem::file_status status = std::filesystem::status(_fileName, error);
    // A missing file may come with or without an error code, and both mean an empty journal. Other
    // errors, such as a folder that may not be searched, are failures.
    if (!std::filesystem::exists(status))
        return !error || error == std::errc::no_such_file_or_directory || fail(error.message());
    // A folder, a pipe or a device is no journal, and is never read.
    if (!std::filesystem::is_regular_file(status)) return fail(nonRegularFileRefusal(_fileName));
    errno = 0;
    std::ifstream in(_fileName, std::ios::binary);
    if (!in.is_open()) return failWithErrno();
    recorded.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad() || failWithErrno();
}

bool JournalWriter::copyRecorded(const std::string& recorded) {
    std::ofstream out(_replacement->tempPath(), std::ios::binary | std::ios::trunc);
    errno = 0;
    out << recorded;
    // Closed before the check, because buffered bytes may fail only when they are flushed.
    out.close();
    return !out.fail() || failWithErrno();
}

void JournalWriter::close() {
    if (!isOpen()) return;
    _open = false;
    if (!_out.is_open()) {
        _failed = true;
    } else {
        errno = 0;
        _out.close();
        if (_out.fail()) failWithErrno();
        // Commits only if each write and the closing went through; the stream is closed first so
        // that its last bytes are in the file.
        if (!_failed && !_out.fail() && !_replacement->commit()) fail(_replacement->commitFailure());
        _failed = _failed || !_failure.empty();
    }
    _replacement.reset();
}

void JournalWriter::beginSection(const std::string& title) {
    _labels.push_back(title);
}

void JournalWriter::endSection() {
    if (!_labels.empty()) _labels.pop_back();
}

void JournalWriter::writeBool(const std::string& label, bool value) {
    writeText(label, value ? "true" : "false");
}

void JournalWriter::writeInt(const std::string& label, int32_t value) {
    // From the first whole number on, values of the other kinds are left aligned too.
    _leftAligned = true;
    writeText(label, NumberText::integer(value));
}

void JournalWriter::writeDouble(const std::string& label, double value) {
    writeText(label, NumberText::roundTrip(value));
}

void JournalWriter::writeVector(const std::string& label, const RGBColor& value) {
    writeText(label, value.to_string());
}

void JournalWriter::writeEmptyLine() {
    if (isOpen()) put("\n");
}

// The label is pushed as a section for this one line: "true" under "Grain Size" with label "Rows"
// ends in "# Grain Size / Rows". A value wider than VALUE_WIDTH is written whole, and the
// comparison keeps the unsigned subtraction from wrapping.
void JournalWriter::writeText(const std::string& label, const std::string& value) {
    beginSection(label);
    if (isOpen()) {
        const std::string blanks(value.size() < VALUE_WIDTH ? VALUE_WIDTH - value.size() : 0, ' ');
        std::string line = (_leftAligned ? value + blanks : blanks + value) + " #";
        for (size_t i = 0; i < _labels.size(); ++i) line += (i == 0 ? " " : " / ") + _labels[i];
        put(line + "\n");
    }
    endSection();
}

// _text takes the line even after a failure. The flush makes a failed write show at the line that
// caused it.
void JournalWriter::put(const std::string& line) {
    _text += line;
    if (!_out.is_open() || _failed) return;
    errno = 0;
    _out << line;
    _out.flush();
    if (!_out.fail()) return;
    _failed = true;
    failWithErrno();
}

}  // namespace ravol
