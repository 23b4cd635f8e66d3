/*
 * Carries out the user-level operations on a simulation's surfaces: topography, erodibility map,
 * upper limit, erosive surface, tectonic map, flattening and facies. Loads from a file, a grid or,
 * for some, a constant converge on a shared import step for that surface, which hands the grid to
 * the domain and reports a refusal through the tracer. The erosive and flattening surfaces are
 * instead kept in _state, resampled onto the domain grid, with switches that tell whether they are
 * in force. Where a load checks format, elevations or content, it does so through SurfaceSteps
 * before the domain is changed.
 */
#include "kernel/engine/SurfaceOperations.h"

#include <climits>
#include <exception>
#include <utility>

#include "kernel/deposition/Domain.h"
#include "kernel/engine/CountedIteration.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/TectoMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

/// The node order of the surfaces the simulator writes itself.
const std::string OWN_CELL_ORDER = "+Y +X +Z";
// Mode number passed to Domain::replaceTopo for eroding up to a surface. Callers of the
// replaceTopo methods send the same number, so it cannot be changed here alone.
constexpr int32_t CUT_BASE_MODE = 4;
const std::string UPPER_LIMIT_FAILURE = "Cannot load upper limit from ";

/// Runs `undo` when its scope is left by an exception, so that a load that raises leaves no half state.
template <typename Undo>
class UndoOnException {
public:
    explicit UndoOnException(Undo undo) : _undo(std::move(undo)) {}
    UndoOnException(const UndoOnException&) = delete;
    UndoOnException& operator=(const UndoOnException&) = delete;
    ~UndoOnException() {
        // Compares counts instead of asking whether an exception is in flight, so a plain return,
        // `return false` included, skips the undo. A destructor is noexcept by default, so an undo
        // that throws here would end the program; keep the lambdas down to clearing state.
        if (std::uncaught_exceptions() > _pending) _undo();
    }

private:
    Undo _undo;
    // Taken at construction, so the guard also works when built while another exception is
    // unwinding: with 1 pending at the start, a normal exit still sees 1 and does nothing, while a
    // new throw sees 2 and undoes.
    int _pending = std::uncaught_exceptions();
};

}  // namespace

SurfaceOperations::SurfaceOperations(Domain& domain, Tracer& tracer, Parameters& parameters,
                                     NetworkHooks network, SurfaceState state)
    : _domain(domain),
      _tracer(tracer),
      _parameters(parameters),
      _network(std::move(network)),
      _state(state) {}

// --- Topography

bool SurfaceOperations::acceptsMode(int32_t mode) const {
    // Asked by the three topography replacements before they read or log, so a refused mode leaves
    // nothing behind but the error. Mode 0 is refused outright and mode 4 only while erosiveOn is
    // set; other numbers go on to the domain unchanged.
    if (mode == 0) {
        _tracer.error("Cannot replace topography with \"surface exceed\" option");
        return false;
    }
    if (mode == CUT_BASE_MODE && _state.erosiveOn) {
        _tracer.error("Cannot erode up to a surface when using erosive surface");
        return false;
    }
    return true;
}

// Common path of the file, grid and constant replacements. `read` fills a fresh surface, which is
// then checked, given to the domain and followed by an update of the altered topography. An early
// return skips count.settle, which is reached only once the domain has taken the surface.
bool SurfaceOperations::replace(const Replacement& texts, const std::function<bool(Topo&)>& read,
                                int32_t mode, int32_t facies, bool counts, bool useMassBalance) {
    CountedIteration count(counts, _network.shiftIteration, _state.rebuildProcesses);
    _network.logIteration(texts.event);
    Topo surface;
    // Must stay ahead of abandonChannel: a surface that cannot be read or is out of range returns
    // here with channel and domain untouched. `read` has to report its own error, whereas the
    // range check puts texts.failure at the head of its message.
    if (!read(surface) || !SurfaceSteps::isWithinElevations(surface, texts.failure, _tracer)) return false;
    _network.abandonChannel();
    if (!_domain.replaceTopo(surface, mode, _network.iteration(), facies, useMassBalance)) {
        _tracer.error(texts.failure);
        return false;
    }
    _network.updateAlteredTopography();
    return count.settle(true);
}

