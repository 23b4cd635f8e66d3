#pragma once

#include <array>
#include <string>

#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

class OutDataFile;

/// How well one conditioning well (or, as the record named "Total", all of them) is reproduced by
/// the simulated column: ten rows (elevations [m], compared lengths [m], then facies groups as
/// fractions of the compared length) of three columns: the well data, the simulation, and the
/// places where both agree.
class WellStat {
public:
    enum Row { Bottom, Top, Length, Sand, Channel, MpHp, Lv, Ob, WlPl, Total, RowCount };
    enum Column { Data, Simu, Match, ColumnCount };

    WellStat() = default;
    WellStat(const WellStat&) = default;
    WellStat& operator=(const WellStat&) = default;
    virtual ~WellStat() = default;

    /// All values 0; the name and positions are kept.
    void reset();
    double value(Row row, Column column) const { return _values[row][column]; }
    double& value(Row row, Column column) { return _values[row][column]; }
    /// Divides the group rows of each column by that column's length when it is above 0, then sums
    /// the Total row (Channel is not part of it).
    void normalize();
    /// The global record: named "Total" and tied to no column (a well's column index is at least 1).
    bool isGlobal() const { return _name == GLOBAL_NAME && _gridIndex == Point2D(); }

    /// The record as a table with the columns Data, Simu and Match.
    std::string toText() const;

    inline static const std::string GLOBAL_NAME = "Total";

    std::string _name;
    Point2D _worldPosition;
    Point2D _localPosition;
    Point2D _gridIndex;

private:
    std::array<std::array<double, ColumnCount>, RowCount> _values{};
};

/// Writes one record's block of the conditioning statistics file; `turbidite` selects the labels
/// of the turbiditic and lobe systems.
void writeWellStatReport(bool turbidite, OutDataFile& file, const WellStat& record);

}  // namespace ravol
