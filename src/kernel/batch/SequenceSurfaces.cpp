/*
 * Takes the surfaces of a batch sequence to the simulator in two passes. read() loads the files
 * into members and checks them against the domain; apply() then hands those members to the
 * simulator, so it needs a successful read() before it. Both are chains that stop at the first
 * step that fails, and the failing step reports its own message through fail(). A surface given as
 * a constant has no file to load, and both passes recognise it by the same test on the sequence.
 */
#include "kernel/batch/SequenceSurfaces.h"

#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/channel/CenterlineAdmission.h"
#include "kernel/deposition/SurfaceReplacer.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

SequenceSurfaces::SequenceSurfaces(const BatchSequence& sequence, iSimulator& simulator)
    : _sequence(sequence), _simulator(simulator) {}

Tracer& SequenceSurfaces::tracer() const {
    return *_simulator.getTracer();
}

iParameters& SequenceSurfaces::parameters() const {
    return *_simulator.getParameters();
}

// A domain must exist before any surface is read, because geometry, coverage and limits are all
// checked against it.
const iDomain& SequenceSurfaces::domain() const {
    const iDomain* domain = _simulator.getDomain();
    RAVOL_CHECK(domain != nullptr);
    return *domain;
}

bool SequenceSurfaces::fail(const std::string& message) const {
    return BatchReport::fail(tracer(), message);
}

// A surface that is switched off counts as read. Erodibility has no switch in this chain because
// readErodibility decides for itself whether there is a map to load.
bool SequenceSurfaces::read() {
    const BatchSequence& s = _sequence;
    return (!s._zul_on || readUpperLimit()) && readErodibility() && (!s._erosive_on || readErosive()) &&
           (!s._tecto_on || readTectonics()) && (!s._new_topo_on || readTopography()) &&
           (!s._new_cl_on || readCenterline());
}

// The upper limit is read first but loaded last, once the erodibility, the topography and the
// centerline of the sequence are in place.
bool SequenceSurfaces::apply() {
    const BatchSequence& s = _sequence;
    return loadErodibility() && (!s._erosive_on || loadErosive()) && (!s._tecto_on || loadTectonics()) &&
           (!s._new_topo_on || replaceTopography()) && (!s._new_cl_on || replaceCenterline()) &&
           (!s._zul_on || loadUpperLimit());
}

// With an upper limit of type ERODIBILITY, the erodibility is loaded at iteration 0 and then left
// as the simulator holds it. readErodibility and loadErodibility must both ask this, or one would
// load a map that the other did not read.
bool SequenceSurfaces::keepsErodibility() const {
    return upperLimitType(parameters()) == UpperLimitType::ERODIBILITY && _simulator.getIteration() > 0;
}

// Gives the grid its geometry before readGrid or readSurface fills it with values, and adds the
// reason to the message when the file and the domain's grid do not allow it.
bool SequenceSurfaces::takeDomainGeometry(const std::string& file, GridReal& grid,
                                          const std::string& failure) const {
    std::string error;
    if (SurfaceSteps::takeGeometry(grid, BatchInput(tracer()).localPath(file), domain().getGridParams(),
                                   error))
        return true;
    return fail(failure + file + ":\n" + error);
}

bool SequenceSurfaces::readGrid(const std::string& file, GridReal& grid, const std::string& failure) const {
    return takeDomainGeometry(file, grid, failure) && BatchInput(tracer()).readGrid(file, grid, failure);
}

bool SequenceSurfaces::readSurface(const std::string& file, GridReal& grid,
                                   const std::string& failure) const {
    // A surface must pass one test more than a plain grid: it also has to resample onto the whole
    // domain.
    return takeDomainGeometry(file, grid, failure) && BatchInput(tracer()).readSurface(file, grid, failure) &&
           coversDomain(grid, file, failure);
}

bool SequenceSurfaces::coversDomain(const GridReal& grid, const std::string& file,
                                    const std::string& failure) const {
    // The same strict resampling as the one that takes the surface onto the domain.
    GridReal probe;
    // The probe takes the domain's geometry and is thrown away afterwards: what counts is whether
    // the resampling succeeds. The surface itself is left as it was read.
    probe.set_geometry(domain().getGridParams());
    if (probe.migrate(grid, true, false, nullptr)) return true;
    return fail(failure + file + ":\n" + probe.get_last_error());
}

// --- Reading

bool SequenceSurfaces::readErodibility() {
    // Nothing is read when no map is asked for, since loadErodibility then uses the constant
    // EROD_COEF, nor when the simulator keeps its present erodibility.
    if (!_sequence._emap_on || keepsErodibility()) return true;
    const std::string& file = _sequence._emap_file;
    const std::string failure = "Cannot read erodibility map from input file: ";
    if (!readGrid(file, _erodibility, failure)) return false;
    // The check returns the reason as text, empty when the map is usable. It sees the values as
    // read, before they are converted.
    if (const std::string none = SurfaceSteps::noErodibility(_erodibility); !none.empty())
        return fail(failure + file + ":\n" + none);
    // Without the convert option the map is used as it is. With it, normalize changes
    // `_erodibility` in place, so loadErodibility receives the converted values.
    return !_sequence._emap_convert ||
           _erodibility.normalize(parameters().getDouble(kw::EROD_COEF),
                                  parameters().getDouble(kw::EROD_OFFSET)) ||
           fail("Cannot convert erodibility map from input file: " + file);
}

bool SequenceSurfaces::readErosive() {
    return readSurface(_sequence._erosive_file, _erosive, "Cannot read erosive surface from input file: ");
}

