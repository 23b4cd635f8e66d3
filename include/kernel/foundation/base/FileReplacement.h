#pragma once

#include <string>

namespace ravol {

/// Writing a file that may replace a good one: the content goes to a temporary file in the same
/// folder, which `commit` renames onto the target. Without a commit the temporary file is removed,
/// so a failed or cancelled write never leaves a half-written file where a good one stood.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Where to write the new content.
    const std::string& tempPath() const { return _tempPath; }
    /// Moves the temporary file onto the target; false (and the temporary file removed) on failure.
    bool commit();

private:
    std::string _target;
    std::string _tempPath;
    bool _committed = false;
};

}  // namespace ravol
