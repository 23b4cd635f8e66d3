/*
 * Keeps the recent project paths in numbered slots of the settings store, oldest first. Adding
 * rewrites the slots from 0 upwards out of what read returns, while removing leaves a gap that
 * read skips.
 */
#include "gui/console/RecentProjects.h"

#include <algorithm>

#include "kernel/foundation/base/SettingsStore.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

const std::string SUB_KEY = "ravol";

std::string slotName(int slot) {
    return "LAST_PROJECT_" + std::to_string(slot);
}

}  // namespace

std::vector<std::string> RecentProjects::read() {
    std::vector<std::string> paths;
    for (int slot = 0; slot < SLOTS; ++slot) {
        std::string path = getRegistryValue(SUB_KEY, slotName(slot));
        // Gaps close up here: slots holding A, nothing and B read as A, B, and adding C then
        // writes A, B, C to slots 0, 1 and 2.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

void RecentProjects::add(const std::string& path, Tracer& tracer) {
    if (path.empty()) return;
    if (path.size() >= MAX_PATH_LENGTH) {
        tracer.warning("Project path not kept in the recent projects, it has " + std::to_string(path.size()) +
                       " characters (at most " + std::to_string(MAX_PATH_LENGTH - 1) + "): " + path);
        return;
    }
    std::vector<std::string> paths = read();
    // A path already listed moves to the newest end instead of appearing twice.
    if (auto found = std::find(paths.begin(), paths.end(), path); found != paths.end()) paths.erase(found);
    // Dropping the oldest path first keeps the list within SLOTS once the new one is appended.
    if (paths.size() == SLOTS) paths.erase(paths.begin());
    paths.push_back(path);
    // Slots above the list's end keep what they held: a later reading may list that path again.
    for (std::size_t slot = 0; slot < paths.size(); ++slot) {
        setRegistryValue(SUB_KEY, slotName(static_cast<int>(slot)), paths[slot]);
    }
    deleteRegistryValue(SUB_KEY, "PROJECT_DIR");
    deleteRegistryValue(SUB_KEY, "PROJECT_NAME");
}

void RecentProjects::remove(const std::string& path) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (getRegistryValue(SUB_KEY, slotName(slot)) == path) deleteRegistryValue(SUB_KEY, slotName(slot));
    }
}

}  // namespace ravol
