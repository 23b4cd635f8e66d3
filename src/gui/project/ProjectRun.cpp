// Run control: the simulator is initialised, started, run in chunks and ended through the project,
// which applies the surfaces it recorded and records every run in the journal.
#include "gui/console/MessageBoxes.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

// It starts with a newline because it is appended straight after an error sentence, which then
// ends its own line in the box.
const std::string RUN_SEE_MESSAGES = "\nLook at the Message Window for more details.\n";
// Compared with the ZUL_TYPE parameter to decide whether an erodibility map file may be used.
constexpr int32_t STRATIGRAPHIC_LIMIT = 3;

void runError(const std::string& text) {
    MessageBoxes::show(text, "Error!");
}

}  // namespace

// The collector of logged errors is built before the attempt, so the box can list what was logged
// while the simulator was starting.
bool Project::initSimulator(uint32_t iteration, bool strict) {
    const LoggedErrors reasons(*tracer());
    if (initialise(iteration, strict)) return true;
    runError("Error: Cannot initialize simulator." + RUN_SEE_MESSAGES + reasons.lines());
    return false;
}

// A failed init, flattening or well gives false, and so does an exception, so the caller has a
// single failure to report.
bool Project::initialise(uint32_t iteration, bool strict) {
    try {
        if (_simulator.init(strict) != RunStatusCode::SUCCESS) return false;
        bool ready = applyFlattening();
        // A grid is taken from the simulator only while both dimensions are still 0. A project
        // that already has either one keeps its own grid and flattening range. This step does not
        // depend on the flattening having loaded.
        if (_grid.get_nx() == 0 && _grid.get_ny() == 0 && _simulator.getDomain() != nullptr) {
            _grid = _simulator.getDomain()->getGridParams();
            _simulator.getFlatteningRange(_flattening_min, _flattening_max);
        }
        // Wells are added from their files only for a start at iteration 0, and only once the
        // flattening has succeeded.
        if (ready && iteration == 0) ready = addWellsToSimulator();
        return ready;
    } catch (...) {
        // The box of the failure says it.
        return false;
    }
}

bool Project::applyFlattening() {
    const std::string file = present(_flattening_file);
    if (file.empty()) {
        _simulator.resetFlattening();
        return true;
    }
    return _simulator.loadFlatteningFromFile(file);
}

// The user classes go in before the wells. The first refusal ends the loop, so later wells are not
// tried. With no wells, the result is that of the classes alone.
bool Project::addWellsToSimulator() {
    bool added = _simulator.setUserClasses(_user_classes);
    for (size_t i = 0; added && i < _well_names.size(); ++i)
        added = _simulator.addWellFromFile(_well_names[i], wellsDir() + _well_names[i], "");
    return added;
}

bool Project::newSequence() {
    return checkSequence() && startSequence();
}

// A parameter error stops the sequence, a warning leaves the choice to the user, and any other
// status goes on. The parameters and wells are printed before the check, so a refused sequence
// still leaves its trace.
bool Project::checkSequence() {
    if (tracer()->isTraceManagement()) _simulator.printParameters("", true);
    if (tracer()->isTraceConditioning()) _simulator.printWells(true);
    const RunStatus check = _simulator.checkParameters();
    if (check == RunStatusCode::PARAMETER_ERROR) {
        runError("Error: Cannot start the new sequence.\n" + _simulator.getLastMessage());
        return false;
    }
    if (check == RunStatusCode::PARAMETER_WARNING &&
        !MessageBoxes::ask("Warning:\n" + _simulator.getLastMessage() + "\n\nContinue anyway ?", "Warning!"))
        return false;
    return true;
}

// The surfaces must reach the simulator before it creates the sequence. The chain stops at the
// first one that fails, whose own method has already shown the box, so none is added here.
bool Project::startSequence() {
    if (!applyUpperLimit() || !applyErodibilityMap() || !applyErosiveSurface() || !applyTectonicMap())
        return false;
    if (_simulator.newSequence() == RunStatusCode::SUCCESS) {
        // Set only after success: a refused sequence leaves the former section in place.
        _running_section = startingSection();
        return true;
    }
    runError("Error: Cannot create new sequence." + RUN_SEE_MESSAGES + _simulator.getLastMessage());
    return false;
}

// The result says whether the sequence may go on, while _upper_limit_loaded says whether a limit
// is in force. Having no limit at all is therefore a success with the flag left false.
bool Project::applyUpperLimit() {
    const int32_t type = _simulator.getParameters()->getInt(kw::ZUL_TYPE);
    const std::string file = present(_upper_limit_file);
    _upper_limit_loaded = false;
    if (!file.empty()) {
        const LoggedErrors reasons(*tracer());
        _upper_limit_loaded = _simulator.loadUpperLimitFromFile(file, type);
        if (!_upper_limit_loaded)
            runError("Error: Problem when reading the upper limit file." + RUN_SEE_MESSAGES +
                     reasons.lines());
        return _upper_limit_loaded;
    }
    // 1e30 stands for "no constant given". A file takes precedence, since that branch has already
    // returned.
    if (_upper_limit_cst != 1e30)
        _upper_limit_loaded = _simulator.loadUpperLimitFromCst(_upper_limit_cst, type);
    else
        _simulator.unsetUpperLimit();
    return true;
}

