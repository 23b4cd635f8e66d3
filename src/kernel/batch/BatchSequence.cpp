/*
 * Turns one sequence section of a batch file into a record of settings, checks that record and
 * hands it to the run. parse() sends texts to applyText() and numbers to applyNumber(), which look
 * the keyword up in the tables below; a number found in none of them lands in _parameters under
 * its keyword. Many settings come with an _on flag, and the checks behind prepare() look at a
 * surface when its flag is set, citing the section's lines through _lines. The order is parse(),
 * prepare(), run(), and run() does not call prepare() itself.
 */
#include "kernel/batch/BatchSequence.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "interface/iSimulator.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSequenceRun.h"
#include "kernel/batch/BatchWriter.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

using Entry = BatchSequence::Entry;

// Pairs a keyword with the step that stores its text. A lambda converts to this plain function
// pointer only if it captures nothing, which is why the sequence comes in as an argument.
struct TextKeyword {
    const char* key;
    void (*apply)(BatchSequence&, const std::string& value);
};

// Text keywords read by their own functions.
const char* const POINT_KEYWORD = "NEW_CL_POINT";
// These texts need a reading that can fail, so applyText() hands them to readCenterlinePoint() and
// readSedimentLoads() before it looks in the table. takesText() and sectionKeywords() read this
// list too: a keyword handled that way has to be listed here to be accepted as a text.
const char* const OWN_TEXT_KEYWORDS[] = {POINT_KEYWORD, kw::SED_LOAD_VOL};

// The steps store the text as it stands and raise the matching _on flag, even for an empty text,
// so the later checks can tell a keyword without a value from one that was not given. No file is
// opened at this stage.
const TextKeyword SEQUENCE_TEXT_KEYWORDS[] = {
    {"ZUL_FILE",
     [](BatchSequence& s, const std::string& v) {
         s._zul_file = v;
         s._zul_on = true;
     }},
    {"NEW_TOPO",
     [](BatchSequence& s, const std::string& v) {
         s._new_topo_file = v;
         s._new_topo_on = true;
     }},
    {"EMAP_FILE",
     [](BatchSequence& s, const std::string& v) {
         s._emap_file = v;
         s._emap_on = true;
     }},
    {"NEW_CL_FILE",
     [](BatchSequence& s, const std::string& v) {
         s._new_cl_file = v;
         // A file replaces a point read earlier, just as readCenterlinePoint() clears the file
         // name: of the two keywords, the last line in the section decides.
         s._new_cl_point = Point2D(UNDEFINED_REAL, UNDEFINED_REAL);
         s._new_cl_on = true;
     }},
    {"EROSIVE_FILE",
     [](BatchSequence& s, const std::string& v) {
         s._erosive_file = v;
         s._erosive_on = true;
     }},
    {"TECTO_FILE",
     [](BatchSequence& s, const std::string& v) {
         s._tecto_file = v;
         s._tecto_on = true;
     }},
    {"SNAP_LOAD_DIR",
     [](BatchSequence& s, const std::string& v) {
         s._snap_load_dir = v;
         s._snap_load_on = true;
     }},
    {"SNAP_SAVE_DIR",
     [](BatchSequence& s, const std::string& v) {
         s._snap_save_dir = v;
         s._snap_save_on = true;
     }},
};

// The step receives the whole entry instead of the bare number, because some settings go through
// e.integer() or need the key and the input for unsignedInteger().
struct NumberKeyword {
    const char* key;
    void (*apply)(BatchSequence&, const Entry&);
};

// Shared by LAUNCH_ZUL and ZUL_TOPO, so the later of the two lines gives the elevation. The file
// name is left alone: an elevation and a ZUL_FILE can both be set.
void setTopLimit(BatchSequence& s, double elevation) {
    s._zul_topo = elevation;
    s._zul_on = true;
}