bool SurfaceOperations::replaceTopoFromFile(const std::string& path, int32_t mode, int32_t facies,
                                            bool counts, bool useMassBalance) {
    if (!acceptsMode(mode)) return false;
    if (!SurfaceSteps::isKvx(path, "Topography file not found or wrong format (not KVX)", _tracer))
        return false;
    const Replacement texts{
        mode == CUT_BASE_MODE ? "Erode up to given surface from file" : "Replace topography from file",
        "Cannot replace topography from " + path};
    // Capturing by reference works because replace calls the lambda before it returns. The surface
    // arrives without geometry, so the file has to bring its own, and SurfaceSteps::read refuses
    // one that does not.
    const auto read = [&](Topo& surface) {
        return SurfaceSteps::read(surface, path, "Cannot load topography from ", _tracer);
    };
    return replace(texts, read, mode, facies, counts, useMassBalance);
}

bool SurfaceOperations::replaceTopo(const GridReal& surface, int32_t mode, int32_t facies, bool counts,
                                    bool useMassBalance) {
    if (!acceptsMode(mode)) return false;
    const Replacement texts{
        SurfaceSteps::withMean(mode == CUT_BASE_MODE ? "Erode up to given surface" : "Replace topography",
                               surface),
        "Cannot replace topography"};
    const auto copy = [&](Topo& target) {
        // Assigns the GridReal part alone, as the source is a plain GridReal; whatever Topo adds
        // keeps its default-constructed state.
        static_cast<GridReal&>(target) = surface;
        return true;
    };
    return replace(texts, copy, mode, facies, counts, useMassBalance);
}

bool SurfaceOperations::replaceTopoFromCst(double elevation, int32_t mode, int32_t facies, bool counts) {
    if (!acceptsMode(mode)) return false;
    const Replacement texts{
        SurfaceSteps::withValue(
            mode == CUT_BASE_MODE ? "Erode up to constant surface" : "Replace topography by constant one",
            elevation),
        "Cannot replace topography by constant"};
    const auto flat = [&](Topo& target) {
        target = constantTopo(elevation);
        return true;
    };
    // The last argument fixes mass balance on, where the file and grid versions leave that choice
    // to their caller.
    return replace(texts, flat, mode, facies, counts, true);
}

// Built on the domain's grid parameters, so a constant surface has the domain's own nodes.
// Replacement, upper limit and deposit erasure all take their constant surface from here.
Topo SurfaceOperations::constantTopo(double value) const {
    Topo surface(_domain.getGridParams());
    surface.fill(value);
    return surface;
}

bool SurfaceOperations::fillTopography(Topo& grid, bool withWater, int32_t iteration) {
    if (_domain.fillTopography(grid, withWater, iteration)) return true;
    _tracer.error("Cannot retrieve topography");
    return false;
}

bool SurfaceOperations::getTopo(Topo& grid, bool withWater, int32_t iteration) {
    return fillTopography(grid, withWater, iteration);
}

bool SurfaceOperations::saveTopo(const std::string& path, GridFormat format, const std::string& order,
                                 bool withWater, int32_t iteration) {
    _network.logIteration("Save topography");
    Topo grid;
    if (!fillTopography(grid, withWater, iteration)) return false;
    return SurfaceSteps::write(grid, "Z Elevation", path, format, order, "Cannot write topography into file ",
                               _tracer);
}