// Without a file, the single EROD_COEF value serves for the whole map. With a file and a ZUL_TYPE
// of 3, the user is warned and neither loader is called, yet the sequence goes on.
bool Project::applyErodibilityMap() {
    const iParameters& parameters = *_simulator.getParameters();
    const std::string file = present(_emap_file);
    if (file.empty()) {
        _simulator.loadEMapFromCst(parameters.getDouble(kw::EROD_COEF));
        return true;
    }
    if (parameters.getInt(kw::ZUL_TYPE) == STRATIGRAPHIC_LIMIT) {
        MessageBoxes::show("Warning: Upper limit is stratigraphic. EMap file will be ignored\n", "Warning!");
        return true;
    }
    if (_simulator.loadEMapFromFile(file, _emap_converted)) return true;
    runError("Error: Problem when reading the erodibility map file" + RUN_SEE_MESSAGES);
    return false;
}

bool Project::applyErosiveSurface() {
    const std::string file = present(_erosive_file);
    if (file.empty()) {
        // No file means an explicit reset, so that a surface from an earlier sequence does not
        // carry over into this one.
        _simulator.resetErosiveSurface();
        return true;
    }
    if (_simulator.loadErosiveSurfaceFromFile(file)) return true;
    runError("Error: Problem when reading the erosive surface file." + RUN_SEE_MESSAGES);
    return false;
}

bool Project::applyTectonicMap() {
    const std::string file = present(_tectonic_file);
    if (file.empty()) {
        _simulator.resetTectoMap();
        return true;
    }
    if (_simulator.loadTectoMapFromFile(file)) return true;
    runError("Error: Problem when reading the tectonic deformation file." + RUN_SEE_MESSAGES);
    return false;
}

// Gives one of the RUN_ codes and shows no box: the text of a failure is left in _message, which
// is cleared first so that it belongs to this call.
int32_t Project::run(uint32_t iterations) {
    _message.clear();
    try {
        if (!_simulator.isReady(true)) {
            _message = "Simulator not created.";
            return RUN_ERROR;
        }
        const int32_t replaced = replacePending();
        // A replacement uses up the whole call: RUN_REPLACED goes back before the simulator runs
        // any iteration, and an error does the same.
        if (replaced != RUN_DONE) return replaced;
        return runCode(_simulator.run(iterations));
    } catch (...) {
        _message = "Cannot run simulator!" + RUN_SEE_MESSAGES;
        return RUN_ERROR;
    }
}

// One topography and one centerline can be replaced in the same call, the topography first. For
// each, a file wins over the constant or the point. With a constant of 12.5 and nothing else
// pending, the code becomes RUN_REPLACED and is returned at the end; with nothing pending it stays
// RUN_DONE.
int32_t Project::replacePending() {
    int32_t code = RUN_DONE;
    const std::string topography = present(_topography_file);
    if (!topography.empty()) {
        if (!_simulator.replaceTopoFromFile(topography, _surface_operation, _filling_facies, true, true)) {
            _message = "Cannot replace topography by file: " + topography + RUN_SEE_MESSAGES;
            return RUN_ERROR;
        }
        code = RUN_REPLACED;
    } else if (_topography_cst != 1e30) {
        if (!_simulator.replaceTopoFromCst(_topography_cst, _surface_operation, _filling_facies, true)) {
            _message = "Cannot replace topography by a constant." + RUN_SEE_MESSAGES;
            return RUN_ERROR;
        }
        code = RUN_REPLACED;
    }
    const std::string centerline = present(_centerline_file);
    if (!centerline.empty()) {
        if (_simulator.replaceCenterlineFromFile(centerline, true, true)) return RUN_REPLACED;
        _message = "Cannot replace centerline by file: " + centerline + RUN_SEE_MESSAGES;
        // This error hides a topography already replaced above, which is not undone.
        return RUN_ERROR;
    }
    if (tossPointSet()) {
        if (_simulator.replaceCenterlineFromPoint(_toss_point, true)) return RUN_REPLACED;
        _message = "Cannot replace centerline from point: {" +
                   NumberText::fixed(_toss_point.get_abscissa(), 6) + "," +
                   NumberText::fixed(_toss_point.get_ordinate(), 6) + "}\n" +
                   "Look at the Message Window for more details.\n";
        return RUN_ERROR;
    }
    return code;
}

// Reaching the upper limit or honouring the wells is a normal end with its own code. Any status
// without a case here counts as an error, so a new one needs its own case.
int32_t Project::runCode(RunStatus status) {
    switch (status) {
        case RunStatusCode::SUCCESS:
            return RUN_DONE;
        case RunStatusCode::UPPER_LIMIT_REACHED:
            return RUN_UPPER_LIMIT;
        case RunStatusCode::WELLS_HONORED:
            return RUN_WELLS_HONORED;
        default:
            _message = "Cannot run simulator:\n" + _simulator.getLastMessage();
            return RUN_ERROR;
    }
}

bool Project::endSequence() {
    // Both results are taken before they are combined: writing the && directly on the calls would
    // skip the journal record when ending the run fails.
    const bool ended = _simulator.endRun() == RunStatusCode::SUCCESS;
    const bool recorded = defineSequence();
    return ended && recorded;
}

}  // namespace ravol
