#pragma once

#include <string>

namespace ravol {

/// End of a temporary file's name.
inline constexpr const char* TEMPORARY_END = ".part";

/// What the name of a temporary of `target` begins with, its folder included: the target's own name
/// (cut where a long one would make the temporary's name too long) and a dot; the unique suffix and
/// `TEMPORARY_END` follow.
std::string temporaryPrefix(const std::string& target);

/// True when the file name `name` is that of a temporary of a file named `target`:
/// "<target>.<unique suffix>.part", the target's name cut as `temporaryPrefix` cuts it.
bool isTemporaryName(const std::string& name, const std::string& target);

/// Removes the temporary files that an earlier write of `target` left behind when it was killed:
/// regular files of the exact form "<target>.<unique suffix>.part" (the target's name
/// cut as `temporaryPrefix` cuts it) in the target's folder, owned by
/// this user, that no live write holds locked (by this program's whole-file lock or by any process's
/// record lock). Links, folders, pipes and every other name are left alone; nothing is reached through
/// a link. What cannot be removed stays: a write never depends on the clean-up.
void removeStaleTemporaries(const std::string& target);

/// Marks the open temporary `descriptor` as in use, so that another write of the same target does
/// not take it for stale; the mark lasts until the descriptor is closed. False when it cannot.
bool holdTemporary(int descriptor);

/// Locks the staging folder just made at `path`, as `holdTemporary` does a file, so that no other
/// save takes it for stale: the descriptor that holds it (to close when the staging ends), or -1
/// when the name no longer holds that folder (then another save removed it: make another).
int holdStagingFolder(const std::string& path);

/// Removes the staging folder `path` unless a live save, of this process or another, holds it; a
/// link or a file at such a name is removed itself, never what it points to.
void removeStagingUnlessHeld(const std::string& path);

}  // namespace ravol
