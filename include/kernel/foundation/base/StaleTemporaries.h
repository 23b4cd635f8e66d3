#pragma once

#include <string>

namespace ravol {

/// Removes the temporary files that an earlier write of `target` left behind when it was killed:
/// regular files of the exact form "<target>.<unique suffix>.part" in the target's folder, owned by
/// this user, that no live write holds locked. Links, folders, pipes and every other name are left
/// alone; nothing is reached through a link. Returns how many files were removed.
int removeStaleTemporaries(const std::string& target);

/// Marks the open temporary `descriptor` as in use, so that another write of the same target does
/// not take it for stale; the mark lasts until the descriptor is closed. False when it cannot.
bool holdTemporary(int descriptor);

}  // namespace ravol