// A keyword listed here sets the sequence itself and does not reach _parameters. An entry with an
// empty step is accepted without effect; without the entry, takesNumber() would turn the keyword
// down unless ParameterTable knows it. One NEXUS_ or NEQSUS_ line is enough to ask for that
// inference, NEXUS_GRID = 0 included. EMAP_OFFSET switches the conversion on whatever its number,
// while EMAP_CONVERT = 0 switches it off.
const NumberKeyword SEQUENCE_NUMBER_KEYWORDS[] = {
    {"LAUNCH_IT",
     [](BatchSequence& s, const Entry& e) {
         const int32_t count = e.integer();
         // Any negative count means no count: -1 becomes UNDEFINED_INT, and checkIterations() then
         // asks for something else that stops the sequence. A 0 is kept and refused there.
         s._launch_it = count < 0 ? UNDEFINED_INT : count;
     }},
    {"LAUNCH_ZUL", [](BatchSequence& s, const Entry& e) { setTopLimit(s, e.number); }},
    {"ZUL_TOPO", [](BatchSequence& s, const Entry& e) { setTopLimit(s, e.number); }},
    {"NEW_TOPO_MODE",
     [](BatchSequence& s, const Entry& e) {
         s._new_topo_mode = e.integer();
         s._new_topo_on = true;
     }},
    {"NEW_TOPO_FACIES",
     [](BatchSequence& s, const Entry& e) {
         s._new_topo_facies = e.integer();
         s._new_topo_on = true;
     }},
    {"NEXUS_HMAX",
     [](BatchSequence& s, const Entry& e) {
         s._nexus.MaxDepth = e.number;
         s._nexus_on = true;
     }},
    {"NEXUS_ISBX",
     [](BatchSequence& s, const Entry& e) {
         s._nexus.SandBodyIndex = e.integer();
         s._nexus_on = true;
     }},
    {"NEXUS_SAND",
     [](BatchSequence& s, const Entry& e) {
         s._nexus.NetToGross = e.number;
         s._nexus_on = true;
     }},
    {"NEXUS_GRID",
     [](BatchSequence& s, const Entry& e) {
         s._nexus.adapt_grid = e.number != 0.0;
         s._nexus_on = true;
     }},
    {"NEQSUS_HMAX",
     [](BatchSequence& s, const Entry& e) {
         s._neqsus.MaxDepth = e.number;
         s._neqsus_on = true;
     }},
    {"NEQSUS_ISBX",
     [](BatchSequence& s, const Entry& e) {
         s._neqsus.SandBodyIndex = e.integer();
         s._neqsus_on = true;
     }},
    {"NEQSUS_SAND",
     [](BatchSequence& s, const Entry& e) {
         s._neqsus.NetToGross = e.number;
         s._neqsus_on = true;
     }},
    {"NEQSUS_GRID",
     [](BatchSequence& s, const Entry& e) {
         s._neqsus.adapt_grid = e.number != 0.0;
         s._neqsus_on = true;
     }},
    {"EMAP_OFFSET", [](BatchSequence& s, const Entry&) { s._emap_convert = true; }},
    {"EMAP_CONVERT", [](BatchSequence& s, const Entry& e) { s._emap_convert = e.number != 0.0; }},
    {"ERASE_FACIES",
     [](BatchSequence& s, const Entry& e) {
         s._erase_facies = e.number;
         s._erase_facies_on = true;
     }},
    {"ERASE_FACIES_FK",
     [](BatchSequence& s, const Entry& e) {
         s._erase_facies_fk = e.number;
         s._erase_facies_fk_on = true;
     }},
    {kw::SINUOSITY_INTERVAL,
     [](BatchSequence& s, const Entry& e) {
         s._sinuosity_interval = e.input.unsignedInteger(e.key, e.number);
     }},
    {kw::CURVATURE_PTS_NB, [](BatchSequence& s, const Entry& e) { s._curvature_pts_nb = e.integer(); }},
    {kw::SCOUR_FACTOR, [](BatchSequence& s, const Entry& e) { s._scour_factor = e.number; }},
    {kw::FRICTION_COEFF, [](BatchSequence& s, const Entry& e) { s._friction_coeff = e.number; }},
    {kw::BANK_EROD_COEFF, [](BatchSequence& s, const Entry& e) { s._bank_erod_coeff = e.number; }},
    {"TURB_AGG_HEIGHT_COEF", [](BatchSequence&, const Entry&) {}},
    {kw::COND_MIG_WELLS_FACTOR,
     [](BatchSequence& s, const Entry& e) { s._cond_mig_wells_factor = e.integer(); }},
    {"COND_AV_WELLS", [](BatchSequence& s, const Entry& e) { s._cond_av_wells = e.number != 0.0; }},
    {"COND_WELLS_NEW_ALGO", [](BatchSequence&, const Entry&) {}},
    {"COND_WELLS_FORCE_AV",
     [](BatchSequence& s, const Entry& e) { s._cond_wells_force_av = e.number != 0.0; }},
    {"COND_WELLS_AV_MP", [](BatchSequence& s, const Entry& e) { s._cond_wells_av_mp = e.number != 0.0; }},
    {"COND_WELLS_BLOCK_AV",
     [](BatchSequence& s, const Entry& e) { s._cond_wells_block_av = e.number != 0.0; }},
    {kw::COND_WELLS_BLOCK_AV_RATIO,
     [](BatchSequence& s, const Entry& e) { s._cond_wells_block_av_ratio = e.number; }},
    {kw::NO_ABANDONED_CHANNEL_FILLING,
     [](BatchSequence& s, const Entry& e) { s._no_abandoned_channel_filling = e.number != 0.0; }},
    {kw::OLD_FILLING_ALGORITHM,
     [](BatchSequence& s, const Entry& e) { s._old_filling_algorithm = e.number != 0.0; }},
};

