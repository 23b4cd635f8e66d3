/*
 * Applies a batch's global settings to a simulator that is not ready yet, and words the refusals
 * for settings that cannot act or do not fit the grid. apply() drives the work in a fixed order:
 * initialise, check the extracted wells against the domain, then load the flattening surface, the
 * user classes, the wells and last the basement. A step that fails answers false, which ends the
 * chain, and its reason goes to the simulator's tracer. The refusal functions take what they need
 * as arguments and return an empty string when there is nothing to object to.
 */
#include "kernel/batch/BatchGlobalSetup.h"

#include <exception>
#include <string>
#include <vector>

#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchExports.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/batch/BatchSettings.h"
#include "kernel/batch/KeywordSiblings.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClass.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {

namespace {

// Answered by apply() when a step after the initialisation fails; a failed init() keeps its own
// code instead.
constexpr int SETUP_FAILED = 2;
// Mode given to replaceTopo for a basement, the same value that loadBasement's warning tells users
// to write as NEW_TOPO_MODE.
constexpr int32_t BASEMENT_MODE = 1;

/// A global keyword that acts only while this section makes the simulator, and why a loaded state
/// leaves it nothing to act on.
struct StartOnly {
    const char* key;
    // Completes a sentence that opens with the keyword, so it starts with a verb and has no final
    // stop: loadedStateRefusal appends a colon and the state folder.
    const char* reason;
};

const char* const WELLS = "gives a conditioning well, while the state brings the wells it ran with (or none)";
const char* const CLASSES =
    "gives user classes to the well files, while the state brings its wells read already";
const char* const BASEMENT =
    "lays a basement under the first iteration, while the state brings the deposits it ran; to lay a new "
    "topography on them, give NEW_TOPO with NEW_TOPO_MODE in the sequence";

// Searched from the top until a keyword is found in the batch, so the order here decides which one
// is told when several are given. With both WELL_FILE and BASEMENT_TOPO, the message is about
// WELL_FILE.
const StartOnly START_ONLY[] = {
    {"WELL_FILE", WELLS},
    {"WELL_NAME", WELLS},
    {"WELL_TRAJ", WELLS},
    {"USER_CLASS_TYPE", CLASSES},
    {"USER_CLASS_ATT", CLASSES},
    {"USER_CLASS_FAC_ID", CLASSES},
    {"USER_CLASS_MIN_ITV", CLASSES},
    {"USER_CLASS_MAX_ITV", CLASSES},
    {"FLATTENING_FILE",
     "gives a flattening surface, while the state brings the one its deposits were laid with (or none)"},
    {"BASEMENT_TOPO", BASEMENT},
    {"BASEMENT_FACIES", BASEMENT},
};

}  // namespace

BatchGlobalSetup::BatchGlobalSetup(const BatchSettings& settings, iSimulator& simulator)
    : _settings(settings), _simulator(simulator) {}

// The simulator must hold a tracer by the time this is called, since the pointer is dereferenced
// directly.
Tracer& BatchGlobalSetup::tracer() const {
    return *_simulator.getTracer();
}

int BatchGlobalSetup::apply() {
    // Readiness ends the setup before init(), so the extracted well indices are not checked here
    // in that case.
    if (_simulator.isReady(false)) return RunStatusCode::SUCCESS;
    const int init = _simulator.init(!_settings._force_simu);
    if (init != RunStatusCode::SUCCESS) return init;
    // The chain stops at the first failure and its order counts: the domain is asked for only
    // after init(), and the user classes reach the simulator before the wells whose files they
    // apply to.
    if (!checkExtractedWells() || !loadFlattening() || !loadUserClasses() || !loadWells())
        return SETUP_FAILED;
    // At this level the wells are printed once they are all added and before the basement is laid.
    if (tracer().isLevelEnabled(4)) _simulator.printWells(true);
    return loadBasement() ? RunStatusCode::SUCCESS : SETUP_FAILED;
}

