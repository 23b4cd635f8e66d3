/*
 * Sets the names under which iterations are saved in a project folder, and finds, checks and walks
 * through the ones already there. Listing turns folder names back into numbers and sorts them, and
 * the steps to the next or previous iteration rely on that order. The checks answer with a text
 * that gives the reason for a refusal, where an empty text means acceptance. No state is kept
 * between calls.
 */
#include "gui/project/SavedIterations.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/ForeignEntry.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

const std::string PREFIX = "iter_";

}  // namespace

std::string SavedIterations::folderName(uint32_t iteration) {
    return PREFIX + NumberText::integer(iteration);
}

std::string SavedIterations::journalName(uint32_t iteration) {
    return "journal_" + NumberText::integer(iteration) + ".jnl";
}

std::string SavedIterations::wellFileName(const std::string& well) {
    return well + ".dat";
}

// The number is turned back into a name and compared with the original. "iter_7" gives 7, while
// "iter_007" is refused because 7 is written "iter_7".
std::optional<uint32_t> SavedIterations::iterationOf(const std::string& name) {
    if (!name.starts_with(PREFIX)) return std::nullopt;
    const std::string digits = name.substr(PREFIX.size());
    uint32_t iteration = 0;
    // Only the name a save writes: any other spelling of the number is a stray folder.
    if (!NumberText::parseUIntExact(digits, iteration) || iteration > MAX_ITERATION ||
        folderName(iteration) != name)
        return std::nullopt;
    return iteration;
}

// False means the folder could not be opened, and the list is then empty. A folder without saved
// iterations gives true with an empty list.
bool SavedIterations::list(const std::string& folder, std::vector<uint32_t>& iterations) {
    iterations.clear();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries) {
        std::error_code kind;
        // is_directory follows links, so a link to a folder needs the second test to be left out.
        if (!entry.is_directory(kind) || entry.is_symlink(kind)) continue;
        if (const std::optional<uint32_t> iteration = iterationOf(entry.path().filename().string()))
            iterations.push_back(*iteration);
    }
    std::sort(iterations.begin(), iterations.end());
    return true;
}

// Iteration 0 needs only its journal; later ones also need the erodibility, block and dynamic
// files. A missing centerline or well file does not make a save incomplete.
bool SavedIterations::isComplete(const std::string& folder, uint32_t iteration) {
    const fs::path saved = fs::path(folder) / folderName(iteration);
    std::vector<std::string> files = {journalName(iteration)};
    if (iteration != 0) files.insert(files.end(), {ERODIBILITY, BLOCK, DYNAMIC});
    return std::all_of(files.begin(), files.end(),
                       [&](const std::string& file) { return fileRefusal((saved / file).string()).empty(); });
}

std::string SavedIterations::fileRefusal(const std::string& path) {
    std::error_code error;
    // The status is that of the entry itself, not of a link's target, otherwise the link test
    // below could never succeed.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return path + " is missing";
    if (fs::is_symlink(status)) return path + " is a link: a saved iteration holds only files of its own";
    if (const std::string kind = nonRegularFileRefusal(path); !kind.empty()) return kind;
    if (fs::file_size(path, error) == 0 || error) return path + " is empty";
    return {};
}

// Lists each name a save of this iteration may write, including the centerline and wells that
// isComplete does not demand. A new kind of saved file has to be added here too, or its folder
// will be refused.
std::string SavedIterations::replacementRefusal(const std::string& path, uint32_t iteration,
                                                const std::vector<std::string>& wells) {
    std::vector<std::string> written = {journalName(iteration)};
    if (iteration != 0) {
        written.insert(written.end(), {ERODIBILITY, BLOCK, DYNAMIC, CENTERLINE});
        for (const std::string& well : wells) written.push_back(wellFileName(well));
    }
    return foreignEntryRefusal(path, written, "no save writes");
}

// Needs a sorted list. With 0, 10 and 20 saved, 10 and 12 both lead to 20, and 20 leads to
// nothing.
std::optional<uint32_t> SavedIterations::next(const std::vector<uint32_t>& saved, uint32_t last) {
    const auto above = std::upper_bound(saved.begin(), saved.end(), last);
    if (above == saved.end()) return std::nullopt;
    return *above;
}

// With 0, 10 and 20 saved, 20 and 15 both lead to 10, and 25 leads to 20. The first one leads to
// itself, which also keeps the step back below from leaving the start of the list.
std::optional<uint32_t> SavedIterations::previous(const std::vector<uint32_t>& saved, uint32_t last) {
    if (saved.empty() || last < saved.front()) return std::nullopt;
    if (last == saved.front()) return saved.front();
    return *(std::lower_bound(saved.begin(), saved.end(), last) - 1);
}

}  // namespace ravol
