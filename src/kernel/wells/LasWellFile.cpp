#include "kernel/wells/LasWellFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <sstream>

#include "kernel/foundation/base/FailWith.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/LasHeader.h"
#include "kernel/wells/WellFileFormat.h"

namespace ravol {
namespace {

constexpr double MIN_STEP = 0.01;
/// Tolerance on STRT and STOP [m].
constexpr double DEPTH_TOLERANCE = 0.001;
/// The first LAS version whose sections and data lines this reader does not take.
constexpr double UNREAD_VERSION = 3.0;
/// Names of the curve that gives the measured depth of each row.
const std::string DEPTH_CURVES[] = {"DEPTH", "DEPT", "MD", "INDEX"};
/// The depth curves as messages name them.
const std::string DEPTH_CURVE_LIST = "DEPT, DEPTH, MD or INDEX";
/// Names of an index curve of time: such a file logs a well against time, not depth.
const std::string TIME_CURVES[] = {"TIME", "ETIM"};

/// A length unit the reader takes, upper-cased, and its length [m]; no unit is metres.
struct LengthUnit {
    const char* name;
    double metres;
};
constexpr double FOOT = 0.3048;
constexpr LengthUnit LENGTH_UNITS[] = {
    {"", 1.0},   {"M", 1.0},   {"METER", 1.0}, {"METERS", 1.0}, {"METRE", 1.0},         {"METRES", 1.0},
    {"F", FOOT}, {"FT", FOOT}, {"FOOT", FOOT}, {"FEET", FOOT},  {".1IN", FOOT / 120.0},
};
const std::string LENGTH_UNIT_LIST = "M, F, FT, FEET or .1IN";

/// DEPTH_TOLERANCE in the file's depth unit.
double depthTolerance(const LasHeader& header) {
    return DEPTH_TOLERANCE / header._depthScale;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The path, a line break and the current row: the end of every row message.
std::string where(InDataFile& file) {
    return file.getFileName() + "\n" + file.currentLine();
}

/// The fields of the current data row: the row without its comment (a "#" after a blank) and without
/// the delimiters that end it (some writers close every value with one), split at each `delimiter`, or
/// at each run of blanks when it is 0; each field trimmed.
std::vector<std::string> rowFields(InDataFile& file, char delimiter) {
    std::string ends = DATA_FILE_TRIM_SET;
    if (delimiter != '\0') ends += delimiter;
    const std::string row = trimRight(withoutComment(file.currentLine()), ends);
    std::vector<std::string> fields;
    if (delimiter == '\0') {
        std::istringstream words(row);
        for (std::string word; words >> word;) fields.push_back(word);
        return fields;
    }
    if (row.empty()) return fields;
    size_t from = 0;
    for (size_t at = row.find(delimiter); at != std::string::npos; at = row.find(delimiter, from)) {
        fields.push_back(trim(row.substr(from, at - from), DATA_FILE_TRIM_SET));
        from = at + 1;
    }
    fields.push_back(trim(row.substr(from), DATA_FILE_TRIM_SET));
    return fields;
}

/// Field `n` (from 1) of `fields`; empty when the row has no such field.
std::string field(const std::vector<std::string>& fields, int n) {
    return n >= 1 && n <= static_cast<int>(fields.size()) ? fields[static_cast<size_t>(n) - 1]
                                                          : std::string();
}

/// Field `n` of the current data row, read whole as a finite number.
bool rowNumber(InDataFile& file, int n, char delimiter, double& value) {
    return NumberText::parseDoubleExact(field(rowFields(file, delimiter), n), value);
}

int columnOf(const std::vector<std::string>& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
}

bool readDelimiter(InDataFile& file, LasHeader& header, std::string& message) {
    std::string dlm;
    if (!file.getString("DLM", dlm)) return true;
    dlm = upper(dlm);
    if (dlm == "SPACE") {
        // Writers align their columns: a run of blanks is one separator.
        header._delimiter = '\0';
    } else if (dlm == "TAB") {
        header._delimiter = '\t';
    } else if (dlm == "COMMA") {
        header._delimiter = ',';
    } else {
        return failWith(message, "Error: DLM must be SPACE, TAB or COMMA in file " + file.getFileName());
    }
    return true;
}

/// The data of an item line "MNEM.UNIT  DATA : DESCRIPTION": the unit runs from the first "." to the
/// first blank (".1IN" and "feet" are units), the data from there to the last ":".
std::string itemData(const std::string& line) {
    const size_t blank = line.find_first_of(" \t", line.find('.'));
    const size_t colon = line.rfind(':');
    if (blank == std::string::npos || (colon != std::string::npos && colon < blank)) return {};
    return line.substr(blank, colon == std::string::npos ? std::string::npos : colon - blank);
}

/// The unit of an item or curve line "MNEM.UNIT  DATA : DESCRIPTION": from the first "." to the first
/// blank or ":"; empty when the line has no "." before its last ":".
std::string itemUnit(const std::string& line) {
    const size_t dot = line.find('.');
    const size_t colon = line.rfind(':');
    if (dot == std::string::npos || (colon != std::string::npos && colon < dot)) return {};
    const size_t end = line.find_first_of(" \t:", dot + 1);
    return line.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

/// Metres per `unit` (as written, in any case); 0 when it is no length unit the reader takes.
double metresPer(const std::string& unit) {
    const std::string name = upper(unit);
    for (const LengthUnit& known : LENGTH_UNITS) {
        if (name == known.name) return known.metres;
    }
    return 0.0;
}

bool failUnknownUnit(const std::string& mnemonic, const std::string& unit, const std::string& path,
                     std::string& message) {
    return failWith(message, "Error: unknown length unit in " + mnemonic + "." + unit + " (" +
                                 LENGTH_UNIT_LIST + " are read) in file " + path);
}

/// Refuses `mnemonic`.`unit` when the unit is no length unit, or not the depth unit of STRT.
bool checkDepthUnit(const std::string& mnemonic, const std::string& unit, const LasHeader& header,
                    const std::string& path, std::string& message) {
    const double metres = metresPer(unit);
    if (metres == 0.0) return failUnknownUnit(mnemonic, unit, path, message);
    if (metres != header._depthScale) {
        return failWith(message, "Error: depth units differ: STRT." + header._depthUnit + " and " + mnemonic +
                                     "." + unit + " in file " + path);
    }
    return true;
}

/// The depth unit of STRT, which STOP and STEP must share.
bool readDepthUnit(InDataFile& file, LasHeader& header, std::string& message) {
    for (const std::string key : {"STRT", "STOP", "STEP"}) {
        std::string ignored;
        if (!file.findKey(key, ignored)) continue;
        const std::string unit = itemUnit(file.currentLine());
        if (key == "STRT") {
            header._depthUnit = unit;
            header._depthScale = metresPer(unit);
        }
        if (!checkDepthUnit(key, unit, header, file.getFileName(), message)) return false;
    }
    return true;
}

/// The number of a header item ("MNEM.UNIT  DATA : DESCRIPTION", the separator set to "."), its data
/// read whole as a finite real. False when the item is missing or its data is no such number; `value`
/// is then 1e30.
bool headerNumber(InDataFile& file, const std::string& key, double& value) {
    value = UNDEFINED_REAL;
    std::string ignored;
    double read = 0.0;
    if (!file.findKey(key, ignored) || !parseRealValue(itemData(file.currentLine()), read)) return false;
    value = read;
    return true;
}

/// The refusal of a header item that does not read: the key, the file and, when the item is there,
/// its line.
bool failItem(InDataFile& file, const std::string& key, std::string& message) {
    const std::string& line = file.currentLine();
    return failWith(message, "Error when parsing " + key + " in file " + file.getFileName() +
                                 (line.empty() ? "" : "\n" + line));
}

/// An optional item: false with the refusal when it is there and does not read; `value` keeps
/// `absent` when it is not there.
bool readOptionalItem(InDataFile& file, const std::string& key, double& value, double absent,
                      std::string& message) {
    if (!file.hasKey(key)) {
        value = absent;
        return true;
    }
    return headerNumber(file, key, value) || failItem(file, key, message);
}

/// ELEV in metres, from its own length unit.
bool readElevation(InDataFile& file, LasHeader& header, std::string& message) {
    if (!readOptionalItem(file, "ELEV", header._elev, 0.0, message)) return false;
    if (!file.hasKey("ELEV")) return true;
    const std::string unit = itemUnit(file.currentLine());
    const double metres = metresPer(unit);
    if (metres == 0.0) return failUnknownUnit("ELEV", unit, file.getFileName(), message);
    header._elev *= metres;
    return true;
}

/// STEP 0, as no STEP, says that the depths are irregular.
bool readStep(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    if (!readOptionalItem(file, "STEP", header._step, UNDEFINED_REAL, message)) return false;
    if (header._step == 0.0) header._step = UNDEFINED_REAL;
    if (header._step < 0.0)
        return failWith(message, "Error: decreasing depths (STEP < 0) are not read in file " + path);
    if (header._step * header._depthScale < MIN_STEP) {
        return failWith(message, "Error: STEP must be 0 (irregular depths) or at least " +
                                     NumberText::exact(MIN_STEP) + "m in file " + path);
    }
    return true;
}

bool readDepthItems(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    if (!headerNumber(file, "STRT", header._strt)) return failItem(file, "STRT", message);
    if (!headerNumber(file, "STOP", header._stop)) return failItem(file, "STOP", message);
    if (!readDepthUnit(file, header, message)) return false;
    if (header._strt > header._stop)
        return failWith(message, "Error: decreasing depths (STRT > STOP) are not read in file " + path);
    return readElevation(file, header, message) && readStep(file, header, message);
}

/// DEPTH_TYPE, where the current key section gives it.
bool checkDepthType(InDataFile& file, std::string& message) {
    std::string word;
    if (!file.getString("DEPTH_TYPE", word) || upper(word) == "MD") return true;
    return failWith(message, "Error: DEPTH_TYPE must be MD in file " + file.getFileName());
}

/// The key lookups of `file` from here on see only `section`.
void lookIn(InDataFile& file, char section) {
    file.setKeySection(std::string(1, section));
}

bool readPosition(InDataFile& file, LasHeader& header, std::string& message) {
    lookIn(file, LasWellFile::PARAMETER_SECTION);
    const bool x = file.hasKey("XWELL");
    const bool y = file.hasKey("YWELL");
    if (x != y) return failWith(message, "Error when parsing XWELL and YWELL in file " + file.getFileName());
    return readOptionalItem(file, "XWELL", header._xWell, UNDEFINED_REAL, message) &&
           readOptionalItem(file, "YWELL", header._yWell, UNDEFINED_REAL, message);
}

/// The recorded intervals from the file's depth unit to metres.
void toMetres(LasHeader& header) {
    header._top *= header._depthScale;
    for (double& bottom : header._bottoms) bottom *= header._depthScale;
}

bool headersMatch(const LasHeader& las, const LasHeader& own) {
    const bool position = own._xWell == UNDEFINED_REAL || las._yWell == UNDEFINED_REAL ||
                          (own._xWell == las._xWell && own._yWell == las._yWell);
    return own._wellName == las._wellName && own._elev == las._elev && own._delimiter == las._delimiter &&
           own._null == las._null && position;
}

}  // namespace

std::string LasWellFile::versionRefusal(InDataFile& file) {
    const char separator = file.getSeparator();
    file.setSeparator('.');
    lookIn(file, VERSION_SECTION);
    double version = 0.0;
    const bool found = headerNumber(file, "VERS", version);
    file.setSeparator(separator);
    file.setKeySection("");
    if (!found || version < UNREAD_VERSION) return {};
    return "LAS version " + NumberText::fixed(version, 1) + " is not read";
}

bool LasWellFile::findSection(InDataFile& file, char section) {
    return file.findSection(std::string(1, section));
}

std::string LasWellFile::sectionCaseRefusal(InDataFile& file) {
    for (const char letter : {'v', 'w', 'c', 'p', 'o', 'a'}) {
        if (!findSection(file, letter)) continue;
        return "the section line " + shownValue(file.currentLine()) +
               " is in lower case (LAS sections are ~V, ~W, ~C, ~P, ~O and ~A, in capitals)";
    }
    return {};
}

std::vector<LasWellFile::LasCurve> LasWellFile::readCurves(InDataFile& file) {
    std::vector<LasCurve> curves;
    std::string line;
    while (file.readLine(line) && line.front() != file._sectionChar) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        curves.push_back({upper(word.substr(0, word.find('.'))), itemUnit(line)});
    }
    return curves;
}

bool LasWellFile::readHeader(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    header.resetItems();
    if (const std::string refusal = versionRefusal(file); !refusal.empty())
        return failWith(message, "Error: " + refusal + " in file " + path);
    file.setSeparator('.');
    lookIn(file, VERSION_SECTION);
    std::string word;
    if (!file.getString("WRAP", word)) return failWith(message, "Error when parsing WRAP in file " + path);
    if (upper(word) != "NO") return failWith(message, "Error: WRAP must be NO in file " + path);
    if (!readDelimiter(file, header, message) || !checkDepthType(file, message)) return false;
    lookIn(file, WELL_SECTION);
    if (!checkDepthType(file, message) || !readDepthItems(file, header, message)) return false;
    if (!headerNumber(file, "NULL", header._null)) return failItem(file, "NULL", message);
    if (!file.getString("WELL", header._wellName))
        return failWith(message, "Error when parsing WELL in file " + path);
    return readPosition(file, header, message);
}

bool LasWellFile::readAttribute(InDataFile& file, const LasColumns& columns, const LasHeader& header,
                                LasRow& row, std::string& message) {
    const std::string word = field(rowFields(file, header._delimiter), columns.attribute);
    if (word.empty()) {
        return failWith(message, "Error: the attribute value is empty in file " + where(file));
    }
    double value = 0.0;
    if (!NumberText::parseDoubleExact(word, value)) {
        return failWith(message, "Error: attribute is not a number in file " + where(file));
    }
    row.defined = std::fabs(value - header._null) > MP_EPSILON;
    const FaciesInfo& undefined = Facies::info_of_code(0);
    row.label = row.defined ? word : undefined._name;
    row.attribute = row.defined ? word : undefined._abbrev;
    return true;
}

bool LasWellFile::readDepth(InDataFile& file, const LasColumns& columns, const LasHeader& header, LasRow& row,
                            std::string& message) {
    const int values = static_cast<int>(rowFields(file, header._delimiter).size());
    if (values != columns.curves) {
        const std::string count = NumberText::integer(values) + (values == 1 ? " value" : " values");
        return failWith(message, "Error: a row holds " + count + " for " +
                                     NumberText::integer(columns.curves) + " curves in file " + where(file));
    }
    return rowNumber(file, columns.depth, header._delimiter, row.md) ||
           failWith(message, "Error: depth is not a number in file " + where(file));
}

bool LasWellFile::readLasFile(const std::string& path, LasHeader& header, std::string& message) {
    InDataFile file(path);
    if (!file.is_open()) return failWith(message, "Cannot read well file " + path);
    return file.finish(readLas(file, header, message), message);
}

bool LasWellFile::readLasColumns(InDataFile& file, LasColumns& columns, std::string& message) {
    const std::string& path = file.getFileName();
    const std::vector<LasCurve> curves = readCurves(file);
    columns.curves = static_cast<int>(curves.size());
    for (int n = 1; n <= static_cast<int>(curves.size()); ++n) {
        const std::string& name = curves[n - 1].name;
        if (std::find(std::begin(DEPTH_CURVES), std::end(DEPTH_CURVES), name) != std::end(DEPTH_CURVES)) {
            columns.depth = n;
            columns.depthCurve = curves[n - 1];
        } else if (name != "X" && name != "Y") {
            ++columns.attributes;
            if (columns.attribute == 0) columns.attribute = n;
        }
    }
    if (columns.depth == 0 && columns.attribute == 0) {
        return failWith(message, "Error: DEPTH and <attribute> column positions not found in file " + path);
    }
    if (columns.depth == 0) {
        // The first curve is the index of the others.
        const std::string& index = curves.front().name;
        const bool time =
            std::find(std::begin(TIME_CURVES), std::end(TIME_CURVES), index) != std::end(TIME_CURVES);
        const std::string what = index + (time ? " is a time, not" : " is not");
        return failWith(message, "Error: the index curve " + what + " a depth (" + DEPTH_CURVE_LIST +
                                     ") in file " + path);
    }
    if (columns.attribute == 0) {
        return failWith(message, "Error: no <attribute> curve beside the depth curve " +
                                     columns.depthCurve.name + " in file " + path);
    }
    return true;
}

bool LasWellFile::readLas(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    if (const std::string refusal = sectionCaseRefusal(file); !refusal.empty())
        return failWith(message, "Error: " + refusal + " in file " + path);
    // A file without the sections of a LAS file is refused in the words of the format detection, which
    // the batch and the window meet first. The index before the header items: a file indexed by time
    // says so, rather than that its time is no length.
    if (!findSection(file, WELL_SECTION) || !findSection(file, CURVE_SECTION))
        return failWith(message, unknownWellFileMessage(path));
    LasColumns columns;
    if (!readLasColumns(file, columns, message) || !readHeader(file, header, message)) return false;
    if (columns.attributes > 1) {
        return failWith(message, "Error: Only one <attribute> column is authorized in file " + path);
    }
    if (!checkDepthUnit(columns.depthCurve.name, columns.depthCurve.unit, header, path, message))
        return false;
    if (!findSection(file, DATA_SECTION)) return failWith(message, unknownWellFileMessage(path));
    return readRows(file, columns, header, message);
}

bool LasWellFile::readFirstRow(InDataFile& file, const LasColumns& columns, const LasHeader& header,
                               LasRow& row, std::string& message) {
    std::string line;
    if (!file.readLine(line)) return failWith(message, "Error: no data row in file " + file.getFileName());
    if (!readDepth(file, columns, header, row, message)) return false;
    if (std::fabs(row.md - header._strt) > depthTolerance(header)) {
        return failWith(message,
                        "Error: first measure depth (MD) is not equal to the start depth (STRT) in file " +
                            file.getFileName());
    }
    return readAttribute(file, columns, header, row, message);
}

void LasWellFile::record(LasHeader& header, const LasRow& row, double top, double bottom, size_t& kept) {
    if (header._bottoms.empty()) header._top = top;
    header._bottoms.push_back(bottom);
    header._labels.push_back(row.label);
    header._attributes.push_back(row.attribute);
    if (row.defined) kept = header._bottoms.size();
}

bool LasWellFile::readRows(InDataFile& file, const LasColumns& columns, LasHeader& header,
                           std::string& message) {
    const double step = header._step;
    LasRow row;
    if (!readFirstRow(file, columns, header, row, message)) return false;
    // The first row stands from STRT down, each next row from where the row above it ends.
    double top = header._strt;
    size_t kept = 0;
    std::string line;
    while (file.readLine(line)) {
        LasRow next;
        if (!readDepth(file, columns, header, next, message)) return false;
        if (next.md < row.md)
            return failWith(message, "Error: decreasing depth forbidden in well " + where(file));
        const double bottom = step == UNDEFINED_REAL ? 0.5 * (row.md + next.md) : row.md + 0.5 * step;
        // Rows before the first defined one are not recorded.
        if (!header._bottoms.empty() || row.defined) {
            if (step != UNDEFINED_REAL && std::fabs(next.md - row.md - step) > MP_EPSILON)
                return failWith(message, "Error: well is not regular in well " + where(file));
            if (bottom > header._stop + depthTolerance(header)) {
                return failWith(message,
                                "Error: sample bottom elevation is below well bottom in well " + where(file));
            }
            record(header, row, top, bottom, kept);
        }
        if (!readAttribute(file, columns, header, next, message)) return false;
        row = std::move(next);
        top = bottom;
    }
    if (std::fabs(row.md - header._stop) > depthTolerance(header)) {
        return failWith(message, "Error: last measured depth (MD) " + NumberText::exact(row.md) +
                                     " is not equal to the stop depth (STOP) " +
                                     NumberText::exact(header._stop) + " in file " + file.getFileName());
    }
    if (!header._bottoms.empty() || row.defined) record(header, row, top, header._stop, kept);
    if (kept == 0) return failWith(message, "Error: no defined sample in well " + file.getFileName());
    header._bottoms.resize(kept);
    header._labels.resize(kept);
    header._attributes.resize(kept);
    toMetres(header);
    return true;
}

bool LasWellFile::readTrajectoryColumns(InDataFile& file, const std::string& path, const LasHeader& las,
                                        LasHeader& own, TrajectoryColumns& columns, std::string& message) {
    std::vector<std::string> names;
    if (findSection(file, WELL_SECTION)) {
        if (!readHeader(file, own, message)) return false;
        if (!headersMatch(las, own)) return failWith(message, "Error: LAS headers do not match in " + path);
        // Its rows are read in metres, as a plain trajectory's are.
        if (own._depthScale != 1.0) {
            return failWith(message, "Error: trajectory depths must be in metres, not STRT." +
                                         own._depthUnit + ", in file " + path);
        }
        if (!findSection(file, CURVE_SECTION)) {
            return failWith(message,
                            "Error when parsing input file. Curve section was not found in file " + path);
        }
        for (const LasCurve& curve : readCurves(file)) names.push_back(curve.name);
    } else {
        std::string line;
        if (!file.readLine(line))
            return failWith(message, "Cannot read column headers in trajectory file " + path);
        std::istringstream words(line);
        for (std::string word; words >> word;) names.push_back(upper(word));
    }
    if (names.size() < 4) return failWith(message, "Not enough columns in trajectory file " + path);
    columns.md = columnOf(names, "MD");
    columns.x = columnOf(names, "X");
    columns.y = columnOf(names, "Y");
    if (columns.md == 0 || columns.x == 0 || columns.y == 0) {
        return failWith(message, "Missing required columns (MD, X, Y) in trajectory file " + path);
    }
    columns.verticalDepth = columnOf(names, "TVDRT");
    if (columns.verticalDepth == 0) {
        columns.verticalDepth = columnOf(names, "TVD");
        // A true vertical depth is measured from elevation 0.
        if (columns.verticalDepth != 0) own._elev = 0.0;
    }
    if (columns.verticalDepth == 0) columns.z = columnOf(names, "Z");
    if (columns.verticalDepth == 0 && columns.z == 0) {
        return failWith(message, "Missing required column (TVD or TVDRT or Z) in trajectory file " + path);
    }
    return true;
}

bool LasWellFile::readTrajectoryPoint(InDataFile& file, const TrajectoryColumns& columns,
                                      const LasHeader& own, Point3D& point, std::string& message) {
    const char delimiter = own._delimiter;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!rowNumber(file, columns.x, delimiter, x)) {
        return failWith(message, "Error: Wrong X value in trajectory file " + where(file));
    }
    if (!rowNumber(file, columns.y, delimiter, y)) {
        return failWith(message, "Error: Wrong Y value in trajectory file " + where(file));
    }
    if (columns.z != 0) {
        if (!rowNumber(file, columns.z, delimiter, z)) {
            return failWith(message, "Error: Wrong Z value in trajectory file " + where(file));
        }
    } else {
        double depth = 0.0;
        if (!rowNumber(file, columns.verticalDepth, delimiter, depth)) {
            return failWith(message, "Error: Wrong TVD or TVDRT value in trajectory file " + where(file));
        }
        z = own._elev - depth;
    }
    point = Point3D(x, y, z);
    return true;
}

bool LasWellFile::readTrajectoryFile(Core& core, const std::string& path, const LasHeader& las,
                                     std::string& message) {
    InDataFile file(path);
    if (!file.is_open()) return failWith(message, "Cannot read well trajectory file " + path);
    return file.finish(readTrajectory(core, file, las, message), message);
}

bool LasWellFile::readTrajectory(Core& core, InDataFile& file, const LasHeader& las, std::string& message) {
    const std::string& path = file.getFileName();
    if (const std::string refusal = sectionCaseRefusal(file); !refusal.empty())
        return failWith(message, "Error: " + refusal + " in file " + path);
    LasHeader own;
    TrajectoryColumns columns;
    if (!readTrajectoryColumns(file, path, las, own, columns, message)) return false;
    if (!findSection(file, DATA_SECTION)) {
        return failWith(message,
                        "Error when parsing input file. Ascii section was not found in file " + path);
    }
    std::string line;
    double md = 0.0;
    if (!file.readLine(line) || !rowNumber(file, columns.md, own._delimiter, md)) {
        return failWith(message, "Error: Wrong first MD value in trajectory file " + where(file));
    }
    Point3D current;
    if (!readTrajectoryPoint(file, columns, own, current, message)) return false;
    if (md > MP_EPSILON)
        return failWith(message, "Error: First MD should be null in trajectory file " + where(file));
    if (las._top < md - DEPTH_TOLERANCE) {
        return failWith(message, "Error: Not enough trajectory data in file " + path +
                                     ": the well's top at MD " + NumberText::exact(las._top) +
                                     " m lies above its first row, at MD " + NumberText::exact(md) + " m");
    }
    Point3D previous = current;
    double previousMd = md;
    // The top of the first recorded row is the head, each bottom the end of a sample.
    for (size_t i = 0; i <= las._bottoms.size(); ++i) {
        const double m = i == 0 ? las._top : las._bottoms[i - 1];
        while (m > md) {
            if (!file.readLine(line)) {
                // Within the tolerance of either end the well stands at the trajectory's end row.
                if (m <= md + DEPTH_TOLERANCE) break;
                return failWith(message, "Error: Not enough trajectory data in file " + path +
                                             ": the well reaches MD " + NumberText::exact(m) +
                                             " m, below its last row, at MD " + NumberText::exact(md) + " m");
            }
            previous = current;
            previousMd = md;
            if (!rowNumber(file, columns.md, own._delimiter, md)) {
                return failWith(message, "Error: Wrong MD value in trajectory file " + where(file));
            }
            if (!readTrajectoryPoint(file, columns, own, current, message)) return false;
            if (previousMd > md)
                return failWith(message, "Error: Non increasing MD in trajectory file " + where(file));
            // Rows may repeat a depth down to the head, not below it.
            if (previousMd > las._top && md - previousMd < MP_EPSILON) {
                return failWith(message, "Error: Consecutive MD too close in trajectory file " + where(file));
            }
        }
        Point3D p = previous;
        if (md - previousMd > MP_EPSILON)
            p += (current - previous) * ((std::min(m, md) - previousMd) / (md - previousMd));
        if (i == 0) {
            core.setLocation(p);
            core.setZ(p.get_z());
            continue;
        }
        // The samples carry the undefined facies, which every core takes; the user classes set theirs.
        RAVOL_CHECK(core.addSample(0, p.get_abscissa(), p.get_ordinate(), p.get_z(), 0, 0, las._labels[i - 1],
                                   UNDEFINED_REAL, las._attributes[i - 1]));
    }
    return true;
}

bool LasWellFile::readWell(Core& core, const std::string& lasPath, const std::string& trajectoryPath,
                           std::string& message) {
    core.clear();
    core.setStandard(false);
    if (lasPath.empty() || trajectoryPath.empty()) {
        return failWith(message, "Cannot import LAS well: facies and trajectory files must be defined");
    }
    LasHeader header;
    // The LAS file adds nothing to the core, which stays empty when it fails.
    return readLasFile(lasPath, header, message) && readTrajectoryFile(core, trajectoryPath, header, message);
}

}  // namespace ravol
