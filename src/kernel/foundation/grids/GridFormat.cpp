#include "kernel/foundation/grids/GridFormat.h"

#include "kernel/foundation/base/InDataFile.h"

namespace ravol {

std::string grid_format_name(GridFormat format) {
    switch (format) {
        case GRID_FORMAT_KVX:
            return "KVX";
        case GRID_FORMAT_GSLIB:
            return "GSLIB";
        case GRID_FORMAT_CPS3:
            return "CPS-3";
        case GRID_FORMAT_GRDECL:
            return "GRDECL";
        default:
            return "UNDEFINED";
    }
}

GridFormat detect_grid_format(const std::string& path) {
    InDataFile file(path);
    if (!file.good()) return GRID_FORMAT_UNDEFINED;
    // Without a separator a key matches the first characters of a line.
    file.setSeparator('\0');
    if (file.hasKey("FSASCI")) return GRID_FORMAT_CPS3;
    if (file.hasKey("KVX_DIM")) return GRID_FORMAT_KVX;
    if (file.hasKey("SPECGRID")) return GRID_FORMAT_GRDECL;
    // ASCII: the values from the first line on, so a first field that is a number, whole or real.
    double value = 0.0;
    if (!file.skipLine()) return GRID_FORMAT_UNDEFINED;
    if (file.getColumnDouble(1, value)) return GRID_FORMAT_ASCII;
    // GSLIB: a title line, then the number of variables, a whole number alone on its line.
    int32_t variables = 0;
    std::string word;
    if (file.skipLine() && file.getColumnInt(1, variables) && !file.getColumnString(2, word))
        return GRID_FORMAT_GSLIB;
    return GRID_FORMAT_UNDEFINED;
}

std::string unknown_grid_format_reason(const std::string& path) {
    const std::string problem = textFileProblem(path);
    if (!problem.empty()) return problem;
    InDataFile file(path);
    if (!file.skipLine()) return "no line besides blanks and comments";
    return "no FSASCI, KVX_DIM or SPECGRID keyword, no number opening the first line (ASCII grid) and no "
           "variable count (a whole number) alone on the second (GSLIB)";
}

}  // namespace ravol