/// True for a keyword that a sequence takes as a number: the parameter store's and its own.
bool takesNumber(const std::string& key) {
    // Either source is enough. applyNumber() stores a keyword known to the parameter table alone
    // in _parameters, and gives one from the table above to its own step.
    if (ParameterTable::isNumericKeyword(key)) return true;
    return std::any_of(std::begin(SEQUENCE_NUMBER_KEYWORDS), std::end(SEQUENCE_NUMBER_KEYWORDS),
                       [&](const NumberKeyword& keyword) { return key == keyword.key; });
}

/// True for a keyword that a sequence takes as a text.
bool takesText(const std::string& key) {
    // The array holds character pointers, but the key is a std::string, so the comparison is by
    // content and not by address.
    return std::find(std::begin(OWN_TEXT_KEYWORDS), std::end(OWN_TEXT_KEYWORDS), key) !=
               std::end(OWN_TEXT_KEYWORDS) ||
           std::any_of(std::begin(SEQUENCE_TEXT_KEYWORDS), std::end(SEQUENCE_TEXT_KEYWORDS),
                       [&](const TextKeyword& keyword) { return key == keyword.key; });
}

// The older keywords still accepted, each with a warning that names the form to write now.
struct Notice {
    // Compared in applyNumber() alone, so a notice on a text keyword would not be given.
    const char* key;
    const char* text;
    // Puts the entry's number after the text, for a text that ends in an assignment: with
    // LAUNCH_ZUL = 25 the warning ends with ZUL_TOPO = and the 25.
    bool withNumber;
};

// A notice warns and does nothing else. The keyword still needs its entry in
// SEQUENCE_NUMBER_KEYWORDS, which does the work or deliberately does none.
const Notice NOTICES[] = {
    {"LAUNCH_ZUL",
     "LAUNCH_ZUL keyword is deprecated. Please, use LAUNCH_IT = -1 and ZUL_FILE/ZUL_TOPO = ", true},
    {"EMAP_OFFSET", "EMAP_OFFSET keyword is deprecated. Use EMAP_CONVERT and EROD_OFFSET instead", false},
    {"TURB_AGG_HEIGHT_COEF", "TURB_AGG_HEIGHT_COEF keyword is deprecated. Use AG_TURB_HEIGHT_COEF instead",
     false},
    {"COND_WELLS_NEW_ALGO", "COND_WELLS_NEW_ALGO keyword is deprecated. New algo (>v5.5 always used)", false},
};

