#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ravol {

/// Copies the regular files of one folder into another, flat: sub-folders are skipped, and so are
/// links, pipes and devices, which are never opened. Folders and files are opened without following
/// a link, so that nothing outside the source folder is read and nothing outside the destination
/// folder is written. Each file is streamed through a buffer, its size counted in 64 bits; an empty
/// file, a short read or a short write stops the copy, and what was copied before it stays.
class FlatFolderCopy {
public:
    /// Receives each failure (error true) and each skipped entry (error false).
    using Log = std::function<void(const std::string& text, bool error)>;

    explicit FlatFolderCopy(Log log) : _log(std::move(log)) {}

    /// Makes `destination` (0700) when it is missing. False when it cannot be made or is no folder,
    /// when `source` is no folder or is `destination` itself, or at the first file that fails.
    bool copy(const std::string& source, const std::string& destination) const;

private:
    /// Copies the regular files of the open folder `from` into the open folder `to`; `source` and
    /// `destination`, ending with "/", name them in the messages.
    bool copyEntries(int from, int to, const std::string& source, const std::string& destination) const;
    bool copyFile(int from, int to, const std::string& name, const std::string& source,
                  const std::string& destination) const;
    /// Writes the first `size` bytes of `in` to `out`.
    static bool stream(int in, int out, int64_t size);

    Log _log;
};

}  // namespace ravol
