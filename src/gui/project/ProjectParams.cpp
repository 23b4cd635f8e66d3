// The parameter groups held by the project: getters that add the files the project recorded to the
// kernel's values, apply wrappers that record them, and the wells read into cores.
#include <algorithm>
#include <filesystem>

#include "gui/console/MessageBoxes.h"
#include "gui/project/JournalLog.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"

namespace ravol {

namespace {

// These kinds are matched against SurfaceParams::type. When a surface is applied, a value other
// than the constant or file kind records neither a surface file nor an elevation.
constexpr int32_t NO_SURFACE = 0;
constexpr int32_t CONSTANT_SURFACE = 1;
constexpr int32_t FILE_SURFACE = 2;

/// The name of a recorded file that is present; empty otherwise.
std::string presentName(const std::string& path) {
    // The error code keeps a failed lookup from throwing; it simply counts as absent. A path that
    // is only a folder, which is what recorded() returns for an empty name, is not a regular file
    // either and so reads back as no file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    return std::filesystem::path(path).filename().string();
}

/// "none" and "None" are the journal's words for no file.
std::string fileName(const std::string& name) {
    return name == "none" || name == "None" ? std::string() : name;
}

// Tells whether a constant elevation is recorded, 1e30 being the mark for none. The exact
// comparison holds because applySurfaceParams stores that same literal when it resets the two
// constants.
bool hasFile(double constant) {
    return constant != 1e30;
}

/// A record through the project's getter for a group that names files: the kernel's values, and the
/// files the project recorded.
void refreshRecord(const Project& project, DomainParams& record) {
    project.getDomainParams(record);
}
void refreshRecord(const Project& project, SurfaceParams& record) {
    project.getSurfaceParams(record);
}
void refreshRecord(const Project& project, WellsParams& record) {
    project.getWellsParams(record);
}
void refreshRecord(const Project& project, NetworkParams& record) {
    project.getNetworkParams(record);
}
void refreshRecord(const Project& project, ErodibilityParams& record) {
    project.getErodibilityParams(record);
}

// Satisfied by a record type that has a refreshRecord overload above, which is what sends it
// through the project's getter. A new group that names files needs an overload placed before this
// concept, and one of applyRecord too; otherwise it is treated as holding kernel values alone.
template <class Record>
concept NamesFiles = requires(const Project& project, Record& record) {
    refreshRecord(project, record);
};

/// A record through the project's getter for its group; the kernel's values for a group that names
/// no file.
template <class Record>
void refreshAny(const Project& project, Record& record) {
    if constexpr (NamesFiles<Record>) {
        refreshRecord(project, record);
    } else {
        record.fromKernel();
    }
}

/// An applied record as the project keeps it: a group that names files as its getter gives it
/// back from a fresh record, with the files as recorded, present or not; any other as applied.
template <class Record>
void keepRecord(const Project& project, Record& record) {
    // The getter fills a fresh record, so a field it does not set keeps its default instead of the
    // value that was just applied.
    if constexpr (NamesFiles<Record>) {
        record = Record();
        refreshRecord(project, record);
    }
}

/// A record through the project's apply wrapper for its group; true on failure.
template <class Record>
bool applyRecord(Project&, const Record& record, bool initial) {
    // The fallback for groups that name no file: for the record types below, overload resolution
    // prefers the exact non-template function. Nothing is noted in the project here, hence the
    // unnamed parameter.
    return record.applyToKernel(initial);
}
bool applyRecord(Project& project, const DomainParams& record, bool initial) {
    return project.applyDomainParams(record, initial);
}
bool applyRecord(Project& project, const SurfaceParams& record, bool initial) {
    return project.applySurfaceParams(record, initial);
}
bool applyRecord(Project& project, const WellsParams& record, bool initial) {
    return project.applyWellsParams(record, initial);
}
bool applyRecord(Project& project, const NetworkParams& record, bool initial) {
    return project.applyNetworkParams(record, initial);
}
bool applyRecord(Project& project, const ErodibilityParams& record, bool initial) {
    return project.applyErodibilityParams(record, initial);
}

}  // namespace

// True means accepted, the opposite sense of the apply functions, where true means failure.
bool Project::plainName(const std::string& name, const char* what) {
    if (isPlainFileName(name)) return true;
    // A name with control characters is shown through its refusal text, so the raw characters are
    // not put in the message.
    const std::string shown = hasControlCharacter(name) ? controlCharacterRefusal(name) : name;
    JournalLog::error("Refused " + std::string(what) + " file name: " + shown +
                      " (a plain file name is needed)");
    return false;
}

bool Project::wellNameAccepted(const std::string& name) {
    if (!plainName(name, "well")) return false;
    // A well's state is saved as its name + ".dat", beside the block of the saved iteration.
    if (name != "simulation") return true;
    JournalLog::error("Refused well file name: simulation (its state would replace the simulation block)");
    return false;
}

// Returns the path even when the file is missing, after a warning. The getters test for presence
// at each call, so a file put back later is picked up again. With no name, or with "none", the
// result is the folder alone and no warning is given.
std::string Project::recorded(const std::string& folder, const std::string& name, const char* what) {
    const std::string path = folder + fileName(name);
    // A name the journal gave back cut short, or a file removed by hand: never dropped in silence.
    if (!fileName(name).empty() && present(path).empty())
        JournalLog::warning("The " + std::string(what) + " file " + path + " is missing: it is not used");
    return path;
}

// An empty name, "none" and "None" all pass, since they mean that no file is wanted; only a real
// name has to be a plain one.
bool Project::checkedName(const std::string& name, const char* what) {
    const std::string file = fileName(name);
    return file.empty() || plainName(file, what);
}

void Project::refresh(ProjectGroups& groups) const {
    groups.forEach([this](auto& record) { refreshAny(*this, record); });
}

// Applies the groups to the kernel, then keeps them in the project; true means that at least one
// failed. The kept groups are replaced even then, so the caller has to act on the result.
bool Project::apply(const ProjectGroups& groups, bool initial) {
    bool failed = false;
    // The call stands left of the || so that it runs for each group even after a failure; with the
    // operands swapped, the first failure would skip the remaining groups.
    groups.forEach([&](const auto& record) { failed = applyRecord(*this, record, initial) || failed; });
    _groups = groups;
    // Done in a second pass, once every group has been applied, because the getters read back from
    // the kernel.
    _groups.forEach([this](auto& record) { keepRecord(*this, record); });
    return failed;
}

// Judges the values the kernel holds at the time of the call, so it belongs after apply(), as in
// the journal's replay.
bool Project::beyondHardLimits() const {
    std::string report;
    if (!_simulator.getParameters()->checkHardLimits(report)) return false;
    tracer()->error(report);
    return true;
}

void Project::getSimuParams(SimuParams& params) const {
    params.fromKernel();
}
void Project::getAvulsionParams(AvulsionParams& params) const {
    params.fromKernel();
}
void Project::getEquilibriumProfileParams(EquilibriumProfileParams& params) const {
    params.fromKernel();
}
void Project::getGrainsizeParams(GrainsizeParams& params) const {
    params.fromKernel();
}
void Project::getSedimentParams(SedimentParams& params) const {
    params.fromKernel();
}
void Project::getMassBalanceParams(MassBalanceParams& params) const {
    params.fromKernel();
}
void Project::getAggradationParams(AggradationParams& params) const {
    params.fromKernel();
}

void Project::getDomainParams(DomainParams& params) const {
    // The kernel's values come first in these getters, and what the project recorded is then laid
    // over them.
    params.fromKernel();
    params.flatteningFile = presentName(_flattening_file);
}

void Project::getErodibilityParams(ErodibilityParams& params) const {
    params.fromKernel();
    const std::string map = presentName(_emap_file);
    // Without a map file present, the mode and map name stay as fromKernel left them.
    if (map.empty()) return;
    params.mode = _emap_converted ? ErodibilityParams::RELATIVE_MAP : ErodibilityParams::ABSOLUTE_MAP;
    params.mapFile = map;
}

void Project::getNetworkParams(NetworkParams& params) const {
    params.fromKernel();
    params.centerlineFile = presentName(_centerline_file);
    // The switch follows the file's presence: a recorded centerline that has gone missing turns it
    // off.
    params.useCenterlineFile = !params.centerlineFile.empty();
    params.tossCenterline = tossPointSet();
    if (params.tossCenterline) {
        params.tossX = _toss_point.get_abscissa();
        params.tossY = _toss_point.get_ordinate();
    }
}

void Project::getWellsParams(WellsParams& params) const {
    params.fromKernel();
    params.well_names = _well_names;
    params.n_wells = getNbWells();
    params.user_classes = _user_classes;
}

void Project::getSurfaceParams(SurfaceParams& params) const {
    params.fromKernel();
    const std::string upperLimit = presentName(_upper_limit_file);
    const std::string topography = presentName(_topography_file);
    // A file wins over a constant, and the upper limit wins over the topography. If neither is
    // recorded or present, the type stays as the kernel gave it.
    if (!upperLimit.empty() || !topography.empty()) {
        params.type = FILE_SURFACE;
        params.surfaceFile = upperLimit.empty() ? topography : upperLimit;
    } else if (hasFile(_upper_limit_cst) || hasFile(_topography_cst)) {
        params.type = CONSTANT_SURFACE;
        params.constantElevation = hasFile(_upper_limit_cst) ? _upper_limit_cst : _topography_cst;
    }
    if (params.type != NO_SURFACE) {
        params.operation = _surface_operation;
        params.fillingFacies = _filling_facies;
    }
    params.erosiveFile = presentName(_erosive_file);
    params.tectonicFile = presentName(_tectonic_file);
}

bool Project::applySimuParams(const SimuParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applyAvulsionParams(const AvulsionParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applyEquilibriumProfileParams(const EquilibriumProfileParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applyGrainsizeParams(const GrainsizeParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applySedimentParams(const SedimentParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applyMassBalanceParams(const MassBalanceParams& params, bool initial) {
    return params.applyToKernel(initial);
}
bool Project::applyAggradationParams(const AggradationParams& params, bool initial) {
    return params.applyToKernel(initial);
}

// The name is checked first, the kernel is set next and the path is recorded last, so a refusal at
// either step leaves the earlier path in place. The file is checked and recorded for the initial
// parameters only; later sequences just reach the kernel.
bool Project::applyDomainParams(const DomainParams& params, bool initial) {
    if (initial && !checkedName(params.flatteningFile, "flattening")) return true;
    if (params.applyToKernel(initial)) return true;
    if (initial) _flattening_file = recorded(flatteningDir(), params.flatteningFile, "flattening");
    return false;
}

// Unlike the flattening file, the surface is recorded anew at each call, initial or not. The
// surface name is checked only when the type is a file, the erosive and tectonic names in every
// case.
bool Project::applySurfaceParams(const SurfaceParams& params, bool initial) {
    const bool fromFile = params.type == FILE_SURFACE;
    if ((fromFile && !checkedName(params.surfaceFile, "surface")) ||
        !checkedName(params.erosiveFile, "erosive") || !checkedName(params.tectonicFile, "tectonic") ||
        params.applyToKernel(initial))
        return true;
    // Both targets are emptied before one is filled. An upper limit left from an earlier call
    // would hide a new topography, since getSurfaceParams looks at it first.
    _upper_limit_file.clear();
    _topography_file.clear();
    _erosive_file = recorded(erosiveDir(), params.erosiveFile, "erosive");
    _tectonic_file = recorded(tectonicDir(), params.tectonicFile, "tectonic");
    _upper_limit_cst = 1e30;
    _topography_cst = 1e30;
    _surface_operation = params.operation;
    _filling_facies = params.fillingFacies;
    // The operation picks the target. A constant of 120 with EXCEED goes to _upper_limit_cst; with
    // another operation it goes to _topography_cst while the upper limit stays at 1e30, and
    // getSurfaceParams gives back 120 either way.
    const bool exceed = params.operation == SurfaceParams::EXCEED;
    if (fromFile)
        (exceed ? _upper_limit_file : _topography_file) =
            recorded(topographyDir(), params.surfaceFile, "surface");
    if (params.type == CONSTANT_SURFACE)
        (exceed ? _upper_limit_cst : _topography_cst) = params.constantElevation;
    return false;
}

bool Project::applyErodibilityParams(const ErodibilityParams& params, bool initial) {
    const bool withMap =
        params.mode == ErodibilityParams::ABSOLUTE_MAP || params.mode == ErodibilityParams::RELATIVE_MAP;
    if ((withMap && !checkedName(params.mapFile, "erodibility map")) || params.applyToKernel(initial))
        return true;
    // Cleared first, so that a mode without a map drops the map of an earlier call.
    _emap_file.clear();
    _emap_converted = params.mode == ErodibilityParams::RELATIVE_MAP;
    if (withMap) _emap_file = recorded(erodibilityDir(), params.mapFile, "erodibility map");
    return false;
}

bool Project::applyNetworkParams(const NetworkParams& params, bool initial) {
    if ((params.useCenterlineFile && !checkedName(params.centerlineFile, "centerline")) ||
        params.applyToKernel(initial))
        return true;
    _centerline_file.clear();
    // Resets the toss point to 1e30 in both coordinates, so that parameters without one do not
    // keep the previous point.
    _toss_point = Point2D(1e30, 1e30);
    if (params.useCenterlineFile)
        _centerline_file = recorded(centerlineDir(), params.centerlineFile, "centerline");
    if (params.tossCenterline) _toss_point = Point2D(params.tossX, params.tossY);
    return false;
}

bool Project::applyWellsParams(const WellsParams& params, bool initial) {
    // Bounds the count by both sources so that the range below stays inside the list: -1 wells
    // gives 0, and 5 wells with 3 names gives 3.
    const size_t count = std::min(static_cast<size_t>(std::max(params.n_wells, 0)), params.well_names.size());
    const std::vector<std::string> names(params.well_names.begin(), params.well_names.begin() + count);
    // Stops at the first refused name, before the kernel or the project has changed.
    if (initial && !std::all_of(names.begin(), names.end(), wellNameAccepted)) return true;
    if (params.applyToKernel(initial)) return true;
    // Later sequences leave the project's well names and classes as the initial parameters set
    // them.
    if (!initial) return false;
    _well_names = names;
    _user_classes = params.user_classes;
    return false;
}

// Reads and classifies the recorded wells in order, stopping at the first that fails. The cores
// read before it remain in the list, so the result must be checked before they are used.
bool Project::extractWells(std::vector<Core>& cores) {
    cores.clear();
    for (const std::string& name : _well_names) {
        const std::string path = wellsDir() + name;
        Core core(name, tracer());
        // Classification runs only on a core that was read, and uses the classes recorded with the
        // wells.
        if (!core.readFromFile(path, "") || !_user_classes.classifyCore(tracer(), core)) {
            MessageBoxes::show("Error: Error while reading well file: " + path + core.getMessage(),
                               "Warning!");
            return false;
        }
        cores.push_back(core);
        tracer()->reportProgress(1);
    }
    return true;
}

}  // namespace ravol
