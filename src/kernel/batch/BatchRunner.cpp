#include "kernel/batch/BatchRunner.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchExports.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchGlobalSetup.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchWriter.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/grids/CellOrder.h"

namespace ravol {

namespace {

using Entry = BatchRunner::Entry;

struct Keyword {
    const char* key;
    void (*apply)(BatchRunner&, const Entry&);
};

// WELL_FILE, WELL_TRAJ and EXP_WELL are read by their own functions.
const Keyword RUN_TEXT_KEYWORDS[] = {
    {"WELL_NAME", [](BatchRunner& r, const Entry& e) { r._well_names.push_back(e.value); }},
    {"BASEMENT_TOPO", [](BatchRunner& r, const Entry& e) { r._basement_file = e.value; }},
    {"USER_CLASS_ATT", [](BatchRunner& r, const Entry& e) { r._user_class_atts.push_back(e.value); }},
    {"FLATTENING_FILE", [](BatchRunner& r, const Entry& e) { r._flattening_file = e.value; }},
    {"KVX_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._block_file = e.value;
         r._block_on = true;
     }},
    {"KVX_ORDER",
     [](BatchRunner& r, const Entry& e) {
         r._block_order = e.value;
         r._block_on = true;
     }},
    {"STATS_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_file = e.value;
         r._stats_on = true;
     }},
    {"STATS_CL_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cl_file = e.value;
         r._stats_cl = true;
         r._stats_on = true;
     }},
    {"STATS_COND_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cond_file = e.value;
         r._stats_cond_on = true;
     }},
    {"SLICE_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._slice_files.push_back(e.value);
         r._slices_on = true;
     }},
    {"TOPO_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._topo_file = e.value;
         r._topo_on = true;
     }},
    {"HISTO_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._histo_file = e.value;
         r._histo_on = true;
     }},
};

// Keywords of a sequence that would change what the whole run starts from or leaves behind.
bool isSnapshotKeyword(const std::string& key) {
    return key == "SNAP_LOAD_DIR" || key == "SNAP_SAVE_DIR";
}

bool flagOf(const Entry& e) {
    return e.number != 0.0;
}

const Keyword RUN_NUMBER_KEYWORDS[] = {
    {"VERBOSE", [](BatchRunner& r, const Entry& e) { r._trace_level = flagOf(e) ? 4 : 3; }},
    {"TRACE_LEVEL", [](BatchRunner& r, const Entry& e) { r._trace_level = e.integer(); }},
    {"USE_TURBIDITE", [](BatchRunner& r, const Entry& e) { r._use_turbidite = e.integer(); }},
    {"FORCE_SIMU", [](BatchRunner& r, const Entry& e) { r._force_simu = flagOf(e); }},
    {"USER_CLASS_TYPE", [](BatchRunner& r, const Entry& e) { r._user_class_type = e.integer(); }},
    {"USER_CLASS_FAC_ID",
     [](BatchRunner& r, const Entry& e) { r._user_class_facies.push_back(e.input.byte(e.key, e.number)); }},
    {"USER_CLASS_MIN_ITV", [](BatchRunner& r, const Entry& e) { r._user_class_mins.push_back(e.number); }},
    {"USER_CLASS_MAX_ITV", [](BatchRunner& r, const Entry& e) { r._user_class_maxs.push_back(e.number); }},
    {"BASEMENT_FACIES", [](BatchRunner& r, const Entry& e) { r._basement_facies = e.integer(); }},
    {"KVX_IT",
     [](BatchRunner& r, const Entry& e) {
         r._block_it = e.integer();
         r._block_on = true;
     }},
    {"KVX_ZBOT",
     [](BatchRunner& r, const Entry& e) {
         r._block_zbot = e.number;
         r._block_on = true;
     }},
    {"KVX_ZTOP",
     [](BatchRunner& r, const Entry& e) {
         r._block_ztop = e.number;
         r._block_on = true;
     }},
    {"KVX_DZ",
     [](BatchRunner& r, const Entry& e) {
         r._block_dz = e.number;
         r._block_on = true;
     }},
    {"KVX_FACIES",
     [](BatchRunner& r, const Entry& e) {
         r._block_facies = flagOf(e);
         r._block_on = true;
     }},
    {"KVX_GRAIN",
     [](BatchRunner& r, const Entry& e) {
         r._block_grain = flagOf(e);
         r._block_on = true;
     }},
    {"KVX_AGE",
     [](BatchRunner& r, const Entry& e) {
         r._block_age = flagOf(e);
         r._block_on = true;
     }},
    {"STATS_IT",
     [](BatchRunner& r, const Entry& e) {
         r._stats_it = e.integer();
         if (r._stats_it > 0) r._stats_on = true;
     }},
    {"STATS_AV",
     [](BatchRunner& r, const Entry& e) {
         r._stats_av = flagOf(e);
         if (r._stats_av) r._stats_on = true;
     }},
    {"STATS_PROPS",
     [](BatchRunner& r, const Entry& e) {
         r._stats_props = flagOf(e);
         if (r._stats_props) r._stats_on = true;
     }},
    {"STATS_CL",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cl = flagOf(e);
         if (r._stats_cl) r._stats_on = true;
     }},
    {"SLICE_Z",
     [](BatchRunner& r, const Entry& e) {
         r._slice_z.push_back(e.number);
         r._slices_on = true;
     }},
    {"HISTO_DZ",
     [](BatchRunner& r, const Entry& e) {
         r._histo_dz = e.number;
         r._histo_on = true;
     }},
    {"HISTO_NZ",
     [](BatchRunner& r, const Entry& e) {
         r._histo_nz = e.number;
         r._histo_on = true;
     }},
};

