// Imports: files the user picks are brought into the project's folders of imported files, grids
// as KVX grids and LAS wells as keyword well files.
#include "gui/project/Project.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "gui/console/MessageBoxes.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/project/JournalFileName.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/WellFileFormat.h"

namespace ravol {

namespace fs = std::filesystem;

struct Project::GridImport {
    const char* folder;
    const char* traceText;
    const char* unknownMessage;
    const char* conversionMessage;
    /// How the journal reads the file's name back.
    JournalFileName::Field field;
};

namespace {

constexpr mode_t SUB_FOLDER_MODE = 0700;
/// Names tried for a file renamed on import before it is refused.
constexpr int32_t MAX_RENAMED_COPIES = 1000;

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

/// Empty when a grid of this geometry may be built; otherwise why not, so that a mistyped count
/// never becomes a huge allocation.
std::string sizeRefusal(const GridParams& geometry) {
    using NumberText::integer;
    const int32_t counts[] = {geometry.get_nx(), geometry.get_ny(), geometry.get_nz()};
    bool fits = true;
    int64_t nodes = 1;
    for (const int32_t count : counts) {
        fits = fits && count >= 1 && count <= GRID_MAX_NODES_PER_AXIS;
        if (fits) nodes *= count;
    }
    if (fits && nodes <= GRID_MAX_NODES) return {};
    return "Wrong grid size: NX = " + integer(counts[0]) + ", NY = " + integer(counts[1]) +
           ", NZ = " + integer(counts[2]) + " (1 to " + integer(GRID_MAX_NODES_PER_AXIS) +
           " nodes along each axis, at most " + integer(GRID_MAX_NODES) + " nodes)";
}

}  // namespace

bool Project::replaceWithCopy(const std::string& source, const std::string& target) {
    std::error_code error;
    if (!nonRegularFileRefusal(source).empty() || fs::file_size(source, error) < 1 || error) return false;
    // Importing a file of the folder onto itself: it already lies where it belongs. A link at the
    // target's name is replaced, even by what it points to.
    if (!fs::is_symlink(target, error) && fs::equivalent(source, target, error)) return true;
    FileReplacement replacement(target);
    return !replacement.tempPath().empty() && copyWholeFile(source, replacement.tempPath()) &&
           replacement.commit();
}

bool Project::ensureSubDir(const std::string& folder) const {
    const std::string path = _path + "/" + folder;
    if (::mkdir(path.c_str(), SUB_FOLDER_MODE) == 0) return true;
    // A link standing for the folder would send the imported file out of the project.
    struct stat found {};
    return errno == EEXIST && ::lstat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode);
}

std::string Project::storedName(const std::string& source, const std::string& name, const std::string& folder,
                                JournalFileName::Field field) const {
    const std::string refusal = JournalFileName::refusal(name, field);
    if (refusal.empty()) return name;
    // The copy takes a name of its own: it never replaces another file that already took that name.
    for (int32_t copy = 1; copy <= MAX_RENAMED_COPIES; ++copy) {
        const std::string stored = JournalFileName::carried(name, field, copy);
        if (stored.empty()) break;
        std::error_code error;
        if (fs::symlink_status(subDir(folder) + stored, error).type() != fs::file_type::not_found) continue;
        tracer()->warning(source + " is imported as " + stored + " into " + subDir(folder) +
                          ": its file name " + refusal + ", and the journal would not give it back");
        return stored;
    }
    MessageBoxes::show("Warning: Cannot import " + source + ": its file name " + refusal +
                           ", and the journal would not give it back",
                       "Warning!");
    return {};
}

bool Project::importCenterline(const std::string& source, std::string& name) {
    if (!_opened) return false;
    const std::string stored =
        storedName(source, fileNameOf(source), "centerline", JournalFileName::Field::LINE);
    if (stored.empty()) return false;
    name = stored;
    const std::string target = centerlineDir() + name;
    if (!ensureSubDir("centerline") || !replaceWithCopy(source, target)) return false;
    trace("   Copy Centerline from " + source + " into " + target);
    return true;
}

bool Project::importErodibility(const std::string& source, std::string& name) {
    static const GridImport kind{"erodibility", "   Copying Erodibility from ",
                                 "Error: Unknown emap file format: ",
                                 "Error: Error while converting emap file: ", JournalFileName::Field::WORD};
    return importGrid(kind, source, name);
}

bool Project::importErosive(const std::string& source, std::string& name) {
    static const GridImport kind{
        "erosive", "   Copying Erosive file from ", "Error: Unknown erosive file format: ",
        "Error: Error while converting erosive file: ", JournalFileName::Field::WORD};
    return importGrid(kind, source, name);
}

bool Project::importFlattening(const std::string& source, std::string& name) {
    static const GridImport kind{
        "flattening", "   Copying flattening from ", "Error: Unknown flattening file format: ",
        "Error: Error while converting flattening file: ", JournalFileName::Field::LINE};
    return importGrid(kind, source, name);
}

