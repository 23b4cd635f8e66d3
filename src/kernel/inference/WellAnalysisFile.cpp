#include "kernel/inference/WellAnalysisFile.h"

#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

/// True when nothing or a regular file stands at `path`; a link is not followed.
bool isRegularOrAbsent(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

bool writeTable(const std::string& path, const std::function<void(OutDataFile&)>& fill, bool regularOnly) {
    // A link could lead the table onto any file the user can write.
    if (regularOnly && !isRegularOrAbsent(path)) return false;
    FileReplacement replacement(path);
    {
        OutDataFile file(replacement.tempPath());
        if (!file.good()) return false;
        fill(file);
        file.close();
        if (file.fail()) return false;
    }
    return replacement.commit();
}

}  // namespace

bool WellAnalysisFile::write(const std::string& path, const std::function<void(OutDataFile&)>& fill) {
    return writeTable(path, fill, false);
}

bool WellAnalysisFile::writeDebug(const std::string& path, const std::function<void(OutDataFile&)>& fill) {
    return writeTable(path, fill, true);
}

std::string WellAnalysisFile::value(double v) {
    return v == UNDEFINED_REAL ? "NA" : NumberText::general(v);
}

}  // namespace ravol
