/*
 * Remembers on which line of a batch section each key was given, so that a refusal can point to
 * that line, or to the section's header when the key was not given.
 */
#include "kernel/batch/SectionLines.h"

#include <utility>

#include "kernel/batch/BatchFile.h"

namespace ravol {

SectionLines::SectionLines(std::string path, std::string header)
    : _path(std::move(path)), _header(std::move(header)) {}

// A key noted twice keeps the later line and value.
void SectionLines::note(const std::string& key, const std::string& line, const std::string& value) {
    _given[key] = Given{line, value};
}

std::string SectionLines::value(const std::string& key) const {
    // An empty result stands both for a missing key and for an empty value.
    const auto found = _given.find(key);
    return found == _given.end() ? std::string() : found->second.value;
}

std::string SectionLines::place(const std::string& key) const {
    const auto found = _given.find(key);
    return BatchFile::place(_path, found == _given.end() ? _header : found->second.line);
}

std::string SectionLines::refusal(const std::string& key, const std::string& reason) const {
    // A record filled elsewhere than from a file has no line to name.
    if (_path.empty()) return reason;
    return (gives(key) ? "Value" : "Section") + std::string(" refused in ") + place(key) + ": " + reason;
}

}  // namespace ravol
