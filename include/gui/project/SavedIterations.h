#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravol {

/// The saved iterations of a project folder: its sub-folders named "iter_" and a decimal number
/// (iter_007 is 7). Files, links, hidden entries (a save still being written among them) and names
/// such as iter_, iter_abc or iter_-1 are not saved iterations.
class SavedIterations {
public:
    /// The iteration a folder name stands for, if any.
    static std::optional<uint32_t> iterationOf(const std::string& name);
    /// The saved iterations of `folder` in ascending order; false when it cannot be listed.
    static bool list(const std::string& folder, std::vector<uint32_t>& iterations);

    /// The smallest saved iteration above `last`; none when `last` is not below the highest.
    static std::optional<uint32_t> next(const std::vector<uint32_t>& saved, uint32_t last);
    /// The largest saved iteration below `last`, or the lowest when `last` equals it; none when
    /// `last` is below the lowest.
    static std::optional<uint32_t> previous(const std::vector<uint32_t>& saved, uint32_t last);
};

}  // namespace ravol
