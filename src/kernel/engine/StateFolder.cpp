#include "kernel/engine/StateFolder.h"

#include <cstdint>
#include <fstream>

#include "kernel/channel/ParameterConsistency.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/GridFormat.h"
#include "kernel/foundation/NumberText.h"
#include "kernel/foundation/Parameters.h"

namespace ravol {

namespace {

std::string in(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

/// False, with an error, when the loaded parameters ask for a grid the simulator must not build.
bool gridFits(Simulator& simulator, const std::string& path) {
    const iParameters& parameters = *simulator.getParameters();
    const int32_t nx = parameters.getInt("DOMAIN_NX");
    const int32_t ny = parameters.getInt("DOMAIN_NY");
    const int64_t nodes = static_cast<int64_t>(nx) * ny;
    if (nx >= 1 && ny >= 1 && nodes <= ParameterConsistency::MAX_NODES) return true;
    simulator.getTracer()->error("Grid of " + NumberText::integer(nx) + " x " + NumberText::integer(ny) +
                                 " nodes in " + path + " is outside 1 to " +
                                 NumberText::integer(ParameterConsistency::MAX_NODES) + " nodes");
    return false;
}

}  // namespace

bool StateFolder::save(Simulator& simulator, const std::string& folder, const Contents& contents) {
    const GridFormat kvx = GRID_FORMAT_KVX;
    return simulator.isReady(true) && simulator.saveParameters(in(folder, "params.txt")) &&
           simulator.saveWells(folder) && simulator.saveDomain(in(folder, "simu.dat")) &&
           simulator.saveEMap(in(folder, "emap.txt"), kvx, "") &&
           (!contents.centerline || simulator.saveCenterline(in(folder, "centerline.txt"))) &&
           (!contents.erosive || simulator.saveErosiveSurface(in(folder, "erosive.txt"), kvx, "")) &&
           (!contents.tecto || simulator.saveTectoMap(in(folder, "tecto.txt"), kvx, "")) &&
           (!contents.flattening || simulator.saveFlattening(in(folder, "flattening.txt"), kvx, "")) &&
           simulator.saveDynamicParameters(in(folder, "dyparams.txt"));
}

bool StateFolder::load(Simulator& simulator, const std::string& folder) {
    const std::string params = in(folder, "params.txt");
    const std::string flattening = in(folder, "flattening.txt");
    const std::string centerline = in(folder, "centerline.txt");
    const std::string erosive = in(folder, "erosive.txt");
    const std::string tecto = in(folder, "tecto.txt");
    const std::string dyparams = in(folder, "dyparams.txt");
    const bool stateRead = simulator.loadParameters(params) && gridFits(simulator, params) &&
                           simulator.init(false) == 0 && simulator.loadDomain(in(folder, "simu.dat")) &&
                           (!exists(flattening) || simulator.loadFlatteningFromFile(flattening)) &&
                           simulator.loadWells(folder) && simulator.loadDynamicParameters(dyparams);
    if (!stateRead) return false;
    simulator.applyWellSettings();
    return simulator.loadEMapFromFile(in(folder, "emap.txt"), false) &&
           (!exists(centerline) || simulator.replaceCenterlineFromFile(centerline, false, false)) &&
           (!exists(erosive) || simulator.loadErosiveSurfaceFromFile(erosive)) &&
           (!exists(tecto) || simulator.loadTectoMapFromFile(tecto)) &&
           simulator.loadDynamicParameters(dyparams);
}

bool StateFolder::exists(const std::string& path) {
    return std::ifstream(path).is_open();
}

}  // namespace ravol