// Computes the node counts of the domain widened on both sides of each axis: with 100 nodes, a
// margin of 10 and margins = 2, the result is 100 + 2 * 2 * 10 = 140. nx and ny are written only
// on success.
bool SurfaceOperations::extrapolatedSize(int32_t margins, int32_t& nx, int32_t& ny) const {
    const int64_t mx = _domain.getMarginX();
    const int64_t my = _domain.getMarginY();
    // Zero margins pass and give the domain's own size; a negative number of margins or a margin
    // of INT_MAX is refused.
    if (margins < 0 || mx == INT_MAX || my == INT_MAX) {
        _tracer.error("Cannot extend the domain by " + NumberText::integer(margins) + " margin(s)");
        return false;
    }
    const int64_t wideX = _domain.get_nx() + 2 * margins * mx;
    const int64_t wideY = _domain.get_ny() + 2 * margins * my;
    // The sides are tested before their product, so a grid can fail on one long axis alone or,
    // with both axes within their limit, on its total number of nodes.
    if (wideX > GRID_MAX_NODES_PER_AXIS || wideY > GRID_MAX_NODES_PER_AXIS ||
        wideX * wideY > GRID_MAX_NODES) {
        _tracer.error("Extrapolated topography too large: " + NumberText::integer(wideX) + " x " +
                      NumberText::integer(wideY) + " nodes");
        return false;
    }
    nx = static_cast<int32_t>(wideX);
    ny = static_cast<int32_t>(wideY);
    return true;
}

bool SurfaceOperations::saveExtrapolatedTopo(const std::string& path, int32_t margins, bool trueTopography) {
    int32_t nx = 0;
    int32_t ny = 0;
    // Checked before the grid is built, so too many margins end in a message and not in a huge
    // allocation.
    if (!extrapolatedSize(margins, nx, ny)) return false;
    Topo grid(_domain.get_dx(), _domain.get_dy(), nx, ny, 0.0, 0.0, 0.0);
    _network.logIteration("Save extrapolated " + std::string(trueTopography ? "true" : "modified") +
                          " topography with " + NumberText::integer(margins) + " margin(s)");
    // The modified topography is brought up to date before it is sampled below; without this the
    // file could hold elevations from before the latest change.
    if (!trueTopography) _network.updateAlteredTopography();
    const int32_t mx = _domain.getMarginX();
    const int32_t my = _domain.getMarginY();
    const double zref = _domain.getReferenceElevation();
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) {
            // Shifts the wide grid's indices so that the domain starts after the leading margins:
            // with margins = 2 and mx = 10, i = 0 asks for node -20 and i = 20 for node 0.
            const double z = _domain.getExtrapolatedElevation(trueTopography, true, i - margins * mx,
                                                              j - margins * my, mx, my, true);
            // The domain gives elevations relative to its reference elevation, so that is added
            // back before writing.
            grid.set_value_2d(i, j, z + zref);
        }
    }
    if (_state.flattening.has_values()) {
        // Shift a copy: a shift that stops half-way must not leave half the nodes raised.
        Topo raised(grid);
        // A failed shift is reported but does not stop the save: the unshifted grid is written,
        // and the return value tells only whether the writing worked.
        if (raised.shift_up(_state.flattening)) {
            grid = raised;
        } else {
            _tracer.error("Cannot shift up extrapolated topography:" + raised.get_last_error());
        }
    }
    return SurfaceSteps::write(
        grid, trueTopography ? "Extrapolated True Topography" : "Extrapolated Modified Topography", path,
        GRID_FORMAT_KVX, OWN_CELL_ORDER, "Cannot save extrapolated topography to", _tracer);
}

// --- Erodibility

double SurfaceOperations::doubleParameter(const char* keyword) const {
    return _parameters.getDouble(keyword);
}

// Last step of the three erodibility loads. The caller supplies the whole error text, since only
// it knows where the map came from.
bool SurfaceOperations::importEMap(const GridReal& map, const std::string& failure) {
    if (_domain.loadEMap(map)) return true;
    _tracer.error(failure);
    return false;
}

