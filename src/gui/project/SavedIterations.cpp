#include "gui/project/SavedIterations.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

const std::string PREFIX = "iter_";

}  // namespace

std::optional<uint32_t> SavedIterations::iterationOf(const std::string& name) {
    if (!name.starts_with(PREFIX)) return std::nullopt;
    std::string digits = name.substr(PREFIX.size());
    if (digits.starts_with('+')) digits.erase(0, 1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint32_t iteration = 0;
    if (!NumberText::parseUInt(digits, iteration)) return std::nullopt;
    return iteration;
}

bool SavedIterations::list(const std::string& folder, std::vector<uint32_t>& iterations) {
    iterations.clear();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries) {
        std::error_code kind;
        if (!entry.is_directory(kind) || entry.is_symlink(kind)) continue;
        if (const std::optional<uint32_t> iteration = iterationOf(entry.path().filename().string()))
            iterations.push_back(*iteration);
    }
    std::sort(iterations.begin(), iterations.end());
    // iter_7 and iter_007 are one saved iteration.
    iterations.erase(std::unique(iterations.begin(), iterations.end()), iterations.end());
    return true;
}

std::optional<uint32_t> SavedIterations::next(const std::vector<uint32_t>& saved, uint32_t last) {
    const auto above = std::upper_bound(saved.begin(), saved.end(), last);
    if (above == saved.end()) return std::nullopt;
    return *above;
}

std::optional<uint32_t> SavedIterations::previous(const std::vector<uint32_t>& saved, uint32_t last) {
    if (saved.empty() || last < saved.front()) return std::nullopt;
    if (last == saved.front()) return saved.front();
    return *(std::lower_bound(saved.begin(), saved.end(), last) - 1);
}

}  // namespace ravol
