/*
 * Keeps the simulation parameters in four maps by type (text, boolean, integer, real), each entry
 * holding its value and default and, for numbers, a range and a parent condition. Definitions
 * create entries from the tables, while setters only change entries that exist. The simulation
 * type is itself a text entry, mirrored in a cached system type that a reset reads to choose the
 * defaults, so the type must be set before resetting. Parameter files are read by resetting and
 * then applying each line through text parsing, hard limits and the typed setters. Expert settings
 * are held beside the maps and forward their refusal messages to the tracer.
 */
#include "kernel/foundation/parameters/Parameters.h"

#include <algorithm>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

constexpr const char* PROGRAM_NAME = "Ravol";

// The keywords of the short listing.
constexpr std::string_view SUMMARY_KEYWORDS[] = {
    kw::CHNL_WIDTH,     kw::CHNL_MAX_DEPTH, kw::CHNL_WAVELENGTH,  kw::CHNL_FLW_DIR,  kw::EROD_COEF,
    kw::AV_LOC_POISSON, kw::AV_REG_POISSON, kw::AG_EXP_DEC_THICK, kw::AG_OB_POISSON, kw::AG_OB_NORM_MEAN,
};

// The naming scheme of indexed parameters: index 3 of a keyword K is stored as the plain entry
// "K_3". Definitions, setters and getters must share it to find the same entry.
std::string composed(const std::string& keyword, int32_t index) {
    return keyword + "_" + NumberText::integer(index);
}

// Values as the listings and messages show them.
std::string format(const std::string& value) {
    return value;
}
// Pass a std::string, not a string literal, to `format`: a literal converts to bool more readily
// than to std::string and would end up here as "1".
std::string format(bool value) {
    return value ? "1" : "0";
}
std::string format(int32_t value) {
    return NumberText::integer(value);
}
std::string format(double value) {
    return NumberText::general(value, 6);
}

// Serves the integer and real entries. For text and boolean entries the plain overloads below win
// over this template and give no range.
template <typename Entry>
std::string formatRange(const Entry& entry) {
    return " [" + format(entry.minimum) + ", " + format(entry.maximum) + "]";
}
std::string formatRange(const Parameters::StringEntry&) {
    return {};
}
std::string formatRange(const Parameters::BoolEntry&) {
    return {};
}

// A field of the entry of `keyword`, or `undefined` when the map has no such keyword.
template <typename Map, typename Field, typename Value>
Value lookup(const Map& map, std::string_view keyword, Field field, Value undefined) {
    // The map is searched with the string_view itself, without building a temporary std::string.
    // This relies on the map's comparison accepting both types.
    const auto found = map.find(keyword);
    return found == map.end() ? undefined : found->second.*field;
}

// Changes the value of an existing entry and leaves its default, range and parent alone. An
// unknown keyword is reported by false and never added, so a misspelt name cannot create a
// parameter.
template <typename Map, typename Value>
bool assign(Map& map, std::string_view keyword, const Value& value) {
    const auto found = map.find(keyword);
    if (found == map.end()) return false;
    found->second.value = value;
    return true;
}

// Values as a parameter or batch file holds them: reals in full, so that they read back as written.
template <typename Value>
std::string exported(const Value& value) {
    return format(value);
}
// Chosen over the template for reals, as a plain function wins when both match exactly. The six
// digits of `format` would lose precision on the way through a file.
std::string exported(double value) {
    return NumberText::roundTrip(value);
}

template <typename Map>
void exportMap(const Map& map, std::map<std::string, std::string>& lines) {
    // The lines are keyed by keyword, so maps exported one after the other end up merged in
    // keyword order.
    for (const auto& [keyword, entry] : map) lines[keyword] = keyword + "=" + exported(entry.value);
}

