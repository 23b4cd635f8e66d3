/*
 * Saves a simulator's state as a series of steps and loads it back through StateFiles and
 * StateLoad. A save first checks that the folder holds nothing foreign, then runs its steps in a
 * staging folder and commits once all of them have succeeded. A load takes the files before
 * StateLoad sees the simulator, so a refused folder leaves the simulator's state alone. The list
 * FILES ties the parts together: it names what a save may replace, what a load asks for and which
 * names a well may not use.
 */
#include "kernel/engine/StateFolder.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kernel/engine/Simulator.h"
#include "kernel/engine/StateLoad.h"
#include "kernel/engine/WellListFile.h"
#include "kernel/foundation/base/FolderReplacement.h"
#include "kernel/foundation/base/ForeignEntry.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

std::string in(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

using FileSave = bool (Simulator::*)(const std::string&);
using GridSave = bool (Simulator::*)(const std::string&, GridFormat, const std::string&);

// The step keeps a reference to the simulator and the bare name pointer, so both must outlive it.
// The folder is an argument of the call, which lets write() direct the step to the staging path.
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

}  // namespace

std::string StateFolder::replacementRefusal(const std::string& folder) {
    std::vector<std::string> written(std::begin(FILES), std::end(FILES));
    // The well files have no fixed names, so they come from the list already in the folder: a
    // listed well A1 makes A1.dat replaceable, while a .dat file of an unlisted well is not added.
    for (const std::string& well : WellListFile::listed(folder)) written.push_back(well + ".dat");
    return foreignEntryRefusal(folder, written, "no saved state holds");
}

// A surface whose flag is unset gets no step and so no file; loading takes a missing optional grid
// as a surface the run did not have. A missing centerline is accepted only if the dynamic
// parameters record no channel.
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
    // The readiness test comes first: when it fails, no steps are built and the folder is not
    // touched.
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
        // Leaves before commit() and adds no message of its own, unlike the other failures here.
        if (!step(replacement.stagingPath())) return false;
    }
    if (replacement.commit()) return true;
    tracer.error("Cannot replace the state in folder " + folder);
    return false;
}

bool StateFolder::load(Simulator& simulator, const std::string& folder, const StateFiles::Seam& seam,
                       const StateCheck& check) {
    const StateFiles files(folder, {std::begin(FILES), std::end(FILES)}, seam);
    if (!files.refusal().empty()) {
        simulator.getTracer()->error(files.refusal());
        return false;
    }
    // StateLoad gets the files by reference, so they are kept in a local that lives until run()
    // returns.
    return StateLoad(simulator, files, folder).run(check);
}

std::string StateFolder::systemType(const std::string& folder) {
    InDataFile file(in(folder, PARAMS));
    std::string type;
    // An empty result means that the type was not found.
    return file.findKey(kw::SIM_TYPE, type) ? type : std::string();
}

std::string StateFolder::wellNameRefusal(const std::string& name) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // Lowered so that names differing only in case still collide, as they would on a file system
    // that ignores case. Only the well's side is lowered, so the match relies on lower-case names
    // in FILES.
    const std::string wellFile = lower(name + ".dat");
    for (const char* file : FILES) {
        if (wellFile == file)
            return "Well name '" + name + "' is refused: its file would replace " + file +
                   " of a saved state";
    }
    return {};
}

}  // namespace ravol