/// True for a keyword that the global section takes as a number.
bool isRunNumberKeyword(const std::string& key) {
    return std::any_of(std::begin(RUN_NUMBER_KEYWORDS), std::end(RUN_NUMBER_KEYWORDS),
                       [&](const Keyword& keyword) { return key == keyword.key; });
}

// The message levels TRACE_LEVEL chooses from.
constexpr int32_t FATAL_LEVEL = 1;
constexpr int32_t CALL_TRACE_LEVEL = 6;

const std::string GLOBAL_SECTION = "[GLOBAL]";
const std::string SEQUENCE_SECTION = "[NEW_SEQ]";

}  // namespace

RunStatus BatchRunner::runFile(iSimulator& simulator, const std::string& path) {
    BatchRunner runner(simulator);
    if (!runner.load(path)) {
        BatchReport::finalFailure(runner.tracer(), "Error loading batch file!");
        return RunStatusCode::FAILURE;
    }
    const RunStatus code = runner.run();
    if (code != RunStatusCode::SUCCESS) BatchReport::finalFailure(runner.tracer(), "Error launching batch!");
    return code;
}

std::vector<std::string> BatchRunner::globalKeywords() {
    std::vector<std::string> keywords = {"WELL_FILE", "WELL_TRAJ", "EXP_WELL"};
    for (const Keyword& keyword : RUN_TEXT_KEYWORDS) keywords.emplace_back(keyword.key);
    for (const Keyword& keyword : RUN_NUMBER_KEYWORDS) keywords.emplace_back(keyword.key);
    return keywords;
}

BatchRunner::BatchRunner(iSimulator& simulator) : _simulator(simulator) {
    reset();
}

Tracer& BatchRunner::tracer() const {
    return *_simulator.getTracer();
}

void BatchRunner::reset() {
    static_cast<BatchSettings&>(*this) = BatchSettings();
    _batch_folder.clear();
    _output_base.clear();
}

bool BatchRunner::fail(const std::string& message) const {
    tracer().error(message);
    return false;
}

bool BatchRunner::checkBatchPath(const std::string& path) const {
    return getDirectory(path) != path || fail("Not a valid batch file path: " + path);
}