template <typename Map>
void listMap(const Map& map, const std::string& prefix, bool all, std::string& text) {
    for (const auto& [keyword, entry] : map) {
        // The short listing tests each keyword against the fixed list, so entries outside it, the
        // simulation type among them, appear only in the full one.
        if (!all && std::find(std::begin(SUMMARY_KEYWORDS), std::end(SUMMARY_KEYWORDS), keyword) ==
                        std::end(SUMMARY_KEYWORDS)) {
            continue;
        }
        // The default follows the value in parentheses, then comes the range: the fluvial channel
        // width reads "= 30 (30) [5, 500]" until it is changed.
        text += prefix + keyword + " = " + format(entry.value) + " (" + format(entry.defaultValue) + ")" +
                formatRange(entry) + "\n";
    }
}

// An entry left unset (the window's empty field), in a report of limits.
std::string unsetLine(const std::string& keyword, double low, double high) {
    return keyword + " is not set (a value in " + InputLimits::interval(low, high) + " is needed)";
}

template <typename Entry>
std::string rangeLine(const std::string& keyword, const Entry& entry) {
    // An unset value is tested first; otherwise its marker number would be printed as if someone
    // had entered it.
    if (!isDefined(entry.value)) return unsetLine(keyword, entry.minimum, entry.maximum);
    return keyword + " = " + NumberText::exact(entry.value) + " out of " +
           InputLimits::interval(entry.minimum, entry.maximum);
}

int32_t tableInteger(double value) {
    int32_t result = 0;
    // The conversion itself runs inside the check, so the macro has to evaluate its argument in
    // every build; without that the result would stay 0.
    RAVOL_CHECK(NumericCast::toInt32(value, result));
    return result;
}

}  // namespace

Parameters::Parameters(Tracer& tracer)
    : _versionString(RAVOL_VERSION), _releaseDate(RAVOL_RELEASE_DATE), _tracer(&tracer) {
    // The version text must parse as a number in full, as the check stops construction otherwise.
    RAVOL_CHECK(NumberText::parseDoubleExact(_versionString, _versionNumber));
    _title = std::string(PROGRAM_NAME) + " " + _versionString;
    // Has to come before the reset, which picks its defaults by system type. It is a definition
    // rather than `setString` because the entry does not exist yet and an assignment would fail.
    defineString(kw::SIM_TYPE, FLUVIAL);
    reset(true);
}

// ---- Typed access by keyword ----

bool Parameters::setString(const std::string& keyword, const std::string& value) {
    if (!assign(_strings, keyword, value)) return false;
    // Keeps the cached type in step with the text. Only the type changes here: defaults and values
    // stay as they are until a reset.
    if (keyword == kw::SIM_TYPE) refreshSystemType();
    return true;
}

// Finds the type by trying the maps in turn: real, then integer, then boolean, where a non-zero
// number means true. Ranges are not checked. False means an unknown keyword or a number that an
// integer entry cannot hold.
bool Parameters::setValue(const std::string& keyword, double value) {
    if (setDouble(keyword, value)) return true;
    if (_ints.contains(keyword)) return setIntFromReal(keyword, value);
    return setBool(keyword, value != 0.0);
}

bool Parameters::setBool(const std::string& keyword, bool value) {
    return assign(_bools, keyword, value);
}

bool Parameters::setInt(const std::string& keyword, int32_t value) {
    return assign(_ints, keyword, value);
}

bool Parameters::setIndexedInt(const std::string& keyword, int32_t index, int32_t value) {
    return setInt(composed(keyword, index), value);
}

bool Parameters::setDouble(const std::string& keyword, double value) {
    return assign(_doubles, keyword, value);
}

bool Parameters::setIndexedDouble(const std::string& keyword, int32_t index, double value) {
    return setDouble(composed(keyword, index), value);
}

std::string Parameters::getString(const std::string& keyword) const {
    return lookup(_strings, keyword, &StringEntry::value, UNDEFINED_TEXT);
}

// Searches in the same order as `setValue` and returns integers as reals and booleans as 1 or 0.
// Text entries are not searched, so their keywords give the undefined value, as unknown ones do.
double Parameters::getValue(const std::string& keyword) const {
    if (const auto real = _doubles.find(keyword); real != _doubles.end()) return real->second.value;
    if (const auto integer = _ints.find(keyword); integer != _ints.end()) return integer->second.value;
    if (const auto boolean = _bools.find(keyword); boolean != _bools.end())
        return boolean->second.value ? 1.0 : 0.0;
    return UNDEFINED_REAL;
}

