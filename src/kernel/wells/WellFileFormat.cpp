#include "kernel/wells/WellFileFormat.h"

#include <utility>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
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

namespace {

/// LAS 1.2 and 2.0 are read; version 3.0 changed the sections and the data lines.
constexpr double LAS_VERSION_UNREAD = 3.0;

/// The LAS version that the file's version section gives (its VERS item), or 0 without one.
double lasVersion(InDataFile& file) {
    double version = 0.0;
    if (!LasWellFile::findSection(file, LasWellFile::VERSION_SECTION)) return 0.0;
    file.setSeparator('.');
    const bool found = LasWellFile::headerNumber(file, "VERS", version, true);
    file.setSeparator('=');
    return found ? version : 0.0;
}

}  // namespace

std::string unknownWellFileReason(const std::string& path) {
    const std::string problem = textFileProblem(path);
    if (!problem.empty()) return problem;
    InDataFile file(path);
    const double version = lasVersion(file);
    if (version >= LAS_VERSION_UNREAD) return "LAS version " + NumberText::fixed(version, 1) + " is not read";
    if (!LasWellFile::findSection(file, LasWellFile::DATA_SECTION)) return "no ~A section";
    const std::pair<const LasWellFile::SectionNames*, const char*> headers[] = {
        {&LasWellFile::VERSION_SECTION, "~Version"},
        {&LasWellFile::WELL_SECTION, "~Well"},
        {&LasWellFile::CURVE_SECTION, "~Curve"}};
    std::string missing;
    for (const auto& [names, label] : headers) {
        if (LasWellFile::findSection(file, *names)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(label);
    }
    return "no X_WELL key (well file) and no " + missing + " section (LAS file)";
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