bool BatchRunner::load(const std::string& path) {
    _created_outputs.clear();
    const bool loaded = readFile(path);
    // The checks leave no empty output behind, and nothing else goes: an output appears once written.
    for (const std::string& output : _created_outputs) {
        std::error_code ignored;
        if (std::filesystem::symlink_status(output, ignored).type() == std::filesystem::file_type::regular &&
            std::filesystem::file_size(output, ignored) == 0)
            std::filesystem::remove(output, ignored);
    }
    _created_outputs.clear();
    return loaded;
}

bool BatchRunner::readFile(const std::string& path) {
    tracer().info("Loading batch file: " + path);
    _batch_file = path;
    if (!checkBatchPath(path)) return false;
    BatchFile file(BatchInput(tracer()).localPath(path));
    if (!file.isOpen()) return fail("Error opening batch file: " + path);
    const bool found = file.nextLine();
    if (found) tracer().debug("Reading line: " + file.line());
    if (file.hasLongLine()) return fail(file.longLineMessage());
    if (!found || file.line() != GLOBAL_SECTION) return fail("Missing [GLOBAL] section");
    if (!readGlobal(path, file)) return false;
    if (file.line() != SEQUENCE_SECTION) return fail("Missing [NEW_SEQ] section");
    const bool read = readSequences(file);
    file.close();
    return read;
}

bool BatchRunner::readSequences(BatchFile& file) {
    do {
        BatchSequence sequence(_simulator);
        if (!sequence.parse(file, static_cast<int32_t>(_sequences.size()), _force_simu)) return false;
        if (sequence.hasWellStopHonored() && _well_files.empty()) {
            return fail("You must define some wells in order to use 'COND_WELL_STOP_HONORED'");
        }
        if (_block_on && _block_it > 0) sequence.setPeriodicBlock(_block_it);
        _sequences.push_back(sequence);
    } while (file.line() == SEQUENCE_SECTION);
    if (!file.line().empty()) {
        tracer().warning("Reading of the batch file stopped at a line without \"=\", the rest is ignored: " +
                         file.line());
    }
    return true;
}

bool BatchRunner::readGlobal(const std::string& path, BatchFile& file) {
    Tracer& log = tracer();
    log.debug("Loading global parameters");
    if (!checkBatchPath(path)) return false;
    _batch_folder = getDirectory(path);
    _output_base = _batch_folder + getFileName(path, false);
    if (!file.isOpen() || !file.good()) return fail("Error reading batch file (not good)");
    const BatchInput input(log);
    const bool read = file.readKeywords(
        log, false, isRunNumberKeyword,
        [&](const std::string& line, const std::string& key, const std::string& value) {
            Entry entry{line, key, value, 0.0, input, file};
            const bool isNumber = BatchFile::readNumber(value, entry.number);
            bool known = false;
            if (!applyText(entry, known)) return false;
            if (known) return true;
            if (isSnapshotKeyword(key)) {
                return fail("Keyword " + key + " belongs to a " + SEQUENCE_SECTION + " section, not to " +
                            GLOBAL_SECTION + ", in batch file " + path);
            }
            if (isNumber) {
                applyNumber(entry);
            } else {
                log.warning("Unknown keyword: " + key + " ignored...");
                log.warning("Bad formatted value: " + value);
            }
            return true;
        });
    return read && checkGlobal();
}

bool BatchRunner::applyText(const Entry& entry, bool& known) {
    known = true;
    if (entry.key == "WELL_FILE") return addWellFile(entry, _well_files, "Cannot read well file ");
    if (entry.key == "WELL_TRAJ") return addWellFile(entry, _well_trajs, "Cannot read well trajectory file ");
    if (entry.key == "EXP_WELL") return addExportedWell(entry);
    for (const Keyword& keyword : RUN_TEXT_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(*this, entry);
            return true;
        }
    }
    known = false;
    return true;
}

void BatchRunner::applyNumber(const Entry& entry) {
    if (entry.key == "BASEMENT_FACIES") {
        tracer().warning(
            "BASEMENT_FACIES now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
            "NEW_TOPO_MODE in the first sequence");
    }
    for (const Keyword& keyword : RUN_NUMBER_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(*this, entry);
            return;
        }
    }
    tracer().warning("Unknown keyword for global section ignored: " + entry.key);
}