// Held as std::string because checkUpperLimit() joins it to literals with +, which two character
// pointers do not allow.
const std::string ZUL_TYPE = kw::ZUL_TYPE;
const std::string WELL_STOP_HONORED = kw::COND_WELL_STOP_HONORED;
// The number of fields readSedimentLoads() takes from one line.
constexpr int32_t SED_LOAD_CLASSES = 15;

}  // namespace

// Gathers the keywords of the three tables above. The parameter keywords that takesNumber()
// accepts through ParameterTable are not among them, so the list is smaller than what a section
// may hold.
std::vector<std::string> BatchSequence::sectionKeywords() {
    std::vector<std::string> keywords(std::begin(OWN_TEXT_KEYWORDS), std::end(OWN_TEXT_KEYWORDS));
    for (const TextKeyword& keyword : SEQUENCE_TEXT_KEYWORDS) keywords.emplace_back(keyword.key);
    for (const NumberKeyword& keyword : SEQUENCE_NUMBER_KEYWORDS) keywords.emplace_back(keyword.key);
    return keywords;
}

// The first test tells which keywords belong to the section, the second which of them must carry a
// number. parse() relies on the second: it reads the number without testing whether the reading
// worked.
BatchFile::Section BatchSequence::section() {
    return {"a " + BatchFile::SEQUENCE_HEADER + " section",
            [](const std::string& key) { return takesText(key) || takesNumber(key); }, takesNumber};
}

BatchSequence::BatchSequence(iSimulator& simulator) : _simulator(simulator) {}

// The pointer is used without a test, so the simulator must have its tracer before parse() or a
// check is called.
Tracer& BatchSequence::tracer() const {
    return *_simulator.getTracer();
}

// Fills the record line by line and returns false when the reading failed. Settings stored before
// the failure stay in the record, so after a false it may be half filled and is not fit to run.
bool BatchSequence::parse(BatchFile& file, int32_t number, bool forceSimu) {
    _number = number;
    _force_simu = forceSimu;
    Tracer& log = tracer();
    const BatchInput input(log);
    log.debug("Loading Sequence # " + NumberText::integer(number));
    // Set up before the first keyword is read, so that fail() has a place in the file to cite even
    // for a keyword the section does not contain.
    _lines = SectionLines(file.path(), file.line());
    // A header that ends the file opens an empty section, which the checks refuse by its line.
    if (!file.isOpen()) {
        log.error("Error reading batch file (not good)");
        return false;
    }
    const bool read =
        file.readKeywords(log, section(), BatchRunner::globalSection(),
                          [&](const std::string& line, const std::string& key, const std::string& value) {
                              // The number starts at 0 and is filled further down for numeric
                              // keywords. A text entry keeps the 0, so the text steps must not use
                              // it.
                              Entry entry{line, key, value, 0.0, input, file};
                              // Noted before the value is judged, so the line is on record even if
                              // its value is then refused.
                              _lines.note(key, line, value);
                              if (takesText(key)) return applyText(entry);
                              // The reader took only a number for this key.
                              BatchFile::readNumber(value, entry.number);
                              // Comes before applyNumber(), so a refused number changes no setting
                              // and brings no notice about an old keyword.
                              if (!isWithinHardLimits(entry)) return false;
                              applyNumber(entry);
                              return true;
                          });
    // Has to wait for the last line: ZUL_TYPE, ZUL_FILE, ZUL_TOPO and EMAP_FILE may come in any
    // order, and the outcome depends on which of them were given.
    settleUpperLimit();
    return read;
}

bool BatchSequence::isWithinHardLimits(const Entry& entry) const {
    return refuse(entry, ParameterTable::checkHardLimits(entry.key, entry.number));
}

