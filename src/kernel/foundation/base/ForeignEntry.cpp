#include "kernel/foundation/base/ForeignEntry.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "kernel/foundation/base/StaleTemporaries.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

/// True for an entry that a write put there: a file of `written` or a temporary of one; never a folder.
bool isWritten(const fs::directory_entry& entry, const std::vector<std::string>& written) {
    std::error_code error;
    if (entry.symlink_status(error).type() == fs::file_type::directory) return false;
    const std::string name = entry.path().filename().string();
    return std::any_of(written.begin(), written.end(), [&name](const std::string& file) {
        return name == file || isTemporaryName(name, file);
    });
}

}  // namespace

std::string foreignEntryRefusal(const std::string& folder, const std::vector<std::string>& written,
                                const std::string& unwritten) {
    std::error_code error;
    if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return {};
    // A name the system refuses (too long, a folder on the way that cannot be searched) says why.
    if (error) return folder + " cannot be reached: " + error.message();
    if (!fs::is_directory(fs::status(folder, error))) return folder + " is not a folder";
    std::set<std::string> foreign;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!isWritten(entry, written)) foreign.insert(entry.path().filename().string());
    }
    if (error) return "its entries cannot be listed: " + error.message();
    return foreign.empty() ? std::string() : "it holds " + *foreign.begin() + ", which " + unwritten;
}

}  // namespace ravol
