/*
 * Stores the names of the wells of a state folder as a count followed by numbered keys, and reads
 * them back with checks. Both ways of reading go through readNames: read reports a problem to the
 * tracer, whereas listed stays silent and gives an empty list. The names serve as file names
 * through wellPath, which is why each is checked before it is accepted.
 */
#include "kernel/engine/WellListFile.h"

#include "kernel/engine/StateFolder.h"
#include "kernel/engine/WellRegistry.h"

#include "kernel/foundation/base/FailWith.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

// Keys count from 1, so index 0 gives WELL_1.
std::string wellKey(size_t index) {
    return "WELL_" + NumberText::integer(static_cast<int64_t>(index) + 1);
}

}  // namespace

std::string WellListFile::wellPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + ".dat";
}

// The list goes to a temporary path and replaces the real file only at commit, so a failed write
// returns before the old list is touched. The inner scope ends the life of the output file before
// the commit.
bool WellListFile::write(const std::string& folder, const std::vector<std::string>& names) {
    FileReplacement replacement(folder + "/" + FILE_NAME);
    {
        OutDataFile file(replacement.tempPath());
        if (!file.good()) return false;
        file.writeInt("NB_WELLS", static_cast<int32_t>(names.size()));
        for (size_t k = 0; k < names.size(); ++k) file.writeString(wellKey(k), names[k]);
        file.close();
        if (file.fail()) return false;
    }
    return replacement.commit();
}

bool WellListFile::read(const std::string& folder, std::vector<std::string>& names, Tracer& tracer) {
    InDataFile file(folder + "/" + FILE_NAME);
    return read(file, names, tracer);
}

// The list is cleared first, but a failure midway leaves the names accepted so far in it, so
// callers must go by the result.
bool WellListFile::read(InDataFile& file, std::vector<std::string>& names, Tracer& tracer) {
    names.clear();
    const std::string& path = file.getFileName();
    std::string message;
    if (!file.good()) {
        message = "Cannot read well list file " + path + ": " + textFileProblem(path);
    } else if (file.finish(readNames(file, names, message), message)) {
        return true;
    }
    tracer.error(message);
    return false;
}

std::vector<std::string> WellListFile::listed(const std::string& folder) {
    InDataFile file(folder + "/" + FILE_NAME);
    return listed(file);
}

std::vector<std::string> WellListFile::listed(InDataFile& file) {
    std::vector<std::string> names;
    std::string ignored;
    // A list that breaks off halfway is dropped as a whole rather than returned in part.
    if (file.good() && file.finish(readNames(file, names, ignored), ignored)) return names;
    return {};
}

bool WellListFile::readNames(InDataFile& file, std::vector<std::string>& names, std::string& message) {
    const std::string& path = file.getFileName();
    int32_t count = 0;
    if (!file.getInt("NB_WELLS", count))
        return failWith(message, "Error when parsing NB_WELLS in file " + path);
    // The sign is tested before the cast to an unsigned type. Accepted counts run from 0 to
    // MAX_WELLS, which also bounds the loop below when the file is damaged.
    if (count < 0 || static_cast<size_t>(count) > WellRegistry::MAX_WELLS) {
        return failWith(message, "Wrong number of wells " + NumberText::integer(count) + " in file " + path);
    }
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        std::string name;
        // A key that is present with an empty value is refused like a missing one.
        if (!file.findKey(wellKey(k), name) || name.empty())
            return failWith(message, "Error when parsing " + wellKey(k) + " in file " + path);
        if (!isPlainFileName(name))
            return failWith(message, "Well name " + name + " of file " + path + " cannot name a file");
        const std::string refusal = StateFolder::wellNameRefusal(name);
        if (!refusal.empty()) return failWith(message, refusal + " in file " + path);
        names.push_back(name);
    }
    return true;
}

}  // namespace ravol
