#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravol {

/// The saved iterations of a project folder: its sub-folders named "iter_" and an iteration number
/// as the program writes it (decimal, no sign, no leading zero, at most the largest iteration).
/// Files, links, hidden entries (a save still being written among them) and names such as iter_,
/// iter_abc, iter_-1, iter_+2 or iter_007 are not saved iterations.
class SavedIterations {
public:
    /// The largest iteration a run reaches: the iteration counter is a signed 32-bit count.
    static constexpr uint32_t MAX_ITERATION = 2147483647;
    /// The state files a save writes after iteration 0, beside the journal's copy and the wells' files.
    static constexpr const char* ERODIBILITY = "erodibility.txt";
    static constexpr const char* BLOCK = "simulation.dat";
    static constexpr const char* DYNAMIC = "current_params.txt";
    static constexpr const char* CENTERLINE = "centerline.txt";

    /// "iter_<n>", the folder of a saved iteration.
    static std::string folderName(uint32_t iteration);
    /// "journal_<n>.jnl", the copy of the journal a saved iteration holds.
    static std::string journalName(uint32_t iteration);
    /// "<well>.dat", the state of a well in a saved iteration.
    static std::string wellFileName(const std::string& well);
    /// The iteration a folder name stands for, if any.
    static std::optional<uint32_t> iterationOf(const std::string& name);
    /// The saved iterations of `folder` in ascending order; false when it cannot be listed.
    static bool list(const std::string& folder, std::vector<uint32_t>& iterations);
    /// True when the folder of `iteration` inside the project `folder` holds every file a save
    /// writes whatever the simulation: its journal and, after iteration 0, the erodibility map, the
    /// simulation block and the dynamic parameters, each as `fileRefusal` admits it.
    static bool isComplete(const std::string& folder, uint32_t iteration);
    /// Empty when `path` is a file as a save writes it into the project: a regular file, not a link
    /// (which could lead out of the project, and the next save would copy what it reads into the
    /// project), and not empty; otherwise why not, naming the path. Every file of a saved iteration
    /// is read only once admitted.
    static std::string fileRefusal(const std::string& path);

    /// Empty when the saved iteration's folder `path` may be replaced or removed whole: absent, or
    /// holding nothing but what a save of `iteration` writes there (its journal's copy and, after
    /// iteration 0, the state files and the file of each of `wells`) and the temporaries a killed
    /// write of one leaves. Otherwise why not: "it holds <name>, which no save writes", for the
    /// first other entry in name order (`foreignEntryRefusal`).
    static std::string replacementRefusal(const std::string& path, uint32_t iteration,
                                          const std::vector<std::string>& wells);

    /// The smallest saved iteration above `last`; none when `last` is not below the highest.
    static std::optional<uint32_t> next(const std::vector<uint32_t>& saved, uint32_t last);
    /// The largest saved iteration below `last`, or the lowest when `last` equals it; none when
    /// `last` is below the lowest.
    static std::optional<uint32_t> previous(const std::vector<uint32_t>& saved, uint32_t last);
};

}  // namespace ravol