std::string BatchGlobalSetup::loadedStateRefusal(const BatchSettings& settings) {
    // Only the first sequence counts, because a state loaded there takes the place of the fresh
    // start that this section prepares.
    if (settings._sequences.empty() || !settings._sequences.front()._snap_load_on) return {};
    const std::string& folder = settings._sequences.front()._snap_load_dir;
    for (const StartOnly& keyword : START_ONLY) {
        if (!KeywordSiblings::asks(settings._lines, keyword.key)) continue;
        return settings._lines.refusal(keyword.key, std::string(keyword.key) + " " + keyword.reason +
                                                        ": the run starts from the state in " + folder +
                                                        " (SNAP_LOAD_DIR of sequence #0), on which the " +
                                                        BatchFile::GLOBAL_HEADER +
                                                        " section does not act; remove the line");
    }
    return {};
}

std::string BatchGlobalSetup::extractedWellsRefusal(const BatchSettings& settings, int32_t nx, int32_t ny) {
    if (!settings._extracted_wells) return {};
    // Indices count from 1 and both ends belong to the grid: with nx 100 and ny 50, [100;50]
    // passes while [0;5] and [101;5] are refused. The first bad pair ends the search.
    for (const auto& [i, j] : settings._extracted_wells->indices) {
        if (i < 1 || i > nx || j < 1 || j > ny) {
            return "Extract well indices [" + NumberText::integer(i) + ";" + NumberText::integer(j) +
                   "] out of range [" + NumberText::integer(nx) + ";" + NumberText::integer(ny) + "]";
        }
    }
    return {};
}

bool BatchGlobalSetup::checkExtractedWells() const {
    // Asked once the simulator is initialised: its domain stands.
    const iDomain& domain = *_simulator.getDomain();
    const std::string refusal = extractedWellsRefusal(_settings, domain.getNx(), domain.getNy());
    return refusal.empty() || BatchReport::fail(tracer(), refusal);
}

bool BatchGlobalSetup::loadFlattening() const {
    const std::string& file = _settings._flattening_file;
    if (file.empty()) return true;
    const std::string failure = "Cannot read flattening surface from input file: ";
    Topo surface;
    std::string error;
    // A GSLIB or plain ASCII surface carries no geometry: it takes the domain's when its values fit it.
    const iDomain* domain = _simulator.getDomain();
    // The geometry is settled before the values are read. Without a domain this step is skipped
    // and readGrid gets the surface as it was built.
    if (domain != nullptr && !SurfaceSteps::takeGeometry(surface, BatchInput(tracer()).localPath(file),
                                                         domain->getGridParams(), error))
        return BatchReport::fail(tracer(), failure + file + ":\n" + error);
    if (!BatchInput(tracer()).readGrid(file, surface, failure)) return false;
    return _simulator.loadFlattening(surface) ||
           BatchReport::fail(tracer(), "Error loading flattening surface from file: " + file);
}

// Turns the parallel lists of the settings into classes, entry k of each list describing one
// class. The given list is reset first, and after a refusal it holds the message that
// loadUserClasses reports.
bool BatchGlobalSetup::userClasses(const BatchSettings& settings, UserClassList& classes) {
    const int32_t type = settings._user_class_type;
    classes = UserClassList();
    classes.setType(type);
    if (type == UserClassList::STANDARD) return true;
    const size_t count = settings._user_class_facies.size();
    for (size_t k = 0; k < count; ++k) {
        const uint8_t facies = settings._user_class_facies[k];
        bool added = true;
        // The test on k keeps the subscript in range: a facies without its attribute adds nothing
        // and counts as no failure, so three facies with two attributes give two discrete classes.
        if (type == UserClassList::DISCRETE && k < settings._user_class_atts.size()) {
            added = classes.addClass(UserClass(facies, settings._user_class_atts[k]));
        } else if (type == UserClassList::CONTINUOUS && k < settings._user_class_mins.size() &&
                   k < settings._user_class_maxs.size()) {
            added = classes.addClass(
                UserClass(facies, settings._user_class_mins[k], settings._user_class_maxs[k]));
        }
        if (!added) return false;
    }
    return true;
}