// Turns a reason into a verdict. An empty reason means there is nothing to refuse and gives true;
// any other is logged with its entry and gives false, so callers can pass the result of a check
// straight in.
bool BatchSequence::refuse(const Entry& entry, const std::string& reason) const {
    if (reason.empty()) return true;
    tracer().error(entry.refusal(reason));
    return false;
}

// False comes from the two keywords with their own readers. Other texts are stored unchecked, and
// it is left to prepare() to look at them.
bool BatchSequence::applyText(const Entry& entry) {
    if (entry.key == POINT_KEYWORD) return readCenterlinePoint(entry);
    if (entry.key == kw::SED_LOAD_VOL) return readSedimentLoads(entry);
    for (const TextKeyword& keyword : SEQUENCE_TEXT_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(*this, entry.value);
            break;
        }
    }
    return true;
}

void BatchSequence::applyNumber(const Entry& entry) {
    for (const Notice& notice : NOTICES) {
        if (entry.key != notice.key) continue;
        tracer().warning(notice.text + (notice.withNumber ? NumberText::exact(entry.number) : ""));
    }
    for (const NumberKeyword& keyword : SEQUENCE_NUMBER_KEYWORDS) {
        if (entry.key == keyword.key) {
            keyword.apply(*this, entry);
            return;
        }
    }
    // A repeated keyword overwrites its earlier number, so the last line counts. The simulator
    // sees none of these until BatchSequenceRun::setUserParameters() passes them on.
    _parameters[entry.key] = entry.number;
}

bool BatchSequence::readCenterlinePoint(const Entry& entry) {
    // Splits at the first semicolon: 12.5;40 gives x = 12.5 and y = 40. Without a semicolon the
    // whole value serves for both coordinates, so 30 gives the point (30, 30).
    const size_t separator = entry.value.find(';');
    const bool single = separator == std::string::npos;
    const std::string x = trim(single ? entry.value : entry.value.substr(0, separator), DATA_FILE_TRIM_SET);
    const std::string y = trim(single ? entry.value : entry.value.substr(separator + 1), DATA_FILE_TRIM_SET);
    double px = 0.0;
    double py = 0.0;
    // Both fields are read into locals, and the record changes once both are numbers: a refused
    // line leaves an earlier point or file as it was.
    for (const auto& [field, coordinate] : {std::pair{&x, &px}, {&y, &py}}) {
        if (!BatchFile::readNumber(*field, *coordinate))
            return refuse(entry, realValueRefusal(entry.key, *field));
    }
    _new_cl_point = Point2D(px, py);
    // Without this an earlier file would still win, since checkCenterline() looks at the file name
    // first.
    _new_cl_file.clear();
    _new_cl_on = true;
    return true;
}

// Takes one field per pass from what is left of the text. A refused field ends the reading, but
// the loads before it are already in _sed_load_vol: a refusal at the fourth field has added three.
bool BatchSequence::readSedimentLoads(const Entry& entry) {
    std::string rest = entry.value;
    for (int32_t pass = 0; pass < SED_LOAD_CLASSES; ++pass) {
        const std::string field = BatchFile::takeField(rest);
        double load = 0.0;
        if (!refuse(entry, BatchInput::wholeNumberRefusal(entry.key, field, load))) return false;
        _sed_load_vol.push_back(NumericCast::saturateToInt32(load));
    }
    return true;
}

// Settles what the upper-limit lines mean together. With a limit and type ERODIBILITY the
// erodibility map is dropped, flags included, so checkSurfaces() no longer asks for its file. A
// limit without a type gets STOP; that default cannot trigger the first rule, which needs a type
// from the section.
void BatchSequence::settleUpperLimit() {
    const auto type = _parameters.find(ZUL_TYPE);
    if (_zul_on && _emap_on && type != _parameters.end() &&
        type->second == parameterValue(UpperLimitType::ERODIBILITY)) {
        tracer().warning("EMap file will be ignored because upper limit is stratigraphic");
        _emap_file.clear();
        _emap_on = false;
        _emap_convert = false;
    }
    if (_zul_on && type == _parameters.end()) _parameters[ZUL_TYPE] = parameterValue(UpperLimitType::STOP);
}