bool SurfaceOperations::loadEMapFromFile(const std::string& path, bool normalize) {
    if (!SurfaceSteps::isKvx(path, "Erodibility file must be of KVX format", _tracer)) return false;
    EMap map(_domain.getGridParams());
    _network.logIteration("Load erodibility map from file");
    const char* failure = "Cannot read erodibility map from file ";
    // The read runs while the arguments are evaluated. reportRead takes the map by reference and
    // so finds the error text that the read has just left in it; the call around normalize works
    // the same way.
    if (!SurfaceSteps::reportRead(map.read_kvx_file(path), map, path, failure, _tracer)) return false;
    // Tested before normalize, so the message speaks of the file's own content: a map with no
    // defined value is refused even though it was read without error.
    if (const std::string none = SurfaceSteps::noErodibility(map); !none.empty()) {
        _tracer.error(failure + path + ":\n" + none);
        return false;
    }
    if (normalize && !SurfaceSteps::reportRead(
                         map.normalize(doubleParameter(kw::EROD_COEF), doubleParameter(kw::EROD_OFFSET)), map,
                         path, failure, _tracer))
        return false;
    return importEMap(map, "Cannot load erodibility map from " + path);
}

bool SurfaceOperations::loadEMap(const GridReal& map, bool normalize) {
    _network.logIteration(SurfaceSteps::withMean("Load erodibility map", map));
    // normalize changes values in place and the caller's map is const, so the work is done on a
    // copy.
    EMap copy;
    static_cast<GridReal&>(copy) = map;
    if (normalize && !copy.normalize(doubleParameter(kw::EROD_COEF), doubleParameter(kw::EROD_OFFSET))) {
        _tracer.error("Cannot convert erodibility map");
        return false;
    }
    return importEMap(copy, "Cannot load erodibility map");
}

bool SurfaceOperations::loadEMapFromCst(double value) {
    EMap map(_domain.getGridParams());
    _network.logIteration(SurfaceSteps::withValue("Load erodibility map", value));
    map.fill(value);
    return importEMap(map, "Cannot load constant erodibility map");
}

bool SurfaceOperations::getEMap(EMap& map) {
    if (_domain.fillErodibilityMap(map)) return true;
    _tracer.error("Cannot retrieve erodibility map");
    return false;
}

bool SurfaceOperations::saveEMap(const std::string& path, GridFormat format, const std::string& order) {
    _network.logIteration("Save erodibility map");
    EMap map;
    if (!getEMap(map)) return false;
    return SurfaceSteps::write(map, "Erodibility", path, format, order,
                               "Cannot save erodibility map into file ", _tracer);
}

// Asks the network hook and not the domain, so the result is a map derived from the centerline,
// not the one getEMap returns. Nothing is loaded into the domain here.
bool SurfaceOperations::getEMapFromCenterline(EMap& map, double mean, double factorX, double factorY) {
    if (_network.centerlineErodibility(map, mean, factorX, factorY)) return true;
    _tracer.error("Cannot retrieve erodibility map from centerline");
    return false;
}

bool SurfaceOperations::saveEMapFromCenterline(const std::string& path, double mean, double factorX,
                                               double factorY, GridFormat format, const std::string& order) {
    _network.logIteration("Save erodibility map built from centerline");
    EMap map;
    if (!getEMapFromCenterline(map, mean, factorX, factorY)) return false;
    return SurfaceSteps::write(map, "Erodibility", path, format, order,
                               "Cannot save erodibility map into file ", _tracer);
}

// --- Upper limit

bool SurfaceOperations::importUpperLimit(const GridReal& surface, int32_t type, const std::string& failure) {
    if (!SurfaceSteps::isWithinElevations(surface, failure, _tracer)) return false;
    if (!_domain.loadUpperLimit(surface)) {
        _tracer.error(failure);
        return false;
    }
    // Set last, so a surface refused by the range check or by the domain leaves the former limit
    // type in place.
    _parameters.setValue(kw::ZUL_TYPE, static_cast<double>(type));
    return true;
}

