#include "kernel/wells/WellFileFormat.h"

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/LasWellFile.h"

namespace ravol {

WellFileFormat detectWellFileFormat(const std::string& path) {
    InDataFile file(path);
    if (!file.is_open() || !LasWellFile::findSection(file, LasWellFile::DATA_SECTION))
        return WELL_FILE_UNKNOWN;
    if (LasWellFile::findSection(file, LasWellFile::VERSION_SECTION) &&
        LasWellFile::findSection(file, LasWellFile::WELL_SECTION) &&
        LasWellFile::findSection(file, LasWellFile::CURVE_SECTION)) {
        return WELL_FILE_LAS;
    }
    return file.hasKey("X_WELL") ? WELL_FILE_STANDARD : WELL_FILE_UNKNOWN;
}

bool readWellName(const std::string& path, const std::string& defaultName, std::string& name) {
    name = UNDEFINED_TEXT;
    switch (detectWellFileFormat(path)) {
        case WELL_FILE_STANDARD:
            name = defaultName;
            return true;
        case WELL_FILE_LAS:
            break;
        default:
            return false;
    }
    InDataFile file(path);
    file.setSeparator('.');
    std::string word;
    if (!file.getString("WELL", word)) return false;
    name = word;
    return true;
}

}  // namespace ravol
