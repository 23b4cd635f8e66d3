#include "kernel/foundation/base/FileReplacement.h"

#include <filesystem>
#include <system_error>

namespace ravol {

FileReplacement::FileReplacement(const std::string& target) : _target(target), _tempPath(target + ".part") {}

FileReplacement::~FileReplacement() {
    if (_committed) return;
    std::error_code ignored;
    std::filesystem::remove(_tempPath, ignored);
}

bool FileReplacement::commit() {
    std::error_code error;
    std::filesystem::rename(_tempPath, _target, error);
    _committed = !error;
    return _committed;
}

}  // namespace ravol