bool Parameters::getBool(const std::string& keyword) const {
    // An unknown keyword also reads as false, so this cannot tell a missing parameter from one
    // that is switched off.
    return lookup(_bools, keyword, &BoolEntry::value, false);
}

int32_t Parameters::getInt(const std::string& keyword) const {
    return lookup(_ints, keyword, &IntEntry::value, UNDEFINED_INT);
}

int32_t Parameters::getIndexedInt(const std::string& keyword, int32_t index) const {
    return getInt(composed(keyword, index));
}

double Parameters::getDouble(const std::string& keyword) const {
    return lookup(_doubles, keyword, &DoubleEntry::value, UNDEFINED_REAL);
}

double Parameters::getIndexedDouble(const std::string& keyword, int32_t index) const {
    return getDouble(composed(keyword, index));
}

// The default getters return the value given at the last definition, which later assignments do
// not touch.
std::string Parameters::getStringDefault(const std::string& keyword) const {
    return lookup(_strings, keyword, &StringEntry::defaultValue, UNDEFINED_TEXT);
}

bool Parameters::getBoolDefault(const std::string& keyword) const {
    return lookup(_bools, keyword, &BoolEntry::defaultValue, false);
}

int32_t Parameters::getIntDefault(const std::string& keyword) const {
    return lookup(_ints, keyword, &IntEntry::defaultValue, UNDEFINED_INT);
}

int32_t Parameters::getIndexedIntDefault(const std::string& keyword, int32_t index) const {
    return getIntDefault(composed(keyword, index));
}

double Parameters::getDoubleDefault(const std::string& keyword) const {
    return lookup(_doubles, keyword, &DoubleEntry::defaultValue, UNDEFINED_REAL);
}

double Parameters::getIndexedDoubleDefault(const std::string& keyword, int32_t index) const {
    return getDoubleDefault(composed(keyword, index));
}

int32_t Parameters::getIntMin(const std::string& keyword) const {
    return lookup(_ints, keyword, &IntEntry::minimum, UNDEFINED_INT);
}

int32_t Parameters::getIndexedIntMin(const std::string& keyword, int32_t index) const {
    return getIntMin(composed(keyword, index));
}

double Parameters::getDoubleMin(const std::string& keyword) const {
    return lookup(_doubles, keyword, &DoubleEntry::minimum, UNDEFINED_REAL);
}

double Parameters::getIndexedDoubleMin(const std::string& keyword, int32_t index) const {
    return getDoubleMin(composed(keyword, index));
}

int32_t Parameters::getIntMax(const std::string& keyword) const {
    return lookup(_ints, keyword, &IntEntry::maximum, UNDEFINED_INT);
}

int32_t Parameters::getIndexedIntMax(const std::string& keyword, int32_t index) const {
    return getIntMax(composed(keyword, index));
}

double Parameters::getDoubleMax(const std::string& keyword) const {
    return lookup(_doubles, keyword, &DoubleEntry::maximum, UNDEFINED_REAL);
}

double Parameters::getIndexedDoubleMax(const std::string& keyword, int32_t index) const {
    return getDoubleMax(composed(keyword, index));
}

// Refuses with an error message instead of narrowing, so the entry keeps its previous value when
// the number does not convert.
bool Parameters::setIntFromReal(const std::string& keyword, double value) {
    int32_t integer = 0;
    if (!NumericCast::toInt32(value, integer)) {
        _tracer->error("Value " + NumberText::exact(value) + " of integer parameter " + keyword +
                       " is not a 32-bit integer -> Refused");
        return false;
    }
    return setInt(keyword, integer);
}

// ---- Definitions and reset ----

void Parameters::defineBool(const std::string& keyword, bool value) {
    _bools[keyword] = {value, value};
}

