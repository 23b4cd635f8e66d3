#pragma once

#include <string>

namespace ravol {

/// Writing a whole folder that replaces a saved one: the new content goes to a fresh sibling folder
/// that the constructor creates exclusively under a unique name, and `commit` swaps it with the target
/// in one rename, so that the target always holds either the old content or the new, never a mix.
/// Without a commit the sibling is removed. The sibling is held locked while it lives, so that siblings
/// left by a write that never ended (the process killed) are removed by the next replacement of the same
/// folder while those of a write still going on, in this process or another, are left alone. The
/// target must be a folder.
class FolderReplacement {
public:
    explicit FolderReplacement(const std::string& target);
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    /// Where to write the new content; empty when the sibling could not be made.
    const std::string& stagingPath() const { return _stagingPath; }
    /// Why no sibling was made; empty when one was.
    const std::string& refusal() const { return _refusal; }
    /// Swaps the sibling in and removes the old content; false when the target was left as it was.
    bool commit();

private:
    void removeStaleSiblings() const;
    void createStaging();
    /// Locks the folder just made at `path`; false when the name no longer holds that folder.
    bool hold(const std::string& path);
    bool isStagingName(const std::string& name) const;
    bool exchange() const;

    std::string _target;
    std::string _parent;
    std::string _namePrefix;
    std::string _stagingPath;
    std::string _refusal;
    int _lock = -1;
    bool _committed = false;
};

}  // namespace ravol