// A type other than NONE counts even without a surface or elevation, as it may act on a limit
// already in force. checkIterations() accepts this as a way to end without a count.
bool BatchSequence::asksUpperLimit() const {
    const auto type = _parameters.find(ZUL_TYPE);
    return _zul_on || (type != _parameters.end() && type->second != parameterValue(UpperLimitType::NONE));
}

// A missing keyword and the value 0 both mean no.
bool BatchSequence::hasWellStopHonored() const {
    const auto stop = _parameters.find(WELL_STOP_HONORED);
    return stop != _parameters.end() && stop->second != 0.0;
}

// The period is in iterations. BatchSequenceRun uses it when it is above 0, so a zero or negative
// period leaves the periodic export off.
void BatchSequence::setPeriodicBlock(int32_t period) {
    _block_periodic = true;
    _block_it = period;
}

int BatchSequence::run(BatchRunner& runner) {
    return BatchSequenceRun(*this, runner).run();
}

// Uses no setting of a sequence: what is written comes from the simulator and the arguments.
bool BatchSequence::write(std::ostream& out, iSimulator& simulator, const std::string& folder,
                          const std::string& zulFile, const std::string& erosiveFile,
                          const std::string& tectoFile, const std::string& emapFile, bool converted) {
    return BatchWriter::writeSequence(out, simulator, folder, zulFile, erosiveFile, tectoFile, emapFile,
                                      converted);
}

// Stops at the first check that fails, so one error is logged per call. The count and the snapshot
// come before the surface files.
bool BatchSequence::prepare() {
    if (!checkIterations() || !checkSnapshot()) return false;
    // With both flags set, BatchSequenceRun::begin() would run the two inferences one after the
    // other.
    if (_nexus_on && _neqsus_on)
        return fail("NEQSUS_HMAX",
                    "Cannot apply Nexus and Neqsus: give NEXUS_ or NEQSUS_ keywords, not both");
    return checkSurfaces();
}

// LAUNCH_IT = -1 has been stored as UNDEFINED_INT and must get past the first test to reach the
// third, so that constant must not be negative. The third test then wants an upper limit or wells
// that stop the run; with neither, the sequence is refused.
bool BatchSequence::checkIterations() const {
    const std::string launch = "LAUNCH_IT";
    if (_launch_it < 0) return fail(launch, "Number of iterations not defined");
    if (_launch_it == 0) return fail(launch, "Number of iterations cannot be null: give 1 or more");
    if (_launch_it == UNDEFINED_INT && !asksUpperLimit() && !hasWellStopHonored()) {
        return fail(launch, "sequence #" + NumberText::integer(_number) +
                                " never stops: use LAUNCH_IT, ZUL_FILE, ZUL_TOPO or " + WELL_STOP_HONORED +
                                " keywords to stop the sequence");
    }
    return true;
}

// The folder to save to is checked by name alone, since finish() creates it later. The folder to
// load must already be filled: SNAP_LOAD_DIR = state needs a readable state/params.txt.
bool BatchSequence::checkSnapshot() const {
    const std::string badName = _snap_save_on ? controlCharacterRefusal(_snap_save_dir) : std::string();
    if (!badName.empty()) return fail("SNAP_SAVE_DIR", "Snapshot folder " + badName);
    if (!_snap_load_on) return true;
    const std::string why = BatchInput(tracer()).readRefusal(_snap_load_dir + "/params.txt");
    return why.empty() || fail("SNAP_LOAD_DIR",
                               "Snapshot folder " + _snap_load_dir + " holds no readable params.txt: " + why);
}

// An empty name is reported with the undefined text, an unreadable file with prefix and name.
// Callers that have already ruled out an empty name pass an empty undefined text, which is then
// not shown.
bool BatchSequence::checkFile(const std::string& key, const std::string& file, const std::string& undefined,
                              const std::string& prefix) const {
    if (file.empty()) return fail(key, undefined);
    return BatchInput(tracer()).isReadable(file) || fail(key, prefix + file + " is not readable");
}