bool Project::importTectonic(const std::string& source, std::string& name) {
    static const GridImport kind{"tectonic", "   Copying Tectonic from ",
                                 "Error: Unknown tecto file format: ",
                                 "Error: Error while converting tecto file: ", JournalFileName::Field::LINE};
    return importGrid(kind, source, name);
}

bool Project::importTopography(const std::string& source, std::string& name) {
    static const GridImport kind{"topography", "   Copying Topography from ",
                                 "Error: Unknown topo file format: ",
                                 "Error: Error while converting topo file: ", JournalFileName::Field::LINE};
    return importGrid(kind, source, name);
}

bool Project::importGrid(const GridImport& kind, const std::string& source, std::string& name) {
    if (!_opened) return false;
    const std::string stored = storedName(source, fileNameOf(source), kind.folder, kind.field);
    if (stored.empty()) return false;
    name = stored;
    const std::string target = subDir(kind.folder) + name;
    trace(kind.traceText + source + " into " + target);
    // An empty file holds no grid: refused as an empty copy is, without a box.
    std::error_code error;
    if (fs::is_regular_file(source, error) && fs::file_size(source, error) == 0) return false;
    const GridFormat format = GridReal::detect_format(source);
    if (format == GRID_FORMAT_KVX) return ensureSubDir(kind.folder) && replaceWithCopy(source, target);
    if (format == GRID_FORMAT_UNDEFINED) {
        MessageBoxes::show(kind.unknownMessage + source, "Warning!");
        return false;
    }
    GridReal grid;
    // A CPS-3 file holds its own geometry; the other formats take the user's.
    if (format != GRID_FORMAT_CPS3 && !userGeometry(source, grid)) return false;
    if (convertGrid(grid, source, kind.folder, target)) return true;
    MessageBoxes::show(kind.conversionMessage + source + grid.get_last_error(), "Warning!");
    return false;
}

bool Project::userGeometry(const std::string& source, GridReal& grid) const {
    GridParams geometry = presetGeometry();
    if (!GridGeometryQuery::ask(source, geometry)) return false;
    const std::string refusal = sizeRefusal(geometry);
    if (refusal.empty()) {
        grid = GridReal(geometry);
    } else {
        grid.set_last_error(refusal);
    }
    return true;
}

GridParams Project::presetGeometry() const {
    if (_simulator.isReady(true) && _simulator.getDomain() != nullptr)
        return _simulator.getDomain()->getGridParams();
    GridParams geometry;
    GridGeometryQuery::pagePreset(geometry);
    return geometry;
}

bool Project::convertGrid(GridReal& grid, const std::string& source, const std::string& folder,
                          const std::string& target) const {
    // A geometry that `userGeometry` refused already holds its reason.
    if (!grid.get_last_error().empty() || !grid.read_file(source)) return false;
    if (!ensureSubDir(folder)) {
        grid.set_last_error("Cannot make the folder " + subDir(folder));
        return false;
    }
    // The writer replaces the target only once the whole grid is written.
    return grid.write_file(target, tracer(), GRID_FORMAT_KVX, CellOrder::KERNEL);
}

bool Project::importWell(const std::string& source, const std::string& trajectory, std::string& name) {
    if (!_opened) return false;
    std::string wellName;
    // The WELL item of a LAS file becomes a path: one that is not a plain file name ("15/9-F-11") is
    // stored under one the journal carries, as every imported name.
    if (!readWellName(source, fileNameOf(source), wellName)) {
        MessageBoxes::show("Warning: Wrong format or file not found: " + source, "Warning!");
        return false;
    }
    return importWellAs(source, trajectory, wellName, name);
}

bool Project::importWellAs(const std::string& source, const std::string& trajectory,
                           const std::string& wellName, std::string& name) {
    if (!_opened) return false;
    const std::string stored = storedName(source, wellName, "wells", JournalFileName::Field::LINE);
    if (stored.empty()) return false;
    name = stored;
    const std::string target = wellsDir() + name;
    trace("   Copy Well from " + source + " into " + target);
    switch (detectWellFileFormat(source)) {
        case WELL_FILE_STANDARD:
            return ensureSubDir("wells") && replaceWithCopy(source, target);
        case WELL_FILE_LAS:
            return convertLasWell(source, trajectory, name, target);
        default:
            tracer()->error("Unknown well file format");
            return false;
    }
}

bool Project::convertLasWell(const std::string& source, const std::string& trajectory,
                             const std::string& name, const std::string& target) const {
    Core core(name, nullptr);
    if (!core.readFromFile(source, trajectory)) {
        MessageBoxes::show("Error: Error reading well file: " + source + "\n" + core.getMessage(),
                           "Warning!");
        return false;
    }
    // The writer replaces the target only once the whole well is written.
    if (ensureSubDir("wells") && core.writeWellFile(target, name)) return true;
    const std::string why =
        core.getMessage().empty() ? "Cannot make the folder " + wellsDir() : core.getMessage();
    MessageBoxes::show("Error: Error importing well file: " + source + "\n" + why, "Warning!");
    return false;
}

}  // namespace ravol
