#include "kernel/engine/StateFolder.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/inference/ParameterConsistency.h"

namespace ravol {

namespace {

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

/// The altered elevations of the route search, column by column (i fastest).
std::vector<double> alteredElevations(const Domain& domain) {
    std::vector<double> values;
    values.reserve(static_cast<size_t>(domain.get_nx()) * static_cast<size_t>(domain.get_ny()));
    for (int32_t j = 0; j < domain.get_ny(); ++j) {
        for (int32_t i = 0; i < domain.get_nx(); ++i)
            values.push_back(domain.at(i, j)->getAlteredElevation());
    }
    return values;
}

void setAlteredElevations(Domain& domain, const std::vector<double>& values) {
    size_t k = 0;
    for (int32_t j = 0; j < domain.get_ny(); ++j) {
        for (int32_t i = 0; i < domain.get_nx(); ++i) domain.at(i, j)->setAlteredElevation(values.at(k++));
    }
}

}  // namespace

bool StateFolder::save(Simulator& simulator, const std::string& folder, const Contents& contents) {
    // An empty order is not a valid order for the grid writer: the state's grids take the kernel's own.
    const GridFormat kvx = GRID_FORMAT_KVX;
    const std::string& order = CellOrder::KERNEL;
    return simulator.isReady(true) && simulator.saveParameters(in(folder, "params.txt")) &&
           simulator.saveWells(folder) && simulator.saveDomain(in(folder, "simu.dat")) &&
           simulator.saveEMap(in(folder, "emap.txt"), kvx, order) &&
           (!contents.centerline || simulator.saveCenterline(in(folder, "centerline.txt"))) &&
           (!contents.erosive || simulator.saveErosiveSurface(in(folder, "erosive.txt"), kvx, order)) &&
           (!contents.tecto || simulator.saveTectoMap(in(folder, "tecto.txt"), kvx, order)) &&
           (!contents.flattening || simulator.saveFlattening(in(folder, "flattening.txt"), kvx, order)) &&
           simulator.saveDynamicParameters(in(folder, "dyparams.txt"));
}

bool StateFolder::load(Simulator& simulator, const std::string& folder) {
    const std::string params = in(folder, "params.txt");
    const std::string flattening = in(folder, "flattening.txt");
    const std::string centerline = in(folder, "centerline.txt");
    const std::string erosive = in(folder, "erosive.txt");
    const std::string tecto = in(folder, "tecto.txt");
    const std::string dyparams = in(folder, "dyparams.txt");
    // The block holds elevations relative to the flattened frame but not the flattening itself: the
    // surface comes first, so that reading the block keeps its columns where they were saved.
    const bool stateRead = simulator.loadParameters(params) && gridFits(simulator, params) &&
                           simulator.init(false) == 0 &&
                           (!exists(flattening) || simulator.loadFlatteningFromFile(flattening)) &&
                           simulator.loadDomain(in(folder, "simu.dat")) && simulator.loadWells(folder) &&
                           simulator.loadDynamicParameters(dyparams);
    if (!stateRead) return false;
    simulator.applyWellSettings();
    if (!simulator.loadEMapFromFile(in(folder, "emap.txt"), false)) return false;
    // Laying the saved centerline recomputes the altered elevations; the block's own are put back so
    // that the run goes on from the state that was saved.
    Domain& domain = *simulator.kernelDomain();
    const std::vector<double> altered = alteredElevations(domain);
    if (exists(centerline) && !simulator.replaceCenterlineFromFile(centerline, false, false)) return false;
    setAlteredElevations(domain, altered);
    return (!exists(erosive) || simulator.loadErosiveSurfaceFromFile(erosive)) &&
           (!exists(tecto) || simulator.loadTectoMapFromFile(tecto)) &&
           simulator.loadDynamicParameters(dyparams);
}

bool StateFolder::exists(const std::string& path) {
    return std::ifstream(path).is_open();
}

}  // namespace ravol