// Always returns false, so a check can return it directly or put it after ||.
bool BatchSequence::fail(const std::string& key, const std::string& reason) const {
    tracer().error(_lines.refusal(key, reason));
    return false;
}

// NEW_TOPO_MODE or NEW_TOPO_FACIES alone also switches the topography on, and is refused here if
// neither a file nor a value goes with it. The ranges include both ends: modes 1 to 4, facies 0 to
// LAST_FACIES_CODE.
bool BatchSequence::checkTopography() const {
    if (_new_topo_value == UNDEFINED_REAL && _new_topo_file.empty())
        return fail("NEW_TOPO", "Topography not defined");
    if (_new_topo_mode < 1 || _new_topo_mode > 4) {
        return fail("NEW_TOPO_MODE",
                    "Topography mode " + NumberText::integer(_new_topo_mode) + " out of range");
    }
    if (_new_topo_facies < 0 || _new_topo_facies > LAST_FACIES_CODE) {
        return fail("NEW_TOPO_FACIES",
                    "Topography facies " + NumberText::integer(_new_topo_facies) + " out of range");
    }
    return _new_topo_file.empty() || checkFile("NEW_TOPO", _new_topo_file, "", "Topography file ");
}

// With a file name the point is not looked at. Without one, both coordinates must be set.
bool BatchSequence::checkCenterline() const {
    if (!_new_cl_file.empty()) return checkFile("NEW_CL_FILE", _new_cl_file, "", "Centerline file ");
    if (_new_cl_point.get_abscissa() == UNDEFINED_REAL || _new_cl_point.get_ordinate() == UNDEFINED_REAL) {
        return fail("NEW_CL_POINT", "Centerline file or point not defined");
    }
    return true;
}

bool BatchSequence::checkUpperLimit() const {
    // parse stores type 1 when none was given; a record filled otherwise gets the same default.
    const auto given = _parameters.find(ZUL_TYPE);
    const double type = given == _parameters.end() ? parameterValue(UpperLimitType::STOP) : given->second;
    if (type < parameterValue(UpperLimitType::NONE) || type > parameterValue(UpperLimitType::ERODIBILITY))
        return fail(ZUL_TYPE, "Upper limit type value out of range. " + ZUL_TYPE + " keyword value.");
    // A type alone changes the limit in force, which an earlier sequence or a loaded state gave.
    if (!_zul_on) return true;
    if (type == parameterValue(UpperLimitType::NONE)) {
        return fail(ZUL_TYPE, ZUL_TYPE + " = 0 asks for no upper limit: give " + ZUL_TYPE +
                                  " = 1, 2 or 3 with ZUL_TOPO or ZUL_FILE, or neither of them");
    }
    // An elevation is enough without a file. If both are given, the file must still be readable.
    if (_zul_file.empty() && _zul_topo == UNDEFINED_REAL)
        return fail(ZUL_TYPE, "Upper limit topography not defined");
    return _zul_file.empty() || checkFile("ZUL_FILE", _zul_file, "", "Upper limit topography file ");
}

bool BatchSequence::checkSurfaces() const {
    if (_new_topo_on && !checkTopography()) return false;
    if (_new_cl_on && !checkCenterline()) return false;
    if (_erosive_on && !checkFile("EROSIVE_FILE", _erosive_file, "Erosive surface file not defined",
                                  "Erosive surface file ")) {
        return false;
    }
    if (_tecto_on && !checkFile("TECTO_FILE", _tecto_file, "Tectonic deformation file not defined",
                                "Tectonic deformation file ")) {
        return false;
    }
    // ZUL_TYPE without a limit also enters this check, which then tests the range of the type and
    // goes no further.
    if ((_zul_on || _parameters.contains(ZUL_TYPE)) && !checkUpperLimit()) return false;
    return !_emap_on ||
           checkFile("EMAP_FILE", _emap_file, "Erodibility map file not defined", "Erodibility map file ");
}

}  // namespace ravol
