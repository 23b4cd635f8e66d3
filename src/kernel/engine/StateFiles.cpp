/*
 * Takes the files of one saved state from a folder as a consistent set. The constructor takes the
 * named files first, then the .dat file of each well in the list just taken, and starts over if
 * the folder changed meanwhile. A refusal ends the attempts at once, so refusal() has to be looked
 * at before find() is relied on.
 */
#include "kernel/engine/StateFiles.h"

#include "kernel/engine/WellListFile.h"
#include "kernel/foundation/base/HeldFolder.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

StateFiles::StateFiles(const std::string& folder, const std::vector<std::string>& names, const Seam& seam)
    : _folder(folder) {
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        HeldFolder held(folder);
        if (!held.refusal().empty()) {
            _refusal = "Cannot load state from folder " + folder + ": " + held.refusal();
            return;
        }
        // Emptied for each attempt because take() uses emplace, which keeps an existing entry: a
        // file from the earlier attempt would otherwise win over its newer version.
        _files.clear();
        if (!takeAll(held, names, seam)) return;
        if (held.unchanged()) return;
    }
    _files.clear();
    _refusal = "Cannot load state from folder " + folder + ": it changed while it was read, " +
               NumberText::integer(ATTEMPTS) + " times (another run saving into it?)";
}

const TakenFile* StateFiles::find(const std::string& name) const {
    const auto found = _files.find(name);
    return found == _files.end() ? nullptr : found->second.get();
}

bool StateFiles::takeAll(HeldFolder& folder, const std::vector<std::string>& names, const Seam& seam) {
    for (const std::string& name : names) {
        if (!take(folder, name, seam)) return false;
    }
    const TakenFile* list = find(WellListFile::FILE_NAME);
    if (list == nullptr) return true;
    InDataFile listed(*list);
    for (const std::string& well : WellListFile::listed(listed)) {
        if (!take(folder, well + ".dat", seam)) return false;
    }
    return true;
}

bool StateFiles::take(HeldFolder& folder, const std::string& name, const Seam& seam) {
    std::string refusal;
    std::unique_ptr<TakenFile> file = folder.take(name, refusal);
    if (!refusal.empty()) {
        _refusal = refusal;
        return false;
    }
    // A null file without a refusal is no failure: it stays out of the map, and find() later
    // answers null for it.
    if (file) _files.emplace(name, std::move(file));
    if (seam) seam(name);
    return true;
}

}  // namespace ravol
