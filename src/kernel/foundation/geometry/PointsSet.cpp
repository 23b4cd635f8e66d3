#include "kernel/foundation/geometry/PointsSet.h"

#include <algorithm>
#include <sstream>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

// Each row is read field by field, so a huge declared count would make reading quadratic.
constexpr int MAX_VARIABLES = 1000;

std::string variableKey(int number) {
    return "VAR" + NumberText::integer(number) + "_NAME";
}

/// ": " and the refusal of a count written otherwise than as a whole number; empty when none was.
std::string countRefusal(const InDataFile& file) {
    return file.valueRefusal().empty() ? std::string() : ": " + file.valueRefusal();
}

/// Empty when field `n` of the current row is a finite number, then read into `value`; otherwise
/// why not, naming the field, its column and what it holds.
std::string fieldRefusal(InDataFile& file, int n, const std::string& column, double& value) {
    if (file.getColumnDouble(n, value)) return {};
    const std::string field = "field " + NumberText::integer(n) + " (" + column + ")";
    std::string text;
    if (!file.getColumnString(n, text)) return field + " is missing";
    return field + " = " + text + " is not a finite number";
}

}  // namespace

void PointsSet::addPoint(double x, double y, double z, const std::vector<double>& values) {
    // Columns are created before the point joins, so that they cover the points already held.
    for (size_t k = 0; k < values.size(); ++k) ensureVariable(static_cast<int>(k));
    if (z != UNDEFINED_REAL && !_is3d) {
        // Points added before the first elevation lie at z = 0, as getPoint showed them.
        _z.assign(_x.size(), 0.0);
        _is3d = true;
    }
    _x.push_back(x);
    _y.push_back(y);
    if (_is3d) _z.push_back(z);
    // Variables the caller gave no value for stay one value per point.
    for (size_t k = 0; k < _v.size(); ++k) _v[k].push_back(k < values.size() ? values[k] : UNDEFINED_REAL);
}

void PointsSet::ensureVariable(int index) {
    const MP_int n_aux = static_cast<MP_int>(_names.size());
    RAVOL_CHECK(n_aux == (MP_int)_v.size());
    while (static_cast<int>(_v.size()) <= index) {
        _v.emplace_back(_x.size(), UNDEFINED_REAL);
        std::string name = "V";
        name += NumberText::integer(static_cast<int64_t>(_v.size()));
        _names.push_back(std::move(name));
    }
}

void PointsSet::nameVariable(int index, const std::string& name) {
    ensureVariable(index);
    _names[static_cast<size_t>(index)] = name;
}

void PointsSet::removePoint(int index) {
    if (index < 0 || index >= size()) return;
    const auto at = [index](std::vector<double>& values) { values.erase(values.begin() + index); };
    at(_x);
    at(_y);
    if (_is3d) at(_z);
    for (std::vector<double>& column : _v) at(column);
}

int PointsSet::variableIndex(const std::string& name) const {
    for (size_t k = 0; k < _names.size(); ++k) {
        if (_names[k] == name) return static_cast<int>(k);
    }
    return -1;
}

Point3D PointsSet::getPoint(int index) const {
    if (index < 0 || index >= size()) return Point3D(UNDEFINED_REAL, UNDEFINED_REAL, UNDEFINED_REAL);
    const size_t i = static_cast<size_t>(index);
    return Point3D(_x[i], _y[i], _is3d ? _z[i] : 0.0);
}

void PointsSet::clear() {
    _x.clear();
    _y.clear();
    _z.clear();
    _v.clear();
    _names.clear();
    _is3d = false;
}

bool PointsSet::read(const std::string& path) {
    InDataFile file(path);
    return read(file);
}

bool PointsSet::read(InDataFile& file) {
    clear();
    if (!file.good()) {
        _errorText = "Unable to read points set from file " + file.getFileName();
        return false;
    }
    return file.finish(readContent(file), _errorText);
}

bool PointsSet::readContent(InDataFile& file) {
    int nbPoints = 0;
    int nbVariables = 0;
    if (!readHeader(file, nbPoints, nbVariables)) return false;
    if (!file.findSection("Ascii")) {
        _errorText = "Error when loading the points set: can't find 'Ascii' section";
        return false;
    }
    return readRows(file, nbPoints, nbVariables);
}