bool SurfaceOperations::loadUpperLimitFromFile(const std::string& path, int32_t type) {
    if (!SurfaceSteps::isKvx(path, "Upper limit topography file must be of KVX format", _tracer))
        return false;
    _network.logIteration("Load upper limit from file");
    Topo surface(_domain.getGridParams());
    const std::string failure = "Cannot load upper limit topography from " + path;
    if (!SurfaceSteps::read(surface, path, "Cannot load upper limit topography from ", _tracer)) return false;
    // A file given for the limit that limits nothing is most likely the wrong file.
    if (const std::string none = SurfaceSteps::noValueOver(surface, _domain.getGridParams()); !none.empty()) {
        _tracer.error(failure + ":\n" + none);
        return false;
    }
    return importUpperLimit(surface, type, failure);
}

// Unlike the file version, this does not test whether the surface limits any column: a grid with
// only undefined values passes the range check and goes on to the domain.
bool SurfaceOperations::loadUpperLimit(const GridReal& surface, int32_t type) {
    _network.logIteration(SurfaceSteps::withMean("Load upper limit", surface));
    return importUpperLimit(surface, type, "Cannot load upper limit");
}

bool SurfaceOperations::loadUpperLimitFromCst(double elevation, int32_t type) {
    _network.logIteration(SurfaceSteps::withValue("Load upper limit", elevation));
    return importUpperLimit(constantTopo(elevation), type, "Cannot load constant upper limit");
}

bool SurfaceOperations::getUpperLimit(Topo& grid) {
    if (_domain.fillUpperLimit(grid)) return true;
    _tracer.error("Cannot retrieve upper limit");
    return false;
}

// Only the type parameter is switched to NONE. No call is made to the domain, so the surface it
// stores is not removed here.
bool SurfaceOperations::unsetUpperLimit() {
    _network.logIteration("Upper limit not set");
    _parameters.setValue(kw::ZUL_TYPE, parameterValue(UpperLimitType::NONE));
    return true;
}

bool SurfaceOperations::saveStoredUpperLimit(const std::string& path, GridFormat format,
                                             const std::string& order) {
    _network.logIteration("Save upper limit");
    Topo limit;
    _domain.fillStoredUpperLimit(limit);
    return SurfaceSteps::write(limit, "Upper limit", path, format, order,
                               "Cannot save upper limit into file ", _tracer);
}

// Unlike loadUpperLimitFromFile, this path leaves the judgement of the surface to the domain and
// does not set kw::ZUL_TYPE itself.
bool SurfaceOperations::restoreUpperLimitFromFile(const std::string& path) {
    if (!SurfaceSteps::isKvx(path, "Upper limit file must be of KVX format", _tracer)) return false;
    Topo limit;
    return SurfaceSteps::read(limit, path, UPPER_LIMIT_FAILURE, _tracer) && restoreUpperLimit(limit, path);
}

// `source` serves only the error text, where it is followed by the reason that the domain writes
// into `refusal`.
bool SurfaceOperations::restoreUpperLimit(const GridReal& limit, const std::string& source) {
    _network.logIteration("Load upper limit");
    std::string refusal;
    if (_domain.restoreUpperLimit(limit, refusal)) return true;
    _tracer.error(UPPER_LIMIT_FAILURE + source + ":\n" + refusal);
    return false;
}

// --- Erosive surface and tectonic map

bool SurfaceOperations::takeErosiveSurface(const GridReal& surface) {
    // The range check comes first because resample overwrites the stored surface. Either failure
    // ends below with the surface cleared and the switch off, so a refused load also discards the
    // erosive surface that was there before.
    if (SurfaceSteps::isWithinElevations(surface, "Erosive surface", _tracer) &&
        SurfaceSteps::resample(_state.erosiveSurface, _domain, surface, _tracer)) {
        _state.erosiveOn = true;
        return true;
    }
    _tracer.error("Cannot migrate erosive surface");
    // An erosive switch left on over an empty surface would fail the next sequence.
    resetErosiveSurface();
    return false;
}