bool SequenceSurfaces::readTectonics() {
    const std::string& file = _sequence._tecto_file;
    const std::string failure = "Cannot read tectonic deformation map from input file: ";
    if (!readGrid(file, _tectonics, failure)) return false;
    // The map can be read without error and still not suit the domain, so the refusal is asked for
    // here rather than when the map is loaded.
    const std::string refusal = SurfaceReplacer::tectonicRefusal(domain(), _tectonics);
    return refusal.empty() || fail(failure + file + ":\n" + refusal);
}

bool SequenceSurfaces::readTopography() {
    // A constant topography needs no file; replaceTopography makes the same test and passes the
    // value itself.
    if (_sequence._new_topo_value != UNDEFINED_REAL) return true;
    return readSurface(_sequence._new_topo_file, _topography, "Cannot read topography from input file: ");
}

bool SequenceSurfaces::readCenterline() {
    const std::string& file = _sequence._new_cl_file;
    // Without a file the centerline starts from a point, and it is enough to check here that the
    // point falls inside the domain; replaceCenterline makes the same choice later.
    if (file.empty()) {
        const std::string refusal = CenterlineAdmission::startRefusal(domain(), _sequence._new_cl_point);
        return refusal.empty() || fail(refusal);
    }
    if (!_centerline.read(BatchInput(tracer()).localPath(file)))
        return fail("Cannot read centerline from input file: " + file + ":\n" + _centerline.errorText());
    // The simulator is asked whether it would accept the centerline without replacing anything
    // yet. The refusal then names the line on which NEW_CL_FILE was given.
    const std::string refusal = _simulator.centerlineRefusal(_centerline);
    return refusal.empty() || fail(_sequence._lines.refusal("NEW_CL_FILE", refusal));
}

bool SequenceSurfaces::readUpperLimit() {
    if (_sequence._zul_topo != UNDEFINED_REAL) {
        // The constant is spread over a temporary grid just to put it through the same elevation
        // check as a file. That grid is not kept, as loadUpperLimit passes the constant itself.
        Topo constant(domain().getGridParams());
        constant.fill(_sequence._zul_topo);
        return SurfaceSteps::isWithinElevations(constant, "Cannot load constant upper limit", tracer()) ||
               fail("Error loading constant upper limit");
    }
    const std::string& file = _sequence._zul_file;
    const std::string failure = "Cannot read upper limit topography from input file: ";
    // The checks go from the most telling to the most general: a file without a value over the
    // domain is reported as such before its elevations and its coverage are examined.
    if (!readGrid(file, _upper_limit, failure)) return false;
    // A file given for the limit that limits nothing is most likely the wrong file.
    const std::string none = SurfaceSteps::noValueOver(_upper_limit, domain().getGridParams());
    if (!none.empty()) return fail(failure + file + ":\n" + none);
    return SurfaceSteps::isWithinElevations(_upper_limit, failure + file, tracer()) &&
           coversDomain(_upper_limit, file, failure);
}

// --- Applying

bool SequenceSurfaces::loadErodibility() {
    if (keepsErodibility()) return true;
    if (!_sequence._emap_on) {
        // Without a map, the whole domain gets the single coefficient EROD_COEF.
        return _simulator.loadEMapFromCst(parameters().getDouble(kw::EROD_COEF)) ||
               fail("Error loading erodibility map");
    }
    return _simulator.loadEMap(_erodibility, false) ||
           fail("Error loading erodibility map from file: " + _sequence._emap_file);
}

bool SequenceSurfaces::loadErosive() {
    return _simulator.loadErosiveSurface(_erosive) ||
           fail("Error loading erosive surface from file: " + _sequence._erosive_file);
}

bool SequenceSurfaces::loadTectonics() {
    return _simulator.loadTectoMap(_tectonics) ||
           fail("Error loading tectonic deformation map from file: " + _sequence._tecto_file);
}

bool SequenceSurfaces::replaceTopography() {
    const BatchSequence& s = _sequence;
    if (s._new_topo_value != UNDEFINED_REAL) {
        return _simulator.replaceTopoFromCst(s._new_topo_value, s._new_topo_mode, s._new_topo_facies,
                                             false) ||
               fail("Error replacing topography by a constant value");
    }
    return _simulator.replaceTopo(_topography, s._new_topo_mode, s._new_topo_facies, false, true) ||
           fail("Error replacing topography from file: " + s._new_topo_file);
}

bool SequenceSurfaces::replaceCenterline() {
    if (_sequence._new_cl_file.empty()) {
        return _simulator.replaceCenterlineFromPoint(_sequence._new_cl_point, false) ||
               fail("Error replacing centerline from point: " + _sequence._new_cl_point.to_string());
    }
    return _simulator.replaceCenterline(_centerline, false, true) ||
           fail("Error replacing centerline from file: " + _sequence._new_cl_file);
}

bool SequenceSurfaces::loadUpperLimit() {
    // The type is read when the limit is applied, and it goes along with a constant limit as well
    // as with one from a file.
    const int32_t type = parameters().getInt(kw::ZUL_TYPE);
    if (_sequence._zul_topo != UNDEFINED_REAL) {
        return _simulator.loadUpperLimitFromCst(_sequence._zul_topo, type) ||
               fail("Error loading constant upper limit");
    }
    return _simulator.loadUpperLimit(_upper_limit, type) ||
           fail("Error loading upper limit topography from file: " + _sequence._zul_file);
}

}  // namespace ravol
