#pragma once

#include <string>

namespace ravol {

/// Before a file is opened for appending: a symbolic link at `path` is replaced, through
/// `FileReplacement`, by a regular file holding what the link points to (nothing when it points
/// nowhere), so that the lines appended next never reach a file elsewhere. True when no link stands
/// at `path` any more; false, the link left as it is, when it could not be replaced.
bool detachLink(const std::string& path);

}  // namespace ravol
