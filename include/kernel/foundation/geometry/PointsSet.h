#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kernel/foundation/geometry/Point3D.h"

namespace ravol {

class InDataFile;
class OutDataFile;

/// An ordered set of 2-D or 3-D points [m], each carrying one value per named auxiliary variable.
/// Reads and writes the points-set keyword file: a header (N_DIMENSIONS, N_POINTS, N_VARIABLES,
/// VARk_NAME), then the section "Ascii" with one row per point: x y [z] v1 ... vm.
/// Invariant: one name per variable column, and every column holds one value per point
/// (1e30 when undefined).
class PointsSet {
public:
    PointsSet() = default;
    PointsSet(const PointsSet&) = default;
    PointsSet& operator=(const PointsSet&) = default;
    virtual ~PointsSet() = default;

    /// Appends a point; z counts (and makes the set 3-D) only when it is not 1e30.
    void addPoint(double x, double y, double z, const std::vector<double>& values);
    /// Makes sure variable `index` (from 0) exists, adding undefined columns named "V<k>" as needed.
    void ensureVariable(int index);
    /// Names variable `index` (from 0), creating it as `ensureVariable` does.
    void nameVariable(int index, const std::string& name);
    /// Removes point `index` (from 0) with its values; nothing out of range.
    void removePoint(int index);
    /// Index of the variable named `name`, or -1.
    int variableIndex(const std::string& name) const;

    /// (x, y, z) of point `index`, z = 0 for a 2-D set; (1e30, 1e30, 1e30) out of range.
    Point3D getPoint(int index) const;
    int size() const { return static_cast<int>(_x.size()); }
    bool is3d() const { return _is3d; }

    const std::vector<std::string>& variableNames() const { return _names; }
    /// Column k holds the values of variable k, one per point.
    const std::vector<std::vector<double>>& variableValues() const { return _v; }

    /// Replaces the content by that of a points-set file; false with the reason in errorText().
    bool read(const std::string& path);
    /// The same from a file already opened (or taken), read from its start.
    bool read(InDataFile& file);
    /// Writes the set with a header naming `typeName`; false with the reason in errorText().
    bool write(const std::string& path, const std::string& typeName);

    /// The reason of the last failed read or write.
    const std::string& errorText() const { return _errorText; }

protected:
    std::string _errorText;
    std::vector<double> _x;
    std::vector<double> _y;
    std::vector<double> _z;
    std::vector<std::vector<double>> _v;
    std::vector<std::string> _names;
    bool _is3d = false;

private:
    void clear();
    /// The header, the "Ascii" section and the rows of an opened file.
    bool readContent(InDataFile& file);
    bool readHeader(InDataFile& file, int& nbPoints, int& nbVariables);
    bool readRows(InDataFile& file, int nbPoints, int nbVariables);
    /// The field of a row's first variable: 4, after x, y and z, or 3 for a 2-D row of x, y and the
    /// variables alone.
    int firstVariableFieldOf(const std::string& row, int nbVariables) const;
    void writeHeader(OutDataFile& file, const std::string& typeName) const;
    bool writeRows(std::ostream& out, const std::string& path);
};

}  // namespace ravol