bool BatchRunner::addWellFile(const Entry& entry, std::vector<std::string>& files,
                              const std::string& failure) {
    const std::string& name = entry.value;
    const bool bare = getFileName(name, true) == name;
    const std::string candidate = !bare && entry.input.isReadable(name) ? name : _batch_folder + name;
    if (!entry.input.isReadable(candidate)) return fail(failure + name);
    files.push_back(candidate);
    return true;
}

bool BatchRunner::addExportedWell(const Entry& entry) {
    std::string rest = entry.value;
    const std::string i = BatchFile::takeField(rest);
    const std::string j = BatchFile::takeField(rest);
    const std::string zmin = BatchFile::takeField(rest);
    // Whatever follows a fourth ";" belongs to the last field, which must then be one number too.
    const std::string zmax = trim(rest, DATA_FILE_TRIM_SET);
    double numbers[4] = {0.0, 0.0, 0.0, 0.0};
    const std::string* fields[4] = {&i, &j, &zmin, &zmax};
    // The column and the row are whole numbers, the elevations reals.
    for (int k = 0; k < 4; ++k) {
        const bool whole = k < 2;
        if (!BatchFile::readNumber(*fields[k], numbers[k]) ||
            (whole && !BatchInput::isWholeNumber(*fields[k]))) {
            const std::string& field = *fields[k];
            return fail(entry.refusal(whole ? BatchFile::wholeRefusal(entry.key, field)
                                            : BatchFile::realRefusal(entry.key, field)));
        }
    }
    const int32_t column = entry.input.integer(entry.key, numbers[0]);
    const int32_t row = entry.input.integer(entry.key, numbers[1]);
    _exp_well_indices.emplace_back(column, row);
    _exp_well_ranges.emplace_back(numbers[2], numbers[3]);
    _exp_well_files.push_back(_batch_folder + "w_" + NumberText::integer(column) + "_" +
                              NumberText::integer(row) + ".rvw");
    _exp_wells_on = true;
    return true;
}

bool BatchRunner::checkGlobal() {
    if (!_block_on && !_stats_on && !_topo_on && !_slices_on && !_exp_wells_on && !_histo_on &&
        !_stats_cond_on) {
        return fail(
            "Nothing to export (please use STATS_IT, STATS_AV, SLICE_Z, HISTO_DZ, TOPO_FILE, KVX_DZ, "
            "EXP_WELL or "
            "STATS_COND_FILE)");
    }
    if (_use_turbidite < 0 || _use_turbidite > 2) {
        return fail("Wrong turbidite option (use 0 or 1 as 2 is now deprecated)");
    }
    if (_trace_level < FATAL_LEVEL || _trace_level > CALL_TRACE_LEVEL) {
        return fail("Wrong TRACE_LEVEL value " + NumberText::integer(_trace_level) +
                    " (use 1 fatal, 2 error, 3 warning, 4 information, 5 debug or 6 call trace)");
    }
    if (!checkWells() || !checkUserClasses() || !checkSurfaces()) return false;
    if (_block_on && !checkBlock()) return false;
    if (_topo_on && !appendable(_topo_file, "TOPO_FILE ")) return false;
    if (_stats_on && !checkStatistics()) return false;
    if (_stats_cond_on) {
        if (_well_files.empty()) {
            return fail(
                "You must import some wells using WELL_FILE keyword for exporting conditioning statistics");
        }
        if (!appendable(_stats_cond_file, "STATS_COND_FILE ")) return false;
    }
    if (_slices_on && !checkSlices()) return false;
    if (_histo_on && !checkHistograms()) return false;
    return !_exp_wells_on || checkExportedWells();
}

