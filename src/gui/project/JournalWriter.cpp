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
    _failed = false;
    _replacement = std::make_unique<FileReplacement>(_fileName);
    if (!_replacement->tempPath().empty() && copyRecorded()) {
        _out.clear();
        _out.open(_replacement->tempPath(), std::ios::app);
    }
    if (!isOpen()) _replacement.reset();
    return !isOpen();
}

bool JournalWriter::copyRecorded() {
    std::error_code error;
    // Nothing recorded yet (a link to nothing included): the journal starts here.
    if (!std::filesystem::exists(_fileName, error)) return !error;
    std::ifstream in(_fileName, std::ios::binary);
    const std::string recorded(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) return false;
    if (!recorded.empty()) _leftAligned = true;
    std::ofstream out(_replacement->tempPath(), std::ios::binary | std::ios::trunc);
    out << recorded;
    out.close();
    return !out.fail();
}

void JournalWriter::close() {
    if (!isOpen()) return;
    _out.close();
    if (_out.fail() || _failed || !_replacement->commit()) _failed = true;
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
    if (!isOpen()) return;
    _out << '\n';
    flushLine();
}

void JournalWriter::writeText(const std::string& label, const std::string& value) {
    beginSection(label);
    if (isOpen()) {
        const std::string blanks(value.size() < VALUE_WIDTH ? VALUE_WIDTH - value.size() : 0, ' ');
        _out << (_leftAligned ? value + blanks : blanks + value);
        writeComment();
    }
    endSection();
}

void JournalWriter::writeComment() {
    _out << " #";
    for (size_t i = 0; i < _labels.size(); ++i) _out << (i == 0 ? " " : " / ") << _labels[i];
    _out << '\n';
    flushLine();
}

void JournalWriter::flushLine() {
    _out.flush();
    if (_out.fail()) _failed = true;
}

}  // namespace ravol
