#pragma once

#include <string>

namespace ravol {

/// Writing a file that may replace a good one: the content goes to a temporary file that the
/// constructor creates exclusively, under a unique name in the target's folder and never through a
/// link; `commit` renames it onto the target. Without a commit the temporary file is removed, so a
/// failed or cancelled write never leaves a half-written file where a good one stood. A target that
/// is not a regular file (a folder, a pipe, a device) is refused: no temporary file is made, the
/// temporary path is empty and `refusal` says why; so it does when the temporary cannot be made, with
/// the system's reason. A target's name that is too long is cut in the temporary's name, so that any
/// legal target has a legal temporary. The temporary file is held locked while it lives,
/// and the temporaries of the same target that killed writes left behind are removed first.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Where to write the new content; empty when the temporary file could not be made.
    const std::string& tempPath() const { return _tempPath; }
    /// Why the target is refused or no temporary was made; empty otherwise.
    const std::string& refusal() const { return _refusal; }
    /// Moves the temporary file onto the target when it is still the file made here; false (and the
    /// temporary file removed) otherwise.
    bool commit();
    /// Why the last `commit` failed, in the words of the call that failed; empty otherwise.
    const std::string& commitFailure() const { return _commitFailure; }

private:
    /// Creates the temporary file and keeps it open, so that `commit` can tell it from a substitute.
    void create();
    bool stillOurs() const;

    std::string _target;
    std::string _tempPath;
    std::string _refusal;
    std::string _commitFailure;
    int _descriptor = -1;
    bool _committed = false;
};

}  // namespace ravol
