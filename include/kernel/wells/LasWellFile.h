#pragma once

#include <string>
#include <vector>

#include "kernel/foundation/geometry/Point3D.h"

namespace ravol {

class Core;
class InDataFile;
class LasHeader;

/// Imports a well from a LAS file (version 1.2 or 2.0, one line per depth: measured depth and one
/// attribute curve, row by row) and its trajectory file (x, y and a vertical coordinate at known measured
/// depths, plain or LAS-like). Each LAS row stands for the interval of measured depth from halfway to the
/// row above (STRT for the first row) to halfway to the next row (STOP, the last row's depth, for the
/// last); depths increase downwards. LAS depths are in metres, feet or tenths of an inch, as STRT, STOP,
/// STEP and the depth curve say alike; the intervals are converted to metres and placed on the trajectory
/// (in metres) by linear interpolation; every row lies within the trajectory, a millimetre beyond either
/// end standing at that end. A row of either file holds its values between delimiters; a comment after a
/// blank and "#", and the delimiters that close the row, hold none. Header items are read from
/// their own section only: VERS, WRAP and DLM from ~Version, DEPTH_TYPE from ~Version or ~Well, XWELL and
/// YWELL from ~Parameter, the others from ~Well. Failures leave their text in `message` (the core's
/// message); nothing is logged.
class LasWellFile {
public:
    /// The letter after "~" that names each section: the rest of a section line is free text
    /// (`~Well information`, `~A  DEPT  GR`).
    static constexpr char VERSION_SECTION = 'V';
    static constexpr char WELL_SECTION = 'W';
    static constexpr char CURVE_SECTION = 'C';
    static constexpr char DATA_SECTION = 'A';
    static constexpr char PARAMETER_SECTION = 'P';

    /// Finds the first line that opens the section; reading goes on after that line.
    static bool findSection(InDataFile& file, char section);
    /// Why the file's LAS version (the VERS item of ~Version) is not read, as "LAS version 3.0 is not
    /// read"; empty for versions below 3 and for a file that gives none. The file's separator is kept.
    static std::string versionRefusal(InDataFile& file);
    /// Why a section line is not read: the letters that name LAS sections are capitals, and a line such
    /// as "~ascii" names none of them. Empty when every line naming a section uses a capital.
    static std::string sectionCaseRefusal(InDataFile& file);

    /// Empties the core (not standard) and fills it from the two files.
    static bool readWell(Core& core, const std::string& lasPath, const std::string& trajectoryPath,
                         std::string& message);
    /// Reads the LAS rows into the header's entries.
    static bool readLasFile(const std::string& path, LasHeader& header, std::string& message);
    /// Reads the header items of an opened LAS or LAS-like file, each from its section (its separator
    /// becomes ".").
    static bool readHeader(InDataFile& file, LasHeader& header, std::string& message);
    /// Places the header's entries on the trajectory: the first one is the core's head.
    static bool readTrajectoryFile(Core& core, const std::string& path, const LasHeader& las,
                                   std::string& message);

private:
    /// One LAS row: its measured depth and the texts of its attribute; `defined` false for a NULL row.
    struct LasRow {
        double md = 0.0;
        std::string label;
        std::string attribute;
        bool defined = false;
    };
    /// A curve line: its upper-cased mnemonic and its unit as written.
    struct LasCurve {
        std::string name;
        std::string unit;
    };
    /// Columns of a LAS file, counted from 1; 0 means absent.
    struct LasColumns {
        int depth = 0;
        /// The first attribute curve, and how many curves are neither the depth nor X or Y.
        int attribute = 0;
        int attributes = 0;
        /// How many curves there are: the number of values of every row.
        int curves = 0;
        LasCurve depthCurve;
    };
    /// Columns of a trajectory file, counted from 1; 0 means absent.
    struct TrajectoryColumns {
        int md = 0;
        int x = 0;
        int y = 0;
        int z = 0;
        int verticalDepth = 0;
    };

    static bool readLas(InDataFile& file, LasHeader& header, std::string& message);
    /// The depth and attribute columns from the curve lines, up to the next section line; false when
    /// there is no depth curve.
    static bool readLasColumns(InDataFile& file, LasColumns& columns, std::string& message);
    /// The rows of the data section, as the header's entries in metres; the last row stands at STOP.
    static bool readRows(InDataFile& file, const LasColumns& columns, LasHeader& header,
                         std::string& message);
    /// The first row of the data section, which stands at STRT.
    static bool readFirstRow(InDataFile& file, const LasColumns& columns, const LasHeader& header,
                             LasRow& row, std::string& message);
    /// Appends `row`, standing from `top` to `bottom` [m], to the header's entries; `kept` becomes their
    /// count when the row is defined.
    static void record(LasHeader& header, const LasRow& row, double top, double bottom, size_t& kept);
    /// The measured depth of the current row, which holds one value per curve.
    static bool readDepth(InDataFile& file, const LasColumns& columns, const LasHeader& header, LasRow& row,
                          std::string& message);
    static bool readTrajectory(Core& core, InDataFile& file, const LasHeader& las, std::string& message);
    /// The curve lines, up to the next section line.
    static std::vector<LasCurve> readCurves(InDataFile& file);
    /// Texts of the current row's attribute field.
    static bool readAttribute(InDataFile& file, const LasColumns& columns, const LasHeader& header,
                              LasRow& row, std::string& message);
    static bool readTrajectoryColumns(InDataFile& file, const std::string& path, const LasHeader& las,
                                      LasHeader& own, TrajectoryColumns& columns, std::string& message);
    static bool readTrajectoryPoint(InDataFile& file, const TrajectoryColumns& columns, const LasHeader& own,
                                    Point3D& point, std::string& message);
};

}  // namespace ravol
