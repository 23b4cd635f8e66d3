#include "gui/project/UserTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ravol {

namespace {

constexpr mode_t PRIVATE_MODE = 0700;

}  // namespace

std::string UserTempFolder::locate(std::string& refusal) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        refusal = "No temporary folder: " + error.message();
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
