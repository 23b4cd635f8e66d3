#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravol {

class InDataFile;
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
    /// plain file name. True when the list was opened, its count is between 0 and the most wells a
    /// simulation holds and every name was read; `names` then holds them all. Otherwise false, with an
    /// error that names the file and says why; an unreadable count or one out of range leaves no name.
    static bool read(const std::string& folder, std::vector<std::string>& names, Tracer& tracer);
    /// The same from the list already opened (or taken), read from its start.
    static bool read(InDataFile& file, std::vector<std::string>& names, Tracer& tracer);

    /// The names "<folder>/wells.txt" lists, read as `read` does without a word; empty when it cannot be
    /// read whole.
    static std::vector<std::string> listed(const std::string& folder);
    static std::vector<std::string> listed(InDataFile& file);

private:
    static bool readNames(InDataFile& file, std::vector<std::string>& names, std::string& message);
};

}  // namespace ravol
