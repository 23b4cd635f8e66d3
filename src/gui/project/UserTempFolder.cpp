#include "gui/project/UserTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ravol {

namespace {

constexpr mode_t PRIVATE_MODE = 0700;

/// The system's temporary folder: the first of the variables that name it which is set, else /tmp.
std::filesystem::path systemFolder() {
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* named = std::getenv(variable);
        if (named != nullptr && *named != '\0') return named;
    }
    return "/tmp";
}

/// Why `path` is no folder to work in ("does not exist", "is not a folder"); empty when it is one.
std::string notAFolder(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status found = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(found)) return {};
    if (found.type() == std::filesystem::file_type::not_found) return "does not exist";
    return error ? "cannot be reached: " + error.message() : "is not a folder";
}

}  // namespace

std::string UserTempFolder::locate(std::string& refusal) {
    const std::filesystem::path base = systemFolder();
    if (std::string why = notAFolder(base); !why.empty()) {
        refusal = "No temporary folder: " + base.string() + " " + why;
        return {};
    }
    const std::string path = (base / ("ravol-" + std::to_string(::getuid()))).string();
    if (::mkdir(path.c_str(), PRIVATE_MODE) != 0 && errno != EEXIST) {
        refusal = "Cannot create the folder " + path;
        return {};
    }
    // lstat: a link planted at that name is refused, never followed.
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0 || !S_ISDIR(found.st_mode) || found.st_uid != ::getuid()) {
        refusal = path + " is not a folder of its own user";
        return {};
    }
    // The user's own folder with a looser mode (made by hand): closed before it is used.
    if ((found.st_mode & 07777) != PRIVATE_MODE && ::chmod(path.c_str(), PRIVATE_MODE) != 0) {
        refusal = "Cannot make the folder " + path + " private";
        return {};
    }
    refusal.clear();
    return path;
}

}  // namespace ravol