bool PointsSet::readHeader(InDataFile& file, int& nbPoints, int& nbVariables) {
    std::string dimensions;
    if (!file.getString("N_DIMENSIONS", dimensions)) {
        _errorText = "Error while parsing N_DIMENSIONS";
        return false;
    }
    const bool is2d = dimensions.find("2D") != std::string::npos;
    if (dimensions.size() < 2 || (!is2d && dimensions.find("3D") == std::string::npos)) {
        _errorText = "Invalid value for N_DIMENSIONS: should be 2D or 3D";
        return false;
    }
    if (!file.getInt("N_POINTS", nbPoints)) {
        _errorText = "Error while parsing N_POINTS" + countRefusal(file);
        return false;
    }
    if (nbPoints < 1) {
        _errorText = "Invalid value for N_POINTS: should be > 0 ";
        return false;
    }
    if (!file.getInt("N_VARIABLES", nbVariables)) nbVariables = 0;
    // A count written otherwise than as a whole number is no missing count.
    if (!file.valueRefusal().empty()) {
        _errorText = "Error while parsing N_VARIABLES" + countRefusal(file);
        return false;
    }
    if (nbVariables > MAX_VARIABLES) {
        _errorText = "Invalid value for N_VARIABLES: should be <= " + NumberText::integer(MAX_VARIABLES);
        return false;
    }
    for (int number = 1; number <= nbVariables; ++number) {
        std::string name;
        if (!file.getString(variableKey(number), name)) {
            _errorText = "Error while parsing " + variableKey(number);
            return false;
        }
        ensureVariable(number - 1);
        _names[static_cast<size_t>(number - 1)] = name;
    }
    _is3d = !is2d;
    return true;
}

int PointsSet::firstVariableFieldOf(const std::string& row, int nbVariables) const {
    // Rows hold x, y, z (ignored in a 2-D set, where it is written 0) and the variables; a 2-D row
    // of x, y and the variables alone, which would be too short for that, is read as such.
    constexpr int AFTER_Z = 4;
    if (_is3d || nbVariables == 0) return AFTER_Z;
    std::istringstream fields(row);
    int count = 0;
    for (std::string field; fields >> field;) ++count;
    return count == 2 + nbVariables ? AFTER_Z - 1 : AFTER_Z;
}

bool PointsSet::readRows(InDataFile& file, int nbPoints, int nbVariables) {
    std::vector<double> values(static_cast<size_t>(std::max(nbVariables, 0)));
    std::string line;
    for (int p = 0; p < nbPoints && file.readLine(line); ++p) {
        double x = 0.0;
        double y = 0.0;
        double z = UNDEFINED_REAL;
        std::string refusal = fieldRefusal(file, 1, "x", x);
        if (refusal.empty()) refusal = fieldRefusal(file, 2, "y", y);
        if (refusal.empty() && _is3d) refusal = fieldRefusal(file, 3, "z", z);
        const int firstVariableField = firstVariableFieldOf(line, nbVariables);
        for (size_t k = 0; refusal.empty() && k < values.size(); ++k) {
            refusal = fieldRefusal(file, firstVariableField + static_cast<int>(k), _names[k], values[k]);
        }
        if (!refusal.empty()) {
            _errorText = "Wrong line format for point#" + NumberText::integer(p) + ":\n" +
                         file.currentLine() + "\n" + refusal;
            return false;
        }
        addPoint(x, y, z, values);
    }
    if (size() < nbPoints) {
        _errorText = "Input points set file has not enough samples";
        return false;
    }
    return true;
}

bool PointsSet::write(const std::string& path, const std::string& typeName) {
    FileReplacement replacement(path);
    OutDataFile file(replacement.tempPath());
    if (!file.good()) {
        _errorText = "Cannot open PointsSet file " + path;
        return false;
    }
    writeHeader(file, typeName);
    const bool rowsWritten = writeRows(file, path);
    file.close();
    if (!rowsWritten) return false;
    if (file.fail() || !replacement.commit()) {
        _errorText = "Cannot open PointsSet file " + path;
        return false;
    }
    return true;
}

void PointsSet::writeHeader(OutDataFile& file, const std::string& typeName) const {
    file.writeSeparator();
    file.writeComment(typeName + " saved by Ravol");
    file.writeComment("");
    file.writeComment("Dimension of points set (2D or 3D)");
    // A 2-D set keeps a zero third field so that its variables stay in fields 4 and up.
    file.writeString("N_DIMENSIONS", _is3d ? "3D" : "2D");
    file.writeComment("Number of points");
    file.writeInt("N_POINTS", size());
    file.writeComment("Auxiliary variables");
    file.writeInt("N_VARIABLES", static_cast<int32_t>(_names.size()));
    for (size_t k = 0; k < _names.size(); ++k)
        file.writeString(variableKey(static_cast<int>(k) + 1), _names[k]);
    file.writeSeparator();
    file.writeSection("Ascii");
}

bool PointsSet::writeRows(std::ostream& out, const std::string& path) {
    for (size_t j = 0; j < _x.size(); ++j) {
        std::string row;
        for (const double value : {_x[j], _y[j], _is3d ? _z[j] : 0.0})
            row += NumberText::roundTrip(value) + " ";
        for (const std::vector<double>& column : _v) {
            if (j >= column.size()) {
                _errorText = "Cannot write point #" + NumberText::integer(static_cast<int64_t>(j)) +
                             " to file " + path;
                return false;
            }
            row += NumberText::roundTrip(column[j]) + " ";
        }
        out << row << '\n';
    }
    return true;
}

}  // namespace ravol
