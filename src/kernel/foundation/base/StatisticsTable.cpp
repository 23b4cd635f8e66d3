#include "kernel/foundation/base/StatisticsTable.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "kernel/foundation/base/NonRegularFile.h"

namespace ravol {

StatisticsTable::~StatisticsTable() {
    close();
}

bool StatisticsTable::fail(const std::string& reason) {
    _failure = reason;
    return false;
}

bool StatisticsTable::rename(const std::string& path) {
    if (!isOpen() || path == _path) {
        _path = path;
        return true;
    }
    // The table goes on under the new name with every line written so far, those not yet in place
    // included; the former name gets them too.
    _out.flush();
    std::ifstream in(_replacement->tempPath(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    const bool kept = close();
    _path = path;
    return begin(content) && kept;
}

bool StatisticsTable::begin(const std::string& content) {
    const std::string refusal = nonRegularFileRefusal(_path);
    if (!refusal.empty()) return fail(refusal);
    _replacement = std::make_unique<FileReplacement>(_path);
    if (_replacement->tempPath().empty()) {
        const std::string reason = _replacement->refusal();
        _replacement.reset();
        return fail(reason);
    }
    _out.clear();
    _out.open(_replacement->tempPath(), std::ios::binary | std::ios::app);
    _out << content;
    _out.flush();
    if (_out.good()) return true;
    _out.close();
    _replacement.reset();
    return fail("Cannot write " + _path);
}

bool StatisticsTable::restart(const std::string& header) {
    close();
    return begin(header + "\n");
}

bool StatisticsTable::open() {
    if (isOpen()) return true;
    // The lines so far go first, read through whatever stands at the name; the table that replaces
    // it is a file of its own, so that no line ever reaches a file elsewhere.
    std::string content;
    std::error_code error;
    if (std::filesystem::exists(_path, error)) {
        std::ifstream in(_path, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.is_open() || in.bad()) return fail("Cannot read " + _path);
    }
    return begin(content);
}

bool StatisticsTable::write(const std::string& line) {
    if (!isOpen()) return true;
    const bool wasGood = _out.good();
    _out << line << '\n';
    _out.flush();
    return !wasGood || _out.good() || fail("Cannot write " + _path);
}

bool StatisticsTable::close() {
    if (!isOpen()) return true;
    _out.close();
    const bool written = !_out.fail();
    const bool replaced = written && _replacement->commit();
    _replacement.reset();
    if (replaced) return true;
    return fail(written ? "Cannot replace " + _path : "Cannot write " + _path);
}

}  // namespace ravol
