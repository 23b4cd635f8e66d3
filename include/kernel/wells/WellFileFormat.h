#pragma once

#include <cstdint>
#include <string>

namespace ravol {

/// Kind of a well file, told from its content alone.
enum WellFileFormat : int32_t {
    /// The keyword well file: an "Ascii" section and an X_WELL key.
    WELL_FILE_STANDARD = 0,
    /// A LAS file: an "Ascii", a version, a well and a curve section.
    WELL_FILE_LAS = 1,
    /// Neither, or a file that cannot be opened.
    WELL_FILE_UNKNOWN = 3
};

/// The format of the file at `path`; never fails.
WellFileFormat detectWellFileFormat(const std::string& path);

/// Why the file at `path` is of neither known format, for a refusal: not a readable text file, a LAS
/// version other than 1.2 or 2.0, no data section, or neither the LAS header sections nor X_WELL.
std::string unknownWellFileReason(const std::string& path);
/// The refusal of such a file: "Unknown well file format in file <path>: <reason>".
std::string unknownWellFileMessage(const std::string& path);

/// The name under which a well file is shown: `defaultName` for a keyword well file, the WELL item of a
/// LAS file. False, with the name "??", for any other file or a LAS file without a WELL value.
bool readWellName(const std::string& path, const std::string& defaultName, std::string& name);

}  // namespace ravol
