#pragma once

#include <filesystem>

namespace ravol {

/// Makes a folder the process's working folder while it lives, so that the relative names of a file
/// read there resolve beside it; the former working folder comes back when it goes.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    /// False when the folder could not be entered: the working folder did not change.
    bool entered() const { return _entered; }

private:
    std::filesystem::path _former;
    bool _entered = false;
};

}  // namespace ravol
