#include "gui/project/JournalWriter.h"

#include <utility>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

JournalWriter::JournalWriter(std::string fileName) : _fileName(std::move(fileName)) {}

bool JournalWriter::reset() {
    if (isOpen() || !nonRegularFileRefusal(_fileName).empty()) return true;
    std::ofstream file(_fileName, std::ios::trunc);
    return !file.is_open();
}

bool JournalWriter::open() {
    if (isOpen() || !nonRegularFileRefusal(_fileName).empty()) return true;
    _out.clear();
    _out.open(_fileName, std::ios::app);
    _failed = false;
    return !isOpen();
}

void JournalWriter::close() {
    if (!isOpen()) return;
    _out.close();
    if (_out.fail()) _failed = true;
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
    writeText(label, NumberText::general(value));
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
