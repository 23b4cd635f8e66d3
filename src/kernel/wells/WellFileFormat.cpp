/*
 * Tells a standard well file from a LAS file by the sections and keys it holds, puts the reason
 * for a refusal into words, and finds the name of the well. readWellName branches on the result of
 * detectWellFileFormat, while unknownWellFileReason goes through the conditions again to find the
 * one that failed. The functions share no state beyond the path, so the file is opened anew for
 * each step.
 */
#include "kernel/wells/WellFileFormat.h"

#include <utility>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/LasWellFile.h"

namespace ravol {

WellFileFormat detectWellFileFormat(const std::string& path) {
    InDataFile file(path);
    if (!file.is_open() || !LasWellFile::findSection(file, LasWellFile::DATA_SECTION))
        return WELL_FILE_UNKNOWN;
    // All three headers are needed to take this branch; a file with a data section that lacks one
    // of them can still be standard through its X_WELL key.
    if (LasWellFile::findSection(file, LasWellFile::VERSION_SECTION) &&
        LasWellFile::findSection(file, LasWellFile::WELL_SECTION) &&
        LasWellFile::findSection(file, LasWellFile::CURVE_SECTION)) {
        // Version 3.0 kept the section names of 2.0 but changed what they hold.
        return LasWellFile::versionRefusal(file).empty() ? WELL_FILE_LAS : WELL_FILE_UNKNOWN;
    }
    return file.hasKey("X_WELL") ? WELL_FILE_STANDARD : WELL_FILE_UNKNOWN;
}

// Expects a path that detectWellFileFormat has refused, because the last message reports X_WELL as
// absent without looking for it. With ~Version and ~Curve missing, that message ends in "no
// ~Version, ~Curve section (LAS file)".
std::string unknownWellFileReason(const std::string& path) {
    const std::string problem = textFileProblem(path);
    if (!problem.empty()) return problem;
    InDataFile file(path);
    if (std::string refusal = LasWellFile::versionRefusal(file); !refusal.empty()) return refusal;
    if (std::string refusal = LasWellFile::sectionCaseRefusal(file); !refusal.empty()) return refusal;
    if (!LasWellFile::findSection(file, LasWellFile::DATA_SECTION)) return "no ~A section";
    const std::pair<char, const char*> headers[] = {{LasWellFile::VERSION_SECTION, "~Version"},
                                                    {LasWellFile::WELL_SECTION, "~Well"},
                                                    {LasWellFile::CURVE_SECTION, "~Curve"}};
    std::string missing;
    for (const auto& [section, label] : headers) {
        if (LasWellFile::findSection(file, section)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(label);
    }
    return "no X_WELL key (well file) and no " + missing + " section (LAS file)";
}

std::string unknownWellFileMessage(const std::string& path) {
    return "Unknown well file format in file " + path + ": " + unknownWellFileReason(path);
}

bool readWellName(const std::string& path, const std::string& defaultName, std::string& name) {
    // Set before detection, so that a false return leaves UNDEFINED_TEXT and not the caller's
    // earlier name.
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
    file.setKeySection(std::string(1, LasWellFile::WELL_SECTION));
    std::string word;
    if (!file.getString("WELL", word)) return false;
    name = word;
    return true;
}

}  // namespace ravol