bool SurfaceOperations::loadErosiveSurfaceFromFile(const std::string& path) {
    // An exception turns the switch off without clearing the surface. An ordinary failure ahead of
    // takeErosiveSurface, such as a wrong format, leaves both as they were.
    const UndoOnException undo([this] { _state.erosiveOn = false; });
    if (!SurfaceSteps::isKvx(path, "Erosive file must be of KVX format", _tracer)) return false;
    Topo surface(_domain.getGridParams());
    _network.logIteration("Load erosive surface from file");
    if (!SurfaceSteps::read(surface, path, "Cannot read erosive surface from file ", _tracer)) return false;
    return takeErosiveSurface(surface);
}

bool SurfaceOperations::loadErosiveSurface(const GridReal& surface) {
    _network.logIteration(SurfaceSteps::withMean("Load erosive surface", surface));
    return takeErosiveSurface(surface);
}

bool SurfaceOperations::resetErosiveSurface() {
    _state.erosiveSurface.reset();
    // Also lifts the refusal of mode 4 in acceptsMode.
    _state.erosiveOn = false;
    return true;
}

bool SurfaceOperations::saveErosiveSurface(const std::string& path, GridFormat format,
                                           const std::string& order) {
    // Copied because SurfaceSteps::write sets a variable name on the grid it is given, which
    // should not reach the stored surface.
    Topo copy(_state.erosiveSurface);
    _network.logIteration("Save erosive surface");
    return SurfaceSteps::write(copy, "Erosive", path, format, order, "Cannot save erosive surface into file ",
                               _tracer);
}

bool SurfaceOperations::importTectoMap(const GridReal& map, const std::string& failure) {
    if (_domain.loadTectoMap(map)) {
        // Raised only once the domain has taken the map; a refusal leaves the switch as it was.
        _state.tectoOn = true;
        return true;
    }
    _tracer.error(failure);
    return false;
}

bool SurfaceOperations::loadTectoMapFromFile(const std::string& path) {
    const UndoOnException undo([this] { _state.tectoOn = false; });
    if (!SurfaceSteps::isKvx(path, "Tectonic file must be of KVX format", _tracer)) return false;
    TectoMap map(_domain.getGridParams());
    _network.logIteration("Load tectonic deformation map from file");
    if (!SurfaceSteps::read(map, path, "Cannot read tectonic deformation map from file ", _tracer))
        return false;
    return importTectoMap(map, "Cannot load tectonic deformation map from " + path);
}

bool SurfaceOperations::loadTectoMap(const GridReal& map) {
    _network.logIteration(SurfaceSteps::withMean("Load tectonic deformation map", map));
    return importTectoMap(map, "Cannot load tectonic deformation map");
}

// Clears the deformation by loading a map of zeros on the domain grid, through the same domain
// call as a real map.
bool SurfaceOperations::resetTectoMap() {
    TectoMap zero(_domain.getGridParams());
    zero.fill(0.0);
    _network.logIteration("Reset tectonic deformation map");
    // The answer is kept aside because the switch goes off whether or not the domain takes the
    // zeros; the caller still learns of a refusal from the return value.
    const bool ok = _domain.loadTectoMap(zero);
    _state.tectoOn = false;
    return ok;
}

bool SurfaceOperations::saveTectoMap(const std::string& path, GridFormat format, const std::string& order) {
    _network.logIteration("Save tectonic deformation map");
    TectoMap map;
    if (!_domain.fillTectonicMap(map)) {
        _tracer.error("Cannot retrieve tectonic map");
        return false;
    }
    return SurfaceSteps::write(map, "Tectonic", path, format, order, "Cannot save tectonic map into file ",
                               _tracer);
}

// --- Flattening surface

void SurfaceOperations::dropFlattening() {
    // Surface and switch go together, so that flatteningOn does not stay set over an empty
    // surface.
    _state.flattening.reset();
    _state.flatteningOn = false;
}