void Parameters::defineDouble(const std::string& keyword, double value, double minimum, double maximum,
                              const std::string& parent, int32_t parentValue) {
    // Overwrites the whole entry, so defining a keyword again also discards the value the user had
    // set. The first value is the current one, the second the default.
    _doubles[keyword] = {value, value, minimum, maximum, parent, parentValue};
}

void Parameters::defineInt(const std::string& keyword, int32_t value, int32_t minimum, int32_t maximum,
                           const std::string& parent, int32_t parentValue) {
    _ints[keyword] = {value, value, minimum, maximum, parent, parentValue};
}

void Parameters::defineIndexedInt(const std::string& keyword, int32_t index, int32_t value, int32_t minimum,
                                  int32_t maximum, const std::string& parent, int32_t parentValue) {
    defineInt(composed(keyword, index), value, minimum, maximum, parent, parentValue);
}

void Parameters::defineString(const std::string& keyword, const std::string& value) {
    _strings[keyword] = {value, value};
    // Defining the type must refresh the cache just as setting it does, since the constructor
    // takes this path.
    if (keyword == kw::SIM_TYPE) refreshSystemType();
}

// Turns a table definition into an entry of the matching map. Range and parent are dropped for
// booleans, which have neither. Integer numbers are held as reals in the table and must convert
// exactly to int32_t, or the check fails.
void Parameters::define(const KeywordDefinition& definition) {
    const std::string keyword(definition.keyword);
    const std::string parent(definition.parent);
    switch (definition.type) {
        case ParameterType::Boolean:
            defineBool(keyword, definition.value != 0.0);
            break;
        case ParameterType::Integer:
            defineInt(keyword, tableInteger(definition.value), tableInteger(definition.minimum),
                      tableInteger(definition.maximum), parent, definition.parentValue);
            break;
        case ParameterType::Real:
            defineDouble(keyword, definition.value, definition.minimum, definition.maximum, parent,
                         definition.parentValue);
            break;
    }
}

// Redefines the named keywords over their fluvial entries. A name missing from the tables is a
// programming error and fails the check rather than being skipped.
void Parameters::defineTurbidite(std::span<const std::string_view> keywords) {
    for (const std::string_view keyword : keywords) {
        const KeywordRow* row = ParameterTable::find(keyword);
        RAVOL_CHECK(row != nullptr);
        define(ParameterTable::turbiditeDefinition(*row));
    }
}

void Parameters::defineSedimentLoad(const ParameterTable::SedimentLoad& percentages) {
    const std::string keyword(kw::SED_LOAD_VOL);
    for (int32_t index = 0; index < ParameterTable::GRAIN_SIZE_CLASS_COUNT; ++index) {
        // The range of 0 to 100 applies to each class by itself; nothing here ties the classes to
        // a total of 100.
        defineIndexedInt(keyword, index, percentages[static_cast<std::size_t>(index)], 0, 100, "", 0);
    }
}

// Applies the fluvial definitions first and the turbidite ones over them, because the turbidite
// lists cover only part of the keywords and the rest keep their fluvial values. Swapping the two
// would lose the turbidite defaults. A partial reset leaves the grid origin, size, lags, rotation
// and reference elevation as they are. The simulation type is not changed, and expert settings
// return to their defaults in both cases.
void Parameters::reset(bool full) {
    if (full) {
        for (const KeywordRow& row : ParameterTable::domainGridRows())
            define(ParameterTable::fluvialDefinition(row));
    }
    for (const KeywordRow& row : ParameterTable::rows()) define(ParameterTable::fluvialDefinition(row));
    defineSedimentLoad(ParameterTable::fluvialSedimentLoad());
    if (isTurbiditeOrLobe()) {
        if (full) defineTurbidite(ParameterTable::turbiditeDomainGridOrder());
        defineTurbidite(ParameterTable::turbiditeOrder());
        defineSedimentLoad(ParameterTable::turbiditeSedimentLoad());
    }
    _expert = ExpertSettings{};
}

// ---- Parameter files, range check and listing ----

