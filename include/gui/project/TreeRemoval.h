#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ravol {

/// Removes a folder and everything in it without ever following a symbolic link: a link is removed
/// as an entry, whatever it points to, and every folder is opened relative to its parent, so that a
/// folder swapped for a link during the removal is not entered. A file that cannot be removed is
/// reported and the removal goes on; the folder itself then stays.
class TreeRemoval {
public:
    /// Receives each failure text.
    using Log = std::function<void(const std::string& text)>;

    explicit TreeRemoval(Log log) : _log(std::move(log)) {}

    /// Removes the folder `name` of the open folder `parent`, shown as `path` in the messages;
    /// true when the folder itself is gone.
    bool remove(int parent, const std::string& name, const std::string& path) const;

private:
    /// Removes the entries of the open folder `folder`, whose path (shown) ends with "/".
    bool removeEntries(int folder, const std::string& path) const;
    void removeEntry(int folder, const std::string& name, const std::string& path) const;

    Log _log;
};

}  // namespace ravol