// Expects the caller to hold an UndoOnException that drops the flattening, since an exception from
// resample or applyFlattening is not caught here. A failed check or resample drops the former
// flattening too.
bool SurfaceOperations::takeFlattening(const GridReal& surface) {
    const bool ok = SurfaceSteps::isWithinElevations(surface, "Flattening surface", _tracer) &&
                    SurfaceSteps::resample(_state.flattening, _domain, surface, _tracer);
    if (!ok) {
        _tracer.error("Cannot migrate flattening surface");
        dropFlattening();
    }
    // Runs on both outcomes, once _state holds either the new surface or none, so the call must
    // stay below the drop. On success the switch is set only after it returns.
    _domain.applyFlattening();
    if (ok) _state.flatteningOn = true;
    return ok;
}

bool SurfaceOperations::loadFlatteningFromFile(const std::string& path) {
    const UndoOnException undo([this] { dropFlattening(); });
    _network.logIteration("Load flattening surface from file");
    // Starts without geometry, so the file must carry its own, but it need not be KVX. A read
    // failure returns before takeFlattening and so keeps the flattening already loaded.
    Topo surface;
    if (!SurfaceSteps::read(surface, path, "Cannot read flattening surface from file ", _tracer))
        return false;
    return takeFlattening(surface);
}

bool SurfaceOperations::loadFlattening(const GridReal& surface) {
    const UndoOnException undo([this] { dropFlattening(); });
    _network.logIteration(SurfaceSteps::withMean("Load flattening surface", surface));
    return takeFlattening(surface);
}

// A missing flattening and one with only undefined values give the same answer: false, with both
// bounds at UNDEFINED_REAL. They are assigned again because SurfaceSteps::range leaves maximum at
// -UNDEFINED_REAL when it finds nothing.
bool SurfaceOperations::flatteningRange(const Topo& flattening, double& minimum, double& maximum) {
    if (flattening.has_values() && SurfaceSteps::range(flattening, minimum, maximum)) return true;
    minimum = UNDEFINED_REAL;
    maximum = UNDEFINED_REAL;
    return false;
}

bool SurfaceOperations::resetFlattening() {
    _network.logIteration("Reset flattening surface");
    dropFlattening();
    return true;
}

bool SurfaceOperations::saveFlattening(const std::string& path, GridFormat format, const std::string& order) {
    _network.logIteration("Save flattening surface");
    // Copied so that the name set by the write stays off the stored surface.
    Topo copy(_state.flattening);
    return SurfaceSteps::write(copy, "Flattening surface", path, format, order,
                               "Cannot save flattening surface into file ", _tracer);
}

// --- Facies

bool SurfaceOperations::eraseFacies(double elevation, bool counts) {
    CountedIteration count(counts, _network.shiftIteration, _state.rebuildProcesses);
    _network.logIteration("Erase deposits up to elevation " + NumberText::general(elevation, 6));
    // Makes the same domain request as a constant replacement in mode 4, except that facies is
    // fixed at 0 and mass balance is off.
    if (!_domain.replaceTopo(constantTopo(elevation), CUT_BASE_MODE, _network.iteration(), 0, false)) {
        _tracer.error("Cannot erase deposits");
        return false;
    }
    return count.settle(true);
}

// Makes no topography replacement and counts no iteration: apart from the log line, only the
// residual thickness is reset, and the result is true without a check.
bool SurfaceOperations::eraseFaciesFake(double elevation) {
    _network.logIteration("(Fake) erase deposits up to elevation " + NumberText::general(elevation, 6));
    _domain.resetResidualThickness();
    return true;
}

bool SurfaceOperations::replaceFacies(int32_t facies, bool counts) {
    CountedIteration count(counts, _network.shiftIteration, _state.rebuildProcesses);
    if (!_domain.replaceFacies(facies)) {
        _tracer.error("Cannot replace current simulated facies");
        return false;
    }
    // Reached only when the domain has accepted the change; the result of settle becomes the
    // method's own.
    return count.settle(true);
}

}  // namespace ravol
