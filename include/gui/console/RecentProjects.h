#pragma once

#include <string>
#include <vector>

namespace ravol {

class Tracer;

/// The last five project folders that were created, opened or saved under a new name, kept in the
/// per-user settings store under the sub-key "ravol" as "LAST_PROJECT_0" to "LAST_PROJECT_4". Slot
/// order is age order: slot 0 holds the oldest path; a missing or empty slot is free. Paths are UTF-8
/// and compared byte for byte, letter case included. Store failures are ignored.
class RecentProjects {
public:
    static constexpr int SLOTS = 5;
    /// The store answers nothing for a value this long, so such a path could never come back.
    static constexpr std::size_t MAX_PATH_LENGTH = 1024;

    /// The stored paths in slot order, oldest first; free slots left out.
    static std::vector<std::string> read();
    /// Puts the path at the newest end, dropping its older occurrence or else the oldest path of a
    /// full list, and rewrites the slots from 0. A path too long to read back is refused with a
    /// warning; an empty path is ignored.
    static void add(const std::string& path, Tracer& tracer);
    /// Frees every slot that holds the path; the other slots keep their numbers.
    static void remove(const std::string& path);
};

}  // namespace ravol