std::map<std::string, std::string> Parameters::exportLines() const {
    std::map<std::string, std::string> lines;
    exportMap(_strings, lines);
    exportMap(_bools, lines);
    exportMap(_ints, lines);
    exportMap(_doubles, lines);
    return lines;
}

bool Parameters::writeFile(const std::string& path) const {
    FileReplacement replacement(path);
    if (!replacement.refusal().empty() && _tracer != nullptr) _tracer->error(replacement.refusal());
    {
        // The block closes and destroys the temporary file before the commit below. Failing to
        // open or write returns early, so the commit is reached only after the lines were written
        // without an error.
        OutDataFile file(replacement.tempPath());
        if (!file.good()) return false;
        for (const auto& [keyword, line] : exportLines()) file.writeLine(line);
        file.close();
        if (file.fail()) return false;
    }
    return replacement.commit();
}

bool Parameters::readFile(const std::string& path) {
    InDataFile file(path);
    return read(file);
}

bool Parameters::read(InDataFile& file) {
    const std::string& path = file.getFileName();
    if (!file.good()) return refuseFile("Cannot read parameter file " + path + ": " + textFileProblem(path));
    // Keywords absent from the file thus hold defaults rather than leftovers of an earlier study.
    // The defaults are those of the system type in force before reading, because a type line in
    // the file sets the type without another reset.
    reset(true);
    std::string line;
    while (file.readLine(line)) {
        // The last equals sign splits the line, so "A=B=3" gives the keyword "A=B" and the value
        // "3". A line without one is skipped, which lets headings and blank lines pass.
        const std::size_t separator = line.rfind('=');
        if (separator == std::string::npos) continue;
        const std::string keyword = trim(line.substr(0, separator), DATA_FILE_TRIM_SET);
        const std::string value = trim(line.substr(separator + 1), DATA_FILE_TRIM_SET);
        // Reading stops at the first refused line; values from the lines before it remain set.
        if (const std::string refusal = setFromText(keyword, value); !refusal.empty())
            return refuseFile("No parameter set by the line '" + line + "' in parameter file " + path + ": " +
                              refusal);
    }
    // `refuseFile` always returns false, so an overlong line both logs its message and makes the
    // read fail.
    return !file.hasLongLine() || refuseFile(file.longLineMessage());
}

bool Parameters::refuseFile(const std::string& message) const {
    if (_tracer) _tracer->error(message);
    return false;
}

// Returns an empty string on success and the reason otherwise. Text entries accept their value as
// given; a number has to parse and pass the hard limits before it is stored, so a refusal leaves
// the entry unchanged. The advisory range plays no part here and is left to `checkRanges`.
std::string Parameters::setFromText(const std::string& keyword, const std::string& text) {
    if (setString(keyword, text)) return {};
    if (!_ints.contains(keyword) && !_doubles.contains(keyword) && !_bools.contains(keyword))
        return "unknown key '" + keyword + "'";
    double number = 0.0;
    std::string refusal = numberFromText(keyword, text, number);
    if (refusal.empty()) refusal = ParameterTable::checkHardLimits(keyword, number);
    if (refusal.empty() && !setValue(keyword, number)) refusal = keyword + " cannot hold " + text;
    return refusal;
}

std::string Parameters::numberFromText(const std::string& keyword, const std::string& text,
                                       double& number) const {
    // Booleans take this path too: they are read as reals, and a non-zero number then means true.
    if (!_ints.contains(keyword)) return parseRealValue(text, number) ? "" : realValueRefusal(keyword, text);
    // Parsed in 64 bits so that 3000000000, which no int32_t can hold, is still read as a number
    // and then refused by the hard limits with a message about its range.
    int64_t whole = 0;
    if (!parseWholeValue(text, whole)) return wholeValueRefusal(keyword, text);
    number = static_cast<double>(whole);
    return {};
}

bool Parameters::isSwitchedOff(std::string_view keyword) const {
    // The mass-balance coefficient is left unset (1e30) while the mass balance is off.
    return keyword == kw::MASS_BAL_COEF && !getBool(kw::MASS_BAL_ACTIVE);
}

