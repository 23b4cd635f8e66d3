#include "kernel/engine/StateLoad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/deposition/Domain.h"
#include "kernel/engine/DynamicParameterFile.h"
#include "kernel/engine/Simulator.h"
#include "kernel/engine/StateFiles.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/engine/WellListFile.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"
#include "kernel/inference/ParameterConsistency.h"

namespace ravol {

namespace {

/// Reals of a grid's header written with six digits by earlier versions still agree with the
/// parameters they were written from.
constexpr double HEADER_TOLERANCE = 1e-5;

bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= HEADER_TOLERANCE * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool sameGrid(const GridParams& a, const GridParams& b) {
    return a.get_nx() == b.get_nx() && a.get_ny() == b.get_ny() && nearlyEqual(a.get_dx(), b.get_dx()) &&
           nearlyEqual(a.get_dy(), b.get_dy()) && nearlyEqual(a.get_ox(), b.get_ox()) &&
           nearlyEqual(a.get_oy(), b.get_oy()) &&
           nearlyEqual(a.get_location().get_abscissa(), b.get_location().get_abscissa()) &&
           nearlyEqual(a.get_location().get_ordinate(), b.get_location().get_ordinate()) &&
           nearlyEqual(a.get_rotation(), b.get_rotation());
}

/// "40 x 30 nodes 10 x 10 m apart, origin (0, 0) at (1000, 2000), turned 0 degrees".
std::string gridText(const GridParams& grid) {
    using NumberText::integer;
    using NumberText::roundTrip;
    const Point3D& at = grid.get_location();
    return integer(grid.get_nx()) + " x " + integer(grid.get_ny()) + " nodes " + roundTrip(grid.get_dx()) +
           " x " + roundTrip(grid.get_dy()) + " m apart, origin (" + roundTrip(grid.get_ox()) + ", " +
           roundTrip(grid.get_oy()) + ") at (" + roundTrip(at.get_abscissa()) + ", " +
           roundTrip(at.get_ordinate()) + "), turned " + roundTrip(grid.get_rotation()) + " degrees";
}

}  // namespace

StateLoad::StateLoad(Simulator& simulator, const StateFiles& files, const std::string& folder)
    : _simulator(simulator),
      _files(files),
      _folder(folder),
      _tracer(*simulator.getTracer()),
      _parameters(*simulator.getTracer()) {}

bool StateLoad::run(const StateCheck& check) {
    return readParameters() && readSurfaces() && readWellList() && (!check || check(holding())) && apply();
}

RunHolding StateLoad::holding() const {
    double lowest = 0.0;
    double highest = 0.0;
    // Restored, a limit without a value in any column leaves the run without one.
    const bool limit = _upperLimit && SurfaceSteps::range(*_upperLimit, lowest, highest);
    return {&_parameters, limit, !_wellNames.empty()};
}

bool StateLoad::apply() {
    const TakenFile* params = required(StateFolder::PARAMS);
    if (params == nullptr || !_simulator.loadParameters(*params) || !blockFits() ||
        _simulator.init(false) != 0 || !gridsAgree(_simulator.getDomain()->getGridParams()))
        return false;
    // The block holds elevations relative to the flattened frame but not the flattening itself: the
    // surface comes first, so that reading the block keeps its columns where they were saved.
    if (_flattening && !_simulator.loadFlattening(*_flattening)) return false;
    if (!readBlock()) return false;
    if (_upperLimit && !_simulator.restoreUpperLimit(*_upperLimit, path(StateFolder::UPPER_LIMIT)))
        return false;
    // Read twice. First for the iteration and the channel's scale that the wells' settings and the
    // channel are laid with.
    const TakenFile* dynamic = required(StateFolder::DYPARAMS);
    if (!readWells() || dynamic == nullptr || !_simulator.loadDynamicParameters(*dynamic) || !agesAgree())
        return false;
    _simulator.applyWellSettings();
    // Then again: laying the channel drew random numbers and reset the network's counters, the block's
    // read took border ranges of its own, and the channel's own saved state needs the channel.
    return readChannelAndSurfaces() && _simulator.loadDynamicParameters(*dynamic) &&
           goesOnWithoutAMissingLimit();
}

bool StateLoad::readParameters() {
    const TakenFile* params = required(StateFolder::PARAMS);
    if (params == nullptr) return false;
    // Read beside the simulator's, with the defaults of the system in force there, as a load reads them.
    _parameters.setString(kw::SIM_TYPE, _simulator.getParameters()->getString(kw::SIM_TYPE));
    InDataFile file(*params);
    if (!_parameters.read(file)) return false;
    const int32_t nx = _parameters.getInt(kw::DOMAIN_NX);
    const int32_t ny = _parameters.getInt(kw::DOMAIN_NY);
    const int64_t nodes = static_cast<int64_t>(nx) * ny;
    if (nx < 1 || ny < 1 || nodes > ParameterConsistency::MAX_NODES) {
        _tracer.error("Grid of " + NumberText::integer(nx) + " x " + NumberText::integer(ny) + " nodes in " +
                      params->path() + " is outside 1 to " +
                      NumberText::integer(ParameterConsistency::MAX_NODES) + " nodes");
        return false;
    }
    return true;
}

bool StateLoad::blockFits() {
    const TakenFile* block = required(StateFolder::BLOCK);
    if (block == nullptr) return false;
    if (_simulator.checkBlockFile(*block)) return true;
    _tracer.error("The files of the state in " + _folder + " disagree: " + block->path() +
                  " is too short for the grid of " + path(StateFolder::PARAMS));
    return false;
}

bool StateLoad::readSurfaces() {
    if (!readGrid(StateFolder::FLATTENING, "Cannot read flattening surface from file ", _flattening) ||
        !readGrid(StateFolder::UPPER_LIMIT, "Cannot load upper limit from ", _upperLimit) ||
        !readGrid(StateFolder::EROSIVE, "Cannot read erosive surface from file ", _erosive) ||
        !readGrid(StateFolder::TECTO, "Cannot read tectonic deformation map from file ", _tecto))
        return false;
    const char* emapFailure = "Cannot read erodibility map from file ";
    const TakenFile* emap = required(StateFolder::EMAP);
    if (emap == nullptr || !readGrid(StateFolder::EMAP, emapFailure, _emap)) return false;
    if (const std::string none = SurfaceSteps::noErodibility(*_emap); !none.empty()) {
        _tracer.error(emapFailure + emap->path() + ":\n" + none);
        return false;
    }
    const TakenFile* centerline = _files.find(StateFolder::CENTERLINE);
    if (centerline == nullptr) return savedWithoutChannel();
    InDataFile file(*centerline);
    _centerline.emplace();
    if (_centerline->read(file)) return true;
    _tracer.error("Cannot load centerline from " + centerline->path() + ":\n" + _centerline->errorText());
    return false;
}

bool StateLoad::savedWithoutChannel() {
    const TakenFile* dynamic = required(StateFolder::DYPARAMS);
    if (dynamic == nullptr) return false;
    if (DynamicParameterFile(*dynamic).recordsNoChannel()) return true;
    // Refused in the words of any other missing file.
    required(StateFolder::CENTERLINE);
    return false;
}

bool StateLoad::readGrid(const char* name, const char* failure, std::optional<GridReal>& grid) {
    const TakenFile* taken = _files.find(name);
    if (taken == nullptr) return true;
    InDataFile file(*taken);
    grid.emplace();
    return SurfaceSteps::reportRead(grid->read_kvx_file(file), *grid, taken->path(), failure, _tracer);
}

bool StateLoad::gridsAgree(const GridParams& domain) {
    return gridAgrees(StateFolder::FLATTENING, _flattening, domain) &&
           gridAgrees(StateFolder::UPPER_LIMIT, _upperLimit, domain) &&
           gridAgrees(StateFolder::EMAP, _emap, domain) &&
           gridAgrees(StateFolder::EROSIVE, _erosive, domain) &&
           gridAgrees(StateFolder::TECTO, _tecto, domain);
}

bool StateLoad::gridAgrees(const char* name, const std::optional<GridReal>& grid, const GridParams& domain) {
    if (!grid || sameGrid(*grid, domain)) return true;
    _tracer.error("The files of the state in " + _folder + " disagree: " + path(name) + " holds a grid of " +
                  gridText(*grid) + ", but " + path(StateFolder::PARAMS) + " gives " + gridText(domain));
    return false;
}

bool StateLoad::readBlock() {
    const TakenFile* block = required(StateFolder::BLOCK);
    if (block != nullptr && _simulator.loadDomain(*block)) return true;
    const GridParams domain = _simulator.getDomain()->getGridParams();
    _tracer.error(path(StateFolder::BLOCK) + " does not hold the " + NumberText::integer(domain.get_nx()) +
                  " x " + NumberText::integer(domain.get_ny()) + " columns of the grid of " +
                  path(StateFolder::PARAMS) + " whole");
    return false;
}

bool StateLoad::agesAgree() {
    const uint32_t newest = _simulator.getDomain()->getMaxAge();
    const uint32_t iteration = _simulator.getIteration();
    if (newest <= iteration) return true;
    _tracer.error("The files of the state in " + _folder + " disagree: " + path(StateFolder::DYPARAMS) +
                  " gives AGE = " + NumberText::integer(iteration) + ", but " + path(StateFolder::BLOCK) +
                  " holds deposits of iteration " + NumberText::integer(newest));
    return false;
}

bool StateLoad::readWellList() {
    const TakenFile* list = required(StateFolder::WELLS);
    if (list == nullptr) return false;
    InDataFile file(*list);
    return WellListFile::read(file, _wellNames, _tracer);
}

bool StateLoad::readWells() {
    for (const std::string& name : _wellNames) {
        const TakenFile* well = required((name + ".dat").c_str());
        if (well == nullptr || !_simulator.loadWell(*well)) return false;
    }
    return true;
}

bool StateLoad::readChannelAndSurfaces() {
    if (!_simulator.loadEMap(*_emap, false)) return false;
    // The channel comes back as the run left it, over the block's own altered elevations.
    if (_centerline && !_simulator.restoreCenterline(*_centerline, path(StateFolder::CENTERLINE)))
        return false;
    return (!_erosive || _simulator.loadErosiveSurface(*_erosive)) &&
           (!_tecto || _simulator.loadTectoMap(*_tecto));
}

/// A limit type whose columns hold no limit (a state of an earlier version, without the upper limit's
/// file, or one whose file holds none) would stop the run before its first iteration: the run goes on
/// with no limit, as the columns hold it.
bool StateLoad::goesOnWithoutAMissingLimit() {
    const iParameters& parameters = *_simulator.getParameters();
    if (upperLimitType(parameters) == UpperLimitType::NONE || _simulator.hasUpperLimit()) return true;
    _tracer.warning("The state in " + _folder + " holds no upper limit (" + StateFolder::UPPER_LIMIT +
                    " missing, or with no value): it goes on without one, ZUL_TYPE = " +
                    NumberText::integer(parameters.getInt(kw::ZUL_TYPE)) + " of its params.txt taken as 0");
    return _simulator.unsetUpperLimit();
}

const TakenFile* StateLoad::required(const char* name) {
    const TakenFile* file = _files.find(name);
    if (file == nullptr) _tracer.error("Cannot load state from folder " + _folder + ": it holds no " + name);
    return file;
}

std::string StateLoad::path(const char* name) const {
    return _folder + "/" + name;
}

}  // namespace ravol
