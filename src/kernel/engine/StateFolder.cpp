#include "kernel/engine/StateFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <vector>

#include "kernel/engine/Simulator.h"
#include "kernel/engine/WellListFile.h"
#include "kernel/foundation/base/FolderReplacement.h"
#include "kernel/foundation/base/ForeignEntry.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/parameters/UpperLimitType.h"
#include "kernel/inference/ParameterConsistency.h"

namespace ravol {

namespace {

constexpr const char* PARAMS = "params.txt";
constexpr const char* BLOCK = "simu.dat";
constexpr const char* EMAP = "emap.txt";
constexpr const char* CENTERLINE = "centerline.txt";
constexpr const char* EROSIVE = "erosive.txt";
constexpr const char* TECTO = "tecto.txt";
constexpr const char* FLATTENING = "flattening.txt";
constexpr const char* UPPER_LIMIT = "upperlimit.txt";
constexpr const char* DYPARAMS = "dyparams.txt";
/// Every file a state folder may hold, but the wells' own.
constexpr const char* FILES[] = {
    PARAMS,  WellListFile::FILE_NAME, BLOCK, EMAP, CENTERLINE, EROSIVE, TECTO, FLATTENING, UPPER_LIMIT,
    DYPARAMS};

std::string in(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

/// False, with an error, when the loaded parameters ask for a grid the simulator must not build.
bool gridFits(Simulator& simulator, const std::string& path) {
    const iParameters& parameters = *simulator.getParameters();
    const int32_t nx = parameters.getInt(kw::DOMAIN_NX);
    const int32_t ny = parameters.getInt(kw::DOMAIN_NY);
    const int64_t nodes = static_cast<int64_t>(nx) * ny;
    if (nx >= 1 && ny >= 1 && nodes <= ParameterConsistency::MAX_NODES) return true;
    simulator.getTracer()->error("Grid of " + NumberText::integer(nx) + " x " + NumberText::integer(ny) +
                                 " nodes in " + path + " is outside 1 to " +
                                 NumberText::integer(ParameterConsistency::MAX_NODES) + " nodes");
    return false;
}

using FileSave = bool (Simulator::*)(const std::string&);
using GridSave = bool (Simulator::*)(const std::string&, GridFormat, const std::string&);

StateFolder::Step fileStep(Simulator& simulator, FileSave save, const char* name) {
    return
        [&simulator, save, name](const std::string& folder) { return (simulator.*save)(in(folder, name)); };
}

/// The state's grids are KVX files in the kernel's own cell order (an empty order is not valid for the
/// grid writer).
StateFolder::Step gridStep(Simulator& simulator, GridSave save, const char* name) {
    return [&simulator, save, name](const std::string& folder) {
        return (simulator.*save)(in(folder, name), GRID_FORMAT_KVX, CellOrder::KERNEL);
    };
}

/// False, with the reason logged, when a file of the state is a pipe, a device, a folder or a socket:
/// opening a pipe would block the load.
bool holdsOnlyRegularFiles(Simulator& simulator, const std::string& folder) {
    for (const char* file : FILES) {
        const std::string refusal = nonRegularFileRefusal(in(folder, file));
        if (refusal.empty()) continue;
        simulator.getTracer()->error(refusal);
        return false;
    }
    return true;
}

/// A limit type whose columns hold no limit (a state of an earlier version, without the upper limit's
/// file, or one whose file holds none) would stop the run before its first iteration: the run goes on
/// with no limit, as the columns hold it.
bool goesOnWithoutAMissingLimit(Simulator& simulator, const std::string& folder) {
    const iParameters& parameters = *simulator.getParameters();
    if (upperLimitType(parameters) == UpperLimitType::NONE || simulator.hasUpperLimit()) return true;
    simulator.getTracer()->warning("The state in " + folder + " holds no upper limit (" + UPPER_LIMIT +
                                   " missing, or with no value): it goes on without one, ZUL_TYPE = " +
                                   NumberText::integer(parameters.getInt(kw::ZUL_TYPE)) +
                                   " of its params.txt taken as 0");
    return simulator.unsetUpperLimit();
}

}  // namespace

std::string StateFolder::replacementRefusal(const std::string& folder) {
    std::vector<std::string> written(std::begin(FILES), std::end(FILES));
    for (const std::string& well : WellListFile::listed(folder)) written.push_back(well + ".dat");
    return foreignEntryRefusal(folder, written, "no saved state holds");
}

std::vector<StateFolder::Step> StateFolder::saveSteps(Simulator& simulator, const Contents& contents) {
    std::vector<Step> steps = {
        fileStep(simulator, &Simulator::saveParameters, PARAMS),
        [&simulator](const std::string& folder) { return simulator.saveWells(folder); },
        fileStep(simulator, &Simulator::saveDomain, BLOCK),
        gridStep(simulator, &Simulator::saveEMap, EMAP),
    };
    if (contents.centerline) steps.push_back(fileStep(simulator, &Simulator::saveCenterline, CENTERLINE));
    if (contents.erosive) steps.push_back(gridStep(simulator, &Simulator::saveErosiveSurface, EROSIVE));
    if (contents.tecto) steps.push_back(gridStep(simulator, &Simulator::saveTectoMap, TECTO));
    if (contents.flattening) steps.push_back(gridStep(simulator, &Simulator::saveFlattening, FLATTENING));
    if (contents.upperLimit)
        steps.push_back(gridStep(simulator, &Simulator::saveStoredUpperLimit, UPPER_LIMIT));
    steps.push_back(fileStep(simulator, &Simulator::saveDynamicParameters, DYPARAMS));
    return steps;
}

bool StateFolder::save(Simulator& simulator, const std::string& folder, const Contents& contents) {
    return simulator.isReady(true) && write(folder, saveSteps(simulator, contents), *simulator.getTracer());
}

bool StateFolder::write(const std::string& folder, const std::vector<Step>& steps, Tracer& tracer) {
    // A save replaces only what a save wrote.
    const std::string stranger = replacementRefusal(folder);
    if (!stranger.empty()) {
        tracer.error("Cannot save state into folder " + folder + ": " + stranger);
        return false;
    }
    FolderReplacement replacement(folder);
    if (!replacement.refusal().empty()) {
        tracer.error("Cannot save state into folder " + folder + ": " + replacement.refusal());
        return false;
    }
    for (const Step& step : steps) {
        if (!step(replacement.stagingPath())) return false;
    }
    if (replacement.commit()) return true;
    tracer.error("Cannot replace the state in folder " + folder);
    return false;
}

bool StateFolder::load(Simulator& simulator, const std::string& folder) {
    if (!holdsOnlyRegularFiles(simulator, folder)) return false;
    const std::string params = in(folder, PARAMS);
    const std::string flattening = in(folder, FLATTENING);
    const std::string centerline = in(folder, CENTERLINE);
    const std::string erosive = in(folder, EROSIVE);
    const std::string tecto = in(folder, TECTO);
    const std::string upperLimit = in(folder, UPPER_LIMIT);
    const std::string dyparams = in(folder, DYPARAMS);
    // The block holds elevations relative to the flattened frame but not the flattening itself: the
    // surface comes first, so that reading the block keeps its columns where they were saved.
    const bool stateRead = simulator.loadParameters(params) && gridFits(simulator, params) &&
                           simulator.checkBlockFile(in(folder, BLOCK)) && simulator.init(false) == 0 &&
                           (!exists(flattening) || simulator.loadFlatteningFromFile(flattening)) &&
                           simulator.loadDomain(in(folder, BLOCK)) &&
                           (!exists(upperLimit) || simulator.restoreUpperLimitFromFile(upperLimit)) &&
                           simulator.loadWells(folder) && simulator.loadDynamicParameters(dyparams);
    if (!stateRead) return false;
    simulator.applyWellSettings();
    if (!simulator.loadEMapFromFile(in(folder, EMAP), false)) return false;
    // The channel comes back as the run left it, over the block's own altered elevations.
    if (exists(centerline) && !simulator.restoreCenterlineFromFile(centerline)) return false;
    // Read again: laying the channel drew random numbers and reset the network's counters, and the
    // channel's own saved state can only be given to a channel that exists.
    return (!exists(erosive) || simulator.loadErosiveSurfaceFromFile(erosive)) &&
           (!exists(tecto) || simulator.loadTectoMapFromFile(tecto)) &&
           simulator.loadDynamicParameters(dyparams) && goesOnWithoutAMissingLimit(simulator, folder);
}

std::string StateFolder::systemType(const std::string& folder) {
    InDataFile file(in(folder, PARAMS));
    std::string type;
    return file.findKey(kw::SIM_TYPE, type) ? type : std::string();
}

std::string StateFolder::wellNameRefusal(const std::string& name) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    const std::string wellFile = lower(name + ".dat");
    for (const char* file : FILES) {
        if (wellFile == file)
            return "Well name '" + name + "' is refused: its file would replace " + file +
                   " of a saved state";
    }
    return {};
}

bool StateFolder::exists(const std::string& path) {
    return std::ifstream(path).is_open();
}

}  // namespace ravol