bool BatchGlobalSetup::loadUserClasses() const {
    // The standard type needs no classes of its own, so the simulator is not called.
    if (_settings._user_class_type == UserClassList::STANDARD) return true;
    UserClassList classes;
    if (!userClasses(_settings, classes))
        return BatchReport::fail(tracer(), "Error adding user class: " + classes.getMessage());
    return _simulator.setUserClasses(classes) ||
           BatchReport::fail(tracer(), "Error loading user classes: " + _simulator.getLastMessage());
}

bool BatchGlobalSetup::loadWells() const {
    for (const std::string& name : _settings._well_names) tracer().info("Adding conditioning well " + name);
    if (_settings._well_files.empty()) return true;
    // Files and names pair up by position, and the shorter list ends the loop, which keeps both
    // subscripts in loadWell within range.
    for (size_t k = 0; k < _settings._well_files.size() && k < _settings._well_names.size(); ++k) {
        if (!loadWell(k)) return false;
    }
    // Comes after the last well is added, since it works on the cores the simulator then holds.
    return inferFromWells();
}

bool BatchGlobalSetup::loadWell(size_t k) const {
    const std::string failure =
        "Cannot add well " + _settings._well_names[k] + " from file " + _settings._well_files[k] + ":\n";
    // Kept to tell afterwards whether the failure was reported on the way: an unchanged last error
    // means that it was not.
    const std::string former = tracer().lastError();
    // A standard exception from reading or adding becomes a reported failure, so apply() ends with
    // SETUP_FAILED instead of unwinding.
    try {
        if (readAndAddWell(k)) return true;
        // The reader and the simulator say which well they refused and why, but for a failure the
        // simulator has no words for (memory exhausted): that one is told here.
        if (tracer().lastError() == former) tracer().error(failure + _simulator.getLastMessage());
    } catch (const std::exception& exception) {
        tracer().error(failure + exception.what());
    }
    return false;
}

bool BatchGlobalSetup::readAndAddWell(size_t k) const {
    const BatchInput input(tracer());
    const std::string& name = _settings._well_names[k];
    Core core(name, &tracer());
    // The trajectory list may be shorter than the file list; a well past its end, like one with an
    // empty entry, is read without a trajectory.
    const std::string trajectory = k < _settings._well_trajs.size() ? _settings._well_trajs[k] : "";
    const bool read = core.readFromFile(input.localPath(_settings._well_files[k]),
                                        trajectory.empty() ? "" : input.localPath(trajectory));
    if (!read) return BatchReport::fail(tracer(), "Error loading well: " + name + "\n" + core.getMessage());
    return _simulator.addWell(name, core);
}

bool BatchGlobalSetup::inferFromWells() const {
    std::vector<Core> cores;
    // The answer is passed on rather than tested here, so BatchExports decides what to do when no
    // cores are found.
    const bool found = _simulator.getWellCores(cores);
    const std::string histogramPath = _settings._histogram ? _settings._histogram->inWellsFile : "";
    return BatchExports::inferFromWells(tracer(), found, cores, histogramPath, "input wells");
}

bool BatchGlobalSetup::loadBasement() const {
    const std::string& file = _settings._basement_file;
    if (file.empty()) return true;
    tracer().warning(
        "BASEMENT_TOPO now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
        "NEW_TOPO_MODE "
        "in the first sequence");
    // The format is probed before reading because only KVX is accepted here, and the two refusals
    // tell a file that cannot be recognised from one of another kind.
    const GridFormat format = GridReal::detect_format(BatchInput(tracer()).localPath(file));
    if (format == GRID_FORMAT_UNDEFINED) {
        return BatchReport::fail(tracer(), "Cannot access to basement topography file: " + file);
    }
    if (format != GRID_FORMAT_KVX) {
        return BatchReport::fail(tracer(), "Basement topography file must be KVX format: " + file);
    }
    Topo surface;
    // Unlike readGrid, this also checks the elevations, so a surface that fails that check never
    // reaches replaceTopo.
    if (!BatchInput(tracer()).readSurface(file, surface,
                                          "Cannot read basement topography from input file: ")) {
        return false;
    }
    return _simulator.replaceTopo(surface, BASEMENT_MODE, _settings._basement_facies, false, true) ||
           BatchReport::fail(tracer(), "Cannot load basement topography from input file: " + file);
}

}  // namespace ravol
