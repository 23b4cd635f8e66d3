#include "kernel/wells/LasWellFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "kernel/foundation/base/FailWith.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/LasHeader.h"

namespace ravol {
namespace {

constexpr double MIN_STEP = 0.01;
/// Tolerance on STRT and STOP [m].
constexpr double DEPTH_TOLERANCE = 0.001;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The path, a line break and the current row: the end of every row message.
std::string where(InDataFile& file) {
    return file.getFileName() + "\n" + file.currentLine();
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
        header._delimiter = ' ';
    } else if (dlm == "TAB") {
        header._delimiter = '\t';
    } else if (dlm == "COMMA") {
        header._delimiter = ',';
    } else {
        return failWith(message, "Error: DLM must be SPACE, TAB or COMMA in file " + file.getFileName());
    }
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
    return LasWellFile::headerNumber(file, key, value, true) || failItem(file, key, message);
}

bool readDepthItems(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    if (!LasWellFile::headerNumber(file, "STRT", header._strt, true)) return failItem(file, "STRT", message);
    if (!LasWellFile::headerNumber(file, "STOP", header._stop, true)) return failItem(file, "STOP", message);
    if (header._strt > header._stop) return failWith(message, "Error: STRT > STOP in file " + path);
    if (!readOptionalItem(file, "ELEV", header._elev, 0.0, message) ||
        !readOptionalItem(file, "STEP", header._step, UNDEFINED_REAL, message))
        return false;
    if (header._step != UNDEFINED_REAL && header._step < MIN_STEP) {
        return failWith(message, "Error: STEP must be greater than " + NumberText::general(MIN_STEP) +
                                     "m in file " + path);
    }
    return true;
}

bool readPosition(InDataFile& file, LasHeader& header, std::string& message) {
    if (!LasWellFile::findSection(file, LasWellFile::PARAMETER_SECTION)) return true;
    const bool x = file.hasKey("XWELL");
    const bool y = file.hasKey("YWELL");
    if (x != y) return failWith(message, "Error when parsing XWELL and YWELL in file " + file.getFileName());
    return readOptionalItem(file, "XWELL", header._xWell, UNDEFINED_REAL, message) &&
           readOptionalItem(file, "YWELL", header._yWell, UNDEFINED_REAL, message);
}

/// Appends the interval of the previous row.
void record(LasHeader& header, double bottom, const std::string& label, const std::string& attribute) {
    header._bottoms.push_back(bottom);
    header._labels.push_back(label);
    header._attributes.push_back(attribute);
}

bool headersMatch(const LasHeader& las, const LasHeader& own) {
    const bool position = own._xWell == UNDEFINED_REAL || las._yWell == UNDEFINED_REAL ||
                          (own._xWell == las._xWell && own._yWell == las._yWell);
    return own._wellName == las._wellName && own._elev == las._elev && own._delimiter == las._delimiter &&
           own._null == las._null && position;
}

}  // namespace

bool LasWellFile::headerNumber(InDataFile& file, const std::string& key, double& value, bool afterUnit) {
    value = UNDEFINED_REAL;
    std::string data;
    if (!file.findKey(key, data)) return false;
    data = data.substr(0, data.rfind(':'));
    if (afterUnit) {
        const size_t start = data.find_first_of(InDataFile::REAL_CHARS);
        data = start == std::string::npos ? std::string() : data.substr(start);
    }
    double read = 0.0;
    if (!parseRealValue(data, read)) return false;
    value = read;
    return true;
}

bool LasWellFile::findSection(InDataFile& file, const SectionNames& names) {
    for (const char* name : names) {
        if (file.findSection(name)) return true;
    }
    return false;
}

std::vector<std::string> LasWellFile::readCurveNames(InDataFile& file) {
    std::vector<std::string> names;
    std::string line;
    while (file.readLine(line) && line.front() != file._sectionChar) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        names.push_back(upper(word.substr(0, word.find('.'))));
    }
    return names;
}

bool LasWellFile::readHeader(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    header.resetItems();
    file.setSeparator('.');
    std::string word;
    if (!file.getString("WRAP", word)) return failWith(message, "Error when parsing WRAP in file " + path);
    if (upper(word) != "NO") return failWith(message, "Error: WRAP must be NO in file " + path);
    if (!readDelimiter(file, header, message)) return false;
    if (file.getString("DEPTH_TYPE", word) && upper(word) != "MD") {
        return failWith(message, "Error: DEPTH_TYPE must be MD in file " + path);
    }
    if (!readDepthItems(file, header, message)) return false;
    if (!headerNumber(file, "NULL", header._null, false)) return failItem(file, "NULL", message);
    if (!file.getString("WELL", header._wellName))
        return failWith(message, "Error when parsing WELL in file " + path);
    return readPosition(file, header, message);
}

