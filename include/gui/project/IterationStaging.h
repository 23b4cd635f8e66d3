#pragma once

#include <string>

namespace ravol {

/// The folder in which a saved iteration is written before it takes its place: hidden in the
/// project folder (".<name>.<unique suffix>.saving", mode 0700), so that it is never listed as a
/// saved iteration, and removed unless `commit` moved it into place. The folder is held locked while it
/// lives. A save that never ended (the program killed) leaves such a folder; the next staging in the
/// same project folder removes it, and leaves alone the one of a save still going on elsewhere.
class IterationStaging {
public:
    /// `name` is the folder's final name, such as "iter_800".
    IterationStaging(const std::string& projectFolder, const std::string& name);
    ~IterationStaging();
    IterationStaging(const IterationStaging&) = delete;
    IterationStaging& operator=(const IterationStaging&) = delete;

    /// Where to write; empty when the folder could not be made.
    const std::string& path() const { return _path; }
    /// The system's error when the folder could not be made.
    int error() const { return _error; }
    /// Puts the folder in place under its final name; a folder already there is swapped out in the
    /// same rename and then removed, so that the name always holds one whole save.
    bool commit();

    /// True for the name of a staging folder.
    static bool isStagingName(const std::string& name);

private:
    void removeLeftovers() const;

    std::string _projectFolder;
    std::string _target;
    std::string _path;
    int _error = 0;
    int _lock = -1;
    bool _committed = false;
};

}  // namespace ravol
