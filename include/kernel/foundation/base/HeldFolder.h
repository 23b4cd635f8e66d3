#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/foundation/base/TakenFile.h"

namespace ravol {

/// A folder opened once, its files opened relative to it: a folder swapped in under its name, or a
/// file renamed, removed or replaced in it, changes nothing of what was already taken. `unchanged`
/// tells whether the folder's name and the names of the files taken still lead to what was taken, so
/// that the taken files are the folder's whole content at one moment.
class HeldFolder {
public:
    explicit HeldFolder(const std::string& path);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    /// Why the folder could not be opened; empty when it was.
    const std::string& refusal() const { return _refusal; }

    /// The file `name` of the folder, held open; null when the folder holds no such file, or, with the
    /// reason in `refusal`, when it is not a regular file or cannot be opened. A link is followed.
    std::unique_ptr<TakenFile> take(const std::string& name, std::string& refusal);

    /// True while the folder's path leads to the folder held and each name taken to the file taken
    /// (or still to none).
    bool unchanged() const;

private:
    /// One name asked for: the file it led to, or none.
    struct Entry {
        std::string name;
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

    std::string _path;
    int _fd = -1;
    std::string _refusal;
    dev_t _device = 0;
    ino_t _inode = 0;
    std::vector<Entry> _entries;
};

}  // namespace ravol
