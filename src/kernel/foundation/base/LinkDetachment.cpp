/*
 * Turns a symbolic link into a regular file of its own with the same content, leaving the link's
 * target untouched. A path that is no link succeeds unchanged.
 */
#include "kernel/foundation/base/LinkDetachment.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "kernel/foundation/base/FileReplacement.h"

namespace ravol {

bool detachLink(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return true;
    FileReplacement replacement(path);
    if (replacement.tempPath().empty()) return false;
    std::string content;
    // A dangling link has nothing to copy and becomes an empty file.
    if (std::filesystem::exists(path, error)) {
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) return false;
        content.assign(std::istreambuf_iterator<char>(in), {});
        if (in.bad()) return false;
    }
    std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // The rename replaces the link itself, and only after a complete write.
    return !out.fail() && replacement.commit();
}

}  // namespace ravol
