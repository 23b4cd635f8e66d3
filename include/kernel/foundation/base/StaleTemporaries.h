#pragma once

#include <string>

namespace ravol {

/// Removes the temporary files that an earlier write of `target` left behind when it was killed:
/// regular files of the exact form "<target>.<unique suffix>.part" in the target's folder, owned by
/// this user, that no live write holds locked (by this program's whole-file lock or by any process's
/// record lock). Links, folders, pipes and every other name are left alone; nothing is reached through
/// a link. What cannot be removed stays: a write never depends on the clean-up.
void removeStaleTemporaries(const std::string& target);

/// Marks the open temporary `descriptor` as in use, so that another write of the same target does
/// not take it for stale; the mark lasts until the descriptor is closed. False when it cannot.
bool holdTemporary(int descriptor);

}  // namespace ravol