bool BatchRunner::checkWells() {
    if (_well_names.empty()) {
        for (const std::string& file : _well_files) _well_names.push_back(getFileName(file, false));
    } else if (_well_names.size() != _well_files.size()) {
        return fail("Please, provide the same number of well names than well files");
    }
    if (!_well_trajs.empty() && _well_trajs.size() != _well_files.size()) {
        return fail("Please, provide the same number of well trajectories than well files");
    }
    const BatchInput input(tracer());
    for (const std::string& file : _well_files) {
        if (!input.isReadable(file)) return fail("Well file " + file + " is not readable");
    }
    for (const std::string& file : _well_trajs) {
        if (!input.isReadable(file)) return fail("Well trajectory file " + file + " is not readable");
    }
    return true;
}

bool BatchRunner::checkUserClasses() const {
    const size_t facies = _user_class_facies.size();
    switch (_user_class_type) {
        case 1:
            if (facies > 0 || !_user_class_atts.empty() || !_user_class_mins.empty() ||
                !_user_class_maxs.empty()) {
                return fail(
                    "Please, indicate the appropriate user class type (discrete (2) or continue (3))");
            }
            return true;
        case 2:
            if (facies == 0 || facies != _user_class_atts.size()) {
                return fail("Using user class type 2 (discrete), facies id and attribute sizes mismatch");
            }
            return true;
        case 3:
            if (facies == 0 || facies != _user_class_mins.size() || facies != _user_class_maxs.size()) {
                return fail("Using user class type 3 (continue), facies id and interval sizes mismatch");
            }
            return true;
        default:
            return true;
    }
}

bool BatchRunner::checkSurfaces() const {
    const BatchInput input(tracer());
    if (!_basement_file.empty()) {
        if (!input.isReadable(_basement_file)) {
            return fail("Basement topography file " + _basement_file + " is not readable");
        }
        if (_basement_facies < 0 || _basement_facies > LAST_FACIES_CODE) {
            return fail("Basement facies " + NumberText::integer(_basement_facies) + " out of range");
        }
    }
    return _flattening_file.empty() || input.isReadable(_flattening_file) ||
           fail("Flattening surface file " + _flattening_file + " is not readable");
}

bool BatchRunner::checkBlock() {
    if (!(_block_dz > 0.0)) return fail("Wrong KVX_DZ value (must be > 0.)");
    if (!_block_facies && !_block_grain && !_block_age) {
        return fail("KVX_FACIES or KVX_GRAIN or KVX_AGE keyword is missing");
    }
    if (_block_it > 0) {
        if (!_block_file.empty()) tracer().warning("KVX_FILE keyword is ignored while using KVX_IT.");
        // The run adds the iteration and the extension to this base name.
        _block_file = _output_base;
    } else if (!settleOutput(_block_file, _output_base + ".kvx", "KVX_FILE ")) {
        return false;
    }
    return is_valid_cell_order(_block_order) || fail("KVX_ORDER value " + _block_order + " is not valid");
}

bool BatchRunner::checkStatistics() {
    if (_stats_it > 0 && _stats_av) return fail("Only one out of STATS_IT or STATS_AV keyword must be used");
    if (_stats_it <= 0 && !_stats_av) return fail("STATS_IT, STATS_AV or STATS_COND_FILE keyword is missing");
    if (!settleOutput(_stats_file, _output_base + ".csv", "STATS_FILE ")) return false;
    return !_stats_cl || settleOutput(_stats_cl_file, _output_base + "_centerline.csv", "STATS_CL_FILE ");
}

bool BatchRunner::checkSlices() {
    if (_slice_files.empty()) {
        for (double z : _slice_z) {
            _slice_files.push_back(_output_base + ".slice_z=" + NumberText::roundTrip(z) + ".kvx");
        }
    } else if (_slice_files.size() != _slice_z.size()) {
        return fail("Please, provide the same number of slices file name than required slices");
    }
    for (const std::string& file : _slice_files) {
        if (!appendable(file, "SLICE_FILE ")) return false;
    }
    return true;
}

