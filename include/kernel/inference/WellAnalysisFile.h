#pragma once

#include <functional>
#include <string>

namespace ravol {

class OutDataFile;

/// Writes an output table of the well analyses. The content goes to a temporary file beside the target
/// and is renamed into place, so a failed write never leaves a half-written table. A debug table is
/// written only as a regular file: an existing link or non-regular file at its path is refused.
class WellAnalysisFile {
public:
    /// Writes the table that `fill` produces; false when the file cannot be written.
    static bool write(const std::string& path, const std::function<void(OutDataFile&)>& fill);
    /// The same, refusing a path that exists as anything but a regular file.
    static bool writeDebug(const std::string& path, const std::function<void(OutDataFile&)>& fill);
    /// A table value in default notation, "NA" when undefined (1e30).
    static std::string value(double v);
};

}  // namespace ravol