bool Parameters::isInForce(const std::string& parent, int32_t parentValue) const {
    // Only the direct parent is looked at. With the scale distribution at 1, its minimum and
    // maximum are in force, while the constant scale is ignored whatever it holds.
    return parent.empty() || getInt(parent) == parentValue;
}

// Tests integers and reals in force against their advisory ranges, both ends included. True means
// that values are out of range and the report is filled. At verbosity 5 or more the same text goes
// out as a warning and the answer is false, so false alone does not prove that the values are
// within range.
bool Parameters::checkRanges(std::string& report) const {
    report.clear();
    std::string text = "Following parameters are out of range:";
    const std::size_t headingLength = text.size();
    const auto test = [&](const auto& map) {
        for (const auto& [keyword, entry] : map) {
            if (!isInForce(entry.parent, entry.parentValue)) continue;
            if (entry.value < entry.minimum || entry.value > entry.maximum)
                text += "\n  - " + rangeLine(keyword, entry);
        }
    };
    test(_ints);
    test(_doubles);
    // An unchanged length means that no line was added after the heading.
    if (text.size() == headingLength) return false;
    if (_tracer->getVerbosity() < 5) {
        report = text;
        return true;
    }
    _tracer->warning(text);
    return false;
}

// Unlike `checkRanges`, the outcome does not depend on verbosity, and the limits come from the
// static table rather than from the entries. Values set directly through the typed setters are
// caught here, since those setters check nothing.
bool Parameters::checkHardLimits(std::string& report) const {
    report.clear();
    const auto test = [&](const auto& map) {
        for (const auto& [keyword, entry] : map) {
            if (!isInForce(entry.parent, entry.parentValue) || isSwitchedOff(keyword)) continue;
            const std::optional<HardLimits> hard = ParameterTable::hardLimits(keyword);
            if (!hard) continue;
            const std::string refusal =
                InputLimits::check(keyword, entry.value, hard->minimum, hard->maximum);
            if (refusal.empty()) continue;
            // The check also refuses an unset value, but the message then says that a value is
            // needed instead of quoting the marker number.
            report += "\n  - " +
                      (isDefined(entry.value) ? refusal : unsetLine(keyword, hard->minimum, hard->maximum));
        }
    };
    test(_ints);
    test(_doubles);
    if (report.empty()) return false;
    // The heading goes in front last, so that an empty report can serve as the sign that nothing
    // was found.
    report = "Following parameters are beyond their hard limits:" + report;
    return true;
}

std::string Parameters::print(const std::string& prefix, bool all) const {
    std::string text;
    listMap(_strings, prefix, all, text);
    listMap(_bools, prefix, all, text);
    listMap(_ints, prefix, all, text);
    listMap(_doubles, prefix, all, text);
    if (all) {
        for (const std::string& line : _expert.listing()) text += prefix + line + "\n";
    }
    return text;
}

// ---- System type ----

void Parameters::setFluvial() {
    // The type comes first, because the reset reads it to select the defaults. The full reset also
    // discards the current grid geometry.
    setString(kw::SIM_TYPE, FLUVIAL);
    reset(true);
}

void Parameters::setTurbidite() {
    setString(kw::SIM_TYPE, TURBIDITE);
    reset(true);
}

bool Parameters::isFluvial() const {
    return _systemType == SystemType::FLUVIAL;
}

bool Parameters::isTurbidite() const {
    return _systemType == SystemType::TURBIDITE;
}

bool Parameters::isLobe() const {
    return _systemType == SystemType::LOBES;
}

// The text must match exactly. Other text gives NONE, for which the fluvial, turbidite and lobe
// queries all return false.
void Parameters::refreshSystemType() {
    const std::string type = getString(kw::SIM_TYPE);
    _systemType = type == FLUVIAL     ? SystemType::FLUVIAL
                  : type == TURBIDITE ? SystemType::TURBIDITE
                  : type == LOBES     ? SystemType::LOBES
                                      : SystemType::NONE;
}