bool LasWellFile::readAttribute(InDataFile& file, int column, const LasHeader& header, std::string& label,
                                std::string& attribute, bool& defined, std::string& message) {
    std::string word;
    if (!file.getColumnString(column, word, header._delimiter)) {
        return failWith(message, "Error: attribute is not a valid string in file " + where(file));
    }
    double value = 0.0;
    if (!NumberText::parseDoubleExact(word, value)) {
        return failWith(message, "Error: attribute is not a number in file " + where(file));
    }
    defined = std::fabs(value - header._null) > MP_EPSILON;
    const FaciesInfo& undefined = Facies::info_of_code(0);
    label = defined ? word : undefined._name;
    attribute = defined ? word : undefined._abbrev;
    return true;
}

bool LasWellFile::readLasFile(const std::string& path, LasHeader& header, std::string& message) {
    InDataFile file(path);
    if (!file.is_open()) return failWith(message, "Cannot read well file " + path);
    return file.finish(readLas(file, header, message), message);
}

bool LasWellFile::readLas(InDataFile& file, LasHeader& header, std::string& message) {
    const std::string& path = file.getFileName();
    if (!findSection(file, WELL_SECTION)) {
        return failWith(message, "Error when parsing input file. Well section was not found in file " + path);
    }
    if (!readHeader(file, header, message)) return false;
    if (!findSection(file, CURVE_SECTION)) {
        return failWith(message,
                        "Error when parsing input file. Curve section was not found in file " + path);
    }
    int depthColumn = 0;
    int attributeColumn = 0;
    const std::vector<std::string> names = readCurveNames(file);
    for (int n = 1; n <= static_cast<int>(names.size()); ++n) {
        const std::string& name = names[n - 1];
        if (name == "DEPTH" || name == "DEPT") {
            depthColumn = n;
        } else if (name != "X" && name != "Y") {
            if (attributeColumn != 0) {
                return failWith(message, "Error: Only one <attribute> column is authorized in file " + path);
            }
            attributeColumn = n;
        }
    }
    if (depthColumn == 0 && attributeColumn == 0) {
        return failWith(message, "Error: DEPTH and <attribute> column positions not found in file " + path);
    }
    if (!findSection(file, DATA_SECTION)) {
        return failWith(message,
                        "Error when parsing input file. Ascii section was not found in file " + path);
    }
    const char delimiter = header._delimiter;
    std::string line;
    double previousMd = 0.0;
    if (!file.readLine(line)) return failWith(message, "Error: no data row in file " + path);
    if (!file.getColumnDouble(depthColumn, previousMd, delimiter)) {
        return failWith(message, "Error: depth is not a number in file " + where(file));
    }
    if (std::fabs(previousMd - header._strt) > DEPTH_TOLERANCE) {
        return failWith(
            message,
            "Error: first measure depth (MD) is not equal to the start depth (STRT) in file " + path);
    }
    std::string label;
    std::string attribute;
    bool defined = false;
    if (!readAttribute(file, attributeColumn, header, label, attribute, defined, message)) return false;
    size_t kept = 0;
    while (file.readLine(line)) {
        double md = 0.0;
        if (!file.getColumnDouble(depthColumn, md, delimiter)) {
            return failWith(message, "Error: depth is not a number in file " + where(file));
        }
        if (md < previousMd)
            return failWith(message, "Error: decreasing depth forbidden in well " + where(file));
        // Rows before the first defined one are not recorded.
        if (!header._bottoms.empty() || defined) {
            double bottom = 0.5 * (previousMd + md);
            if (header._step != UNDEFINED_REAL) {
                if (std::fabs(md - previousMd - header._step) > MP_EPSILON) {
                    return failWith(message, "Error: well is not regular in well " + where(file));
                }
                bottom = previousMd + 0.5 * header._step;
            }
            if (bottom > header._stop + DEPTH_TOLERANCE) {
                return failWith(message,
                                "Error: sample bottom elevation is below well bottom in well " + where(file));
            }
            record(header, bottom, label, attribute);
            if (defined) kept = header._bottoms.size();
        }
        if (!readAttribute(file, attributeColumn, header, label, attribute, defined, message)) return false;
        previousMd = md;
    }
    record(header, header._stop, label, attribute);
    if (defined) kept = header._bottoms.size();
    if (kept == 0) return failWith(message, "Error: no defined sample in well " + path);
    header._bottoms.resize(kept);
    header._labels.resize(kept);
    header._attributes.resize(kept);
    return true;
}