bool BatchRunner::checkHistograms() {
    if (!(_histo_dz > 0.0) && !(_histo_nz > 0.0))
        return fail("Wrong HISTO_DZ or HISTO_NZ value (must be > 0.)");
    if (!settleOutput(_histo_file, _output_base + "_histo.csv", "HISTO_FILE ")) return false;
    if (!_well_files.empty()) {
        _histo_in_wells_file = _output_base + "_inw_histo.csv";
        if (!appendable(_histo_in_wells_file, "Input wells histogram file ")) return false;
    }
    if (!_exp_well_files.empty()) {
        _histo_out_wells_file = _output_base + "_outw_histo.csv";
        if (!appendable(_histo_out_wells_file, "Extracted wells histogram file ")) return false;
    }
    return true;
}

bool BatchRunner::checkExportedWells() {
    for (const std::string& file : _exp_well_files) {
        if (!appendable(file, "Extracted well file ")) return false;
    }
    return true;
}

bool BatchRunner::settleOutput(std::string& name, const std::string& fallback, const std::string& label) {
    if (name.empty()) name = fallback;
    return appendable(name, label);
}

bool BatchRunner::appendable(const std::string& file, const std::string& label) {
    const BatchInput input(tracer());
    // The system would write the file named by the text before a NUL.
    const std::string badName = controlCharacterRefusal(file);
    if (!badName.empty()) return fail(label + badName);
    const std::string local = input.localPath(file);
    const std::string refusal = nonRegularFileRefusal(local);
    if (!refusal.empty()) return fail(label + file + " is not writable: " + refusal);
    // Whatever stands at the name beforehand, a link to nothing included, is the user's.
    std::error_code ignored;
    const bool named =
        std::filesystem::symlink_status(local, ignored).type() != std::filesystem::file_type::not_found;
    if (!input.isAppendable(file)) return fail(label + file + " is not writable");
    if (!named) _created_outputs.push_back(local);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Running the batch

int BatchRunner::run() {
    // Whatever the simulator or the helpers raise ends the batch cleanly.
    try {
        return runBatch();
    } catch (const std::exception& exception) {
        tracer().error(std::string("Problem with simulator action: ") + exception.what());
    } catch (...) {
        tracer().error("Problem with simulator action: unknown exception");
    }
    return RunStatusCode::FAILURE;
}

int BatchRunner::runBatch() {
    iParameters& parameters = *_simulator.getParameters();
    if (_use_turbidite == 0) parameters.setFluvial();
    if (_use_turbidite == 1 || _use_turbidite == 2) parameters.setTurbidite();
    Tracer& log = tracer();
    log.setVerbosity(_trace_level);
    if (_stats_on) {
        log.setStatsFileName(BatchInput(log).localPath(_stats_file));
        log.setCenterlineStatsFileName(BatchInput(log).localPath(_stats_cl_file));
        if (_stats_it > 0) {
            log.setStatsEveryInterval(true);
            log.setStatsInterval(static_cast<uint32_t>(_stats_it));
        }
        log.setStatsBeforeAvulsion(_stats_av);
        log.setStatsAllProportions(_stats_props);
        log.setCenterlineStatsOn(_stats_cl);
    }
    for (BatchSequence& sequence : _sequences) {
        // A sequence that fails has said why; the batch's own end says that it failed.
        const int code = sequence.run(*this);
        if (!BatchReport::letsBatchGoOn(code)) return code;
    }
    log.info("End of the simulation...");
    if (!BatchExports(*this, _simulator).writeAll()) return RunStatusCode::FAILURE;
    log.info("End of batch!");
    return RunStatusCode::SUCCESS;
}

int BatchRunner::applyGlobal() {
    return BatchGlobalSetup(*this, _simulator).apply();
}

bool BatchRunner::export3D(bool withIteration) {
    return BatchExports(*this, _simulator).block(withIteration);
}

bool BatchRunner::exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources) {
    if (simulator == nullptr) return false;
    try {
        return BatchWriter::exportBatch(path, simulator, sources);
    } catch (const std::exception& exception) {
        simulator->getTracer()->error(std::string("Cannot dump sequence in ") + path + ": " +
                                      exception.what());
    } catch (...) {
        simulator->getTracer()->error("Cannot dump sequence in " + path);
    }
    return false;
}

}  // namespace ravol
