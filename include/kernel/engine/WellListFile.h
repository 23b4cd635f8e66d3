#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravol {

class Tracer;

/// The list of the conditioning wells of a saved state, "wells.txt": NB_WELLS, then WELL_1 to WELL_n
/// with the names in the order given. Each well's state lies beside it in "<name>.dat", so a name is
/// used in a path only when it is a plain file name. A name is read back as the whole value of its
/// line, trimmed, so names with blanks come back whole.
class WellListFile {
public:
    static constexpr const char* FILE_NAME = "wells.txt";

    /// "<folder>/<name>.dat".
    static std::string wellPath(const std::string& folder, const std::string& name);

    /// Writes "<folder>/wells.txt" through a temporary file; false when it cannot be written.
    static bool write(const std::string& folder, const std::vector<std::string>& names);
    /// Reads the names of "<folder>/wells.txt" in order, up to the first one that is missing or not a
    /// plain file name (an error names it). True when the list was opened, its count is between 0 and
    /// the most wells a simulation holds and every name was read; `names` then holds them all. An unreadable
    /// count or one out of range gives false with no name, an error for the latter.
    static bool read(const std::string& folder, std::vector<std::string>& names, Tracer& tracer);
};

}  // namespace ravol
