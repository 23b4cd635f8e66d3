/*
 * Switches the process's current folder for the lifetime of an object; the destructor goes back
 * only when the switch had succeeded.
 */
#include "gui/project/WorkingFolder.h"

#include <system_error>

namespace ravol {

WorkingFolder::WorkingFolder(const std::filesystem::path& folder) {
    std::error_code failed;
    _former = std::filesystem::current_path(failed);
    if (failed) return;
    std::filesystem::current_path(folder, failed);
    _entered = !failed;
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    if (_entered) std::filesystem::current_path(_former, ignored);
}

}  // namespace ravol
