#include "gui/project/JournalWriter.h"

#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

JournalWriter::JournalWriter(std::string fileName) : _fileName(std::move(fileName)) {}

JournalWriter::~JournalWriter() {
    close();
}

bool JournalWriter::reset() {
    if (isOpen() || _fileName.empty()) return true;
    FileReplacement emptied(_fileName);
    return emptied.tempPath().empty() || !emptied.commit();
}

bool JournalWriter::open() {
    if (isOpen() || _fileName.empty()) return true;
    std::string recorded;
    if (!readRecorded(recorded)) return true;
    if (!open(recorded)) return false;
    close();
    return true;
}

bool JournalWriter::open(const std::string& recorded) {
    if (isOpen() || _fileName.empty()) return true;
    _open = true;
    _failed = false;
    _text = recorded;
    if (!recorded.empty()) _leftAligned = true;
    _replacement = std::make_unique<FileReplacement>(_fileName);
    if (!_replacement->tempPath().empty() && copyRecorded(recorded)) {
        _out.clear();
        _out.open(_replacement->tempPath(), std::ios::app);
    }
    _failed = !_out.is_open();
    return _failed;
}

bool JournalWriter::readRecorded(std::string& recorded) const {
    std::error_code error;
    // Nothing recorded yet (a link to nothing included): the journal starts here.
    const std::filesystem::file_status status = std::filesystem::status(_fileName, error);
    if (!std::filesystem::exists(status)) return !error || error == std::errc::no_such_file_or_directory;
    // A folder, a pipe or a device is no journal, and is never read.
    if (!std::filesystem::is_regular_file(status)) return false;
    std::ifstream in(_fileName, std::ios::binary);
    recorded.assign(std::istreambuf_iterator<char>(in), {});
    return in.is_open() && !in.bad();
}

bool JournalWriter::copyRecorded(const std::string& recorded) {
    std::ofstream out(_replacement->tempPath(), std::ios::binary | std::ios::trunc);
    out << recorded;
    out.close();
    return !out.fail();
}

void JournalWriter::close() {
    if (!isOpen()) return;
    _open = false;
    if (!_out.is_open()) {
        _failed = true;
    } else {
        _out.close();
        if (_out.fail() || _failed || !_replacement->commit()) _failed = true;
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

void JournalWriter::put(const std::string& line) {
    _text += line;
    if (!_out.is_open()) return;
    _out << line;
    _out.flush();
    if (_out.fail()) _failed = true;
}

}  // namespace ravol