// ---- Expert settings, grain size and sediment load ----

void Parameters::logRefusal(const std::string& message) const {
    if (!message.empty()) _tracer->error(message);
}

// As with the setters that follow, a refused value has already been replaced inside the expert
// settings when the message is logged, so the caller sees no failure other than the error in the
// trace.
void Parameters::setSinuosityInterval(uint32_t interval) {
    logRefusal(_expert.setSinuosityInterval(interval));
}

void Parameters::setCurvaturePointsNb(int32_t count) {
    logRefusal(_expert.setCurvaturePointsNb(count));
}

void Parameters::setCondMigWellsFactor(int32_t factor) {
    logRefusal(_expert.setCondMigWellsFactor(factor));
}

void Parameters::setCondWellsBlockAvRatio(double ratio) {
    logRefusal(_expert.setCondWellsBlockAvRatio(ratio));
}

void Parameters::setBankErodCoeff(double coefficient) {
    logRefusal(_expert.setBankErodCoeff(coefficient));
}

void Parameters::setScourFactor(double factor) {
    logRefusal(_expert.setScourFactor(factor));
}

void Parameters::setFrictionCoeff(double coefficient) {
    logRefusal(_expert.setFrictionCoeff(coefficient));
}

void Parameters::setSedLoadVol(const std::vector<int32_t>& percentages) {
    // A list of the wrong length is refused as a whole, before a class is changed. The percentages
    // themselves are stored without checking their range or their sum.
    if (percentages.size() != static_cast<std::size_t>(ParameterTable::GRAIN_SIZE_CLASS_COUNT)) {
        _tracer->error("Wrong number of grain size class");
        return;
    }
    const std::string keyword(kw::SED_LOAD_VOL);
    for (int32_t index = 0; index < ParameterTable::GRAIN_SIZE_CLASS_COUNT; ++index) {
        setIndexedInt(keyword, index, percentages[static_cast<std::size_t>(index)]);
    }
}

bool Parameters::isGrPb() const {
    return getBool(kw::GR_PB);
}

bool Parameters::isGrPbOptim() const {
    // The sub-option counts only while the main switch is on, so its stored value may be true
    // while this returns false.
    return isGrPb() && getBool(kw::GR_PB_OPTIM);
}

bool Parameters::isGrPbProxy() const {
    return isGrPb() && getBool(kw::GR_PB_PROXY);
}

std::vector<int32_t> Parameters::getSedLoadVol() const {
    std::vector<int32_t> percentages;
    const std::string keyword(kw::SED_LOAD_VOL);
    for (int32_t index = 0; index < ParameterTable::GRAIN_SIZE_CLASS_COUNT; ++index) {
        percentages.push_back(getIndexedInt(keyword, index));
    }
    return percentages;
}

std::vector<double> Parameters::getSedLoadFractions() const {
    std::vector<double> fractions;
    // Dividing by a real 100 avoids integer division, which would turn 27 into 0 instead of 0.27.
    for (const int32_t percentage : getSedLoadVol()) fractions.push_back(percentage / 100.0);
    return fractions;
}

// Adds up the percentages from the finest class until the sum exceeds 50 and returns the number of
// classes added, which counts from 1. The fluvial defaults give 2, 5, 11, 24 and 51 from the fifth
// class on, so the result is 9; the turbidite defaults reach 60 at the eighth class and give 8.
int32_t Parameters::getMedianGrainClass() const {
    // 64-bit sum: the percentages are stored without a range check.
    int64_t sum = 0;
    int32_t count = 0;
    const std::string keyword(kw::SED_LOAD_VOL);
    while (sum <= 50) {
        sum += getIndexedInt(keyword, count);
        ++count;
        // Ends the loop for loads whose sum stays at 50 or below. Once the last class has been
        // added, the result is 0, which is not a class number in this counting.
        if (count == ParameterTable::GRAIN_SIZE_CLASS_COUNT) return 0;
    }
    return count;
}

}  // namespace ravol
