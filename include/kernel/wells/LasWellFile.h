#pragma once

#include <array>
#include <string>
#include <vector>

#include "kernel/foundation/geometry/Point3D.h"

namespace ravol {

class Core;
class InDataFile;
class LasHeader;

/// Imports a well from a LAS file (measured depth and one attribute curve, row by row) and its
/// trajectory file (x, y and a vertical coordinate at known measured depths, plain or LAS-like).
/// Each LAS row stands for the interval of measured depth ending halfway to the next row; the intervals
/// are placed on the trajectory by linear interpolation. Lengths and elevations in [m].
/// Failures leave their text in `message` (the core's message); nothing is logged.
class LasWellFile {
public:
    /// Names under which each section is looked for, first found wins.
    using SectionNames = std::array<const char*, 3>;
    static constexpr SectionNames VERSION_SECTION = {"Version", "VERSION", "V"};
    static constexpr SectionNames WELL_SECTION = {"Well", "WELL", "W"};
    static constexpr SectionNames CURVE_SECTION = {"Curve", "CURVE", "C"};
    static constexpr SectionNames DATA_SECTION = {"Ascii", "ASCII", "A"};
    static constexpr SectionNames PARAMETER_SECTION = {"Parameter", "PARAMETER", "P"};

    /// Finds the first of the names that opens a section; reading goes on after that line.
    static bool findSection(InDataFile& file, const SectionNames& names);
    /// The number of a header item ("MNEM.UNIT  DATA : DESCRIPTION", the separator set to "."): the
    /// data before the line's last ":", after the unit when `afterUnit` (characters before the first
    /// one of a real dropped), read whole as a finite real. False when the item is missing or its data
    /// is no such number; `value` is then 1e30.
    static bool headerNumber(InDataFile& file, const std::string& key, double& value, bool afterUnit);

    /// Empties the core (not standard) and fills it from the two files.
    static bool readWell(Core& core, const std::string& lasPath, const std::string& trajectoryPath,
                         std::string& message);
    /// Reads the LAS rows into the header's entries.
    static bool readLasFile(const std::string& path, LasHeader& header, std::string& message);
    /// Reads the header items of an opened LAS or LAS-like file (its separator becomes ".").
    static bool readHeader(InDataFile& file, LasHeader& header, std::string& message);
    /// Places the header's entries on the trajectory: the first one is the core's head.
    static bool readTrajectoryFile(Core& core, const std::string& path, const LasHeader& las,
                                   std::string& message);

private:
    /// Columns of a trajectory file, counted from 1; 0 means absent.
    struct TrajectoryColumns {
        int md = 0;
        int x = 0;
        int y = 0;
        int z = 0;
        int verticalDepth = 0;
    };

    static bool readLas(InDataFile& file, LasHeader& header, std::string& message);
    static bool readTrajectory(Core& core, InDataFile& file, const LasHeader& las, std::string& message);
    /// The upper-cased names of the curve lines, up to the next section line.
    static std::vector<std::string> readCurveNames(InDataFile& file);
    /// Texts of the current row's attribute field; `defined` false for a NULL row.
    static bool readAttribute(InDataFile& file, int column, const LasHeader& header, std::string& label,
                              std::string& attribute, bool& defined, std::string& message);
    static bool readTrajectoryColumns(InDataFile& file, const std::string& path, const LasHeader& las,
                                      LasHeader& own, TrajectoryColumns& columns, std::string& message);
    static bool readTrajectoryPoint(InDataFile& file, const TrajectoryColumns& columns, const LasHeader& own,
                                    Point3D& point, std::string& message);
};

}  // namespace ravol