bool LasWellFile::readTrajectoryColumns(InDataFile& file, const std::string& path, const LasHeader& las,
                                        LasHeader& own, TrajectoryColumns& columns, std::string& message) {
    std::vector<std::string> names;
    if (findSection(file, WELL_SECTION)) {
        if (!readHeader(file, own, message)) return false;
        if (!headersMatch(las, own)) return failWith(message, "Error: LAS headers do not match in " + path);
        if (!findSection(file, CURVE_SECTION)) {
            return failWith(message,
                            "Error when parsing input file. Curve section was not found in file " + path);
        }
        names = readCurveNames(file);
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
    if (!file.getColumnDouble(columns.x, x, delimiter)) {
        return failWith(message, "Error: Wrong X value in trajectory file " + where(file));
    }
    if (!file.getColumnDouble(columns.y, y, delimiter)) {
        return failWith(message, "Error: Wrong Y value in trajectory file " + where(file));
    }
    if (columns.z != 0) {
        if (!file.getColumnDouble(columns.z, z, delimiter)) {
            return failWith(message, "Error: Wrong Z value in trajectory file " + where(file));
        }
    } else {
        double depth = 0.0;
        if (!file.getColumnDouble(columns.verticalDepth, depth, delimiter)) {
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
    if (!file.is_open()) return failWith(message, "Cannot read trajectory file " + path);
    return file.finish(readTrajectory(core, file, las, message), message);
}

bool LasWellFile::readTrajectory(Core& core, InDataFile& file, const LasHeader& las, std::string& message) {
    const std::string& path = file.getFileName();
    LasHeader own;
    TrajectoryColumns columns;
    if (!readTrajectoryColumns(file, path, las, own, columns, message)) return false;
    if (!findSection(file, DATA_SECTION)) {
        return failWith(message,
                        "Error when parsing input file. Ascii section was not found in file " + path);
    }
    std::string line;
    double md = 0.0;
    if (!file.readLine(line) || !file.getColumnDouble(columns.md, md, own._delimiter)) {
        return failWith(message, "Error: Wrong first MD value in trajectory file " + where(file));
    }
    Point3D current;
    if (!readTrajectoryPoint(file, columns, own, current, message)) return false;
    if (md > MP_EPSILON)
        return failWith(message, "Error: First MD should be null in trajectory file " + where(file));
    Point3D previous = current;
    double previousMd = md;
    bool headSet = false;
    for (size_t i = 0; i < las._bottoms.size(); ++i) {
        const double m = las._bottoms[i];
        while (m > md) {
            previous = current;
            previousMd = md;
            if (!file.readLine(line))
                return failWith(message, "Error: Not enough trajectory data in file " + path + "\n");
            if (!file.getColumnDouble(columns.md, md, own._delimiter)) {
                return failWith(message, "Error: Wrong MD value in trajectory file " + where(file));
            }
            if (!readTrajectoryPoint(file, columns, own, current, message)) return false;
            if (previousMd > md)
                return failWith(message, "Error: Non increasing MD in trajectory file " + where(file));
            if (headSet && md - previousMd < MP_EPSILON) {
                return failWith(message, "Error: Consecutive MD too close in trajectory file " + where(file));
            }
        }
        Point3D p = previous;
        if (md - previousMd > MP_EPSILON) p += (current - previous) * ((m - previousMd) / (md - previousMd));
        if (!headSet) {
            core.setLocation(p);
            core.setZ(p.get_z());
            headSet = true;
        } else if (!core.addSample(0, p.get_abscissa(), p.get_ordinate(), p.get_z(), 0, 0, las._labels[i],
                                   UNDEFINED_REAL, las._attributes[i])) {
            const std::string refusal = message;
            return failWith(message, "Error: cannot add sample at " + NumberText::general(m) +
                                         " from trajectory file " + where(file) + "\n" + refusal);
        }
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
