#pragma once

#include <string>

namespace ravol {

class GridReal;
class InDataFile;
class Tracer;

/// The KVX grid file: a header of keyword lines ("KVX_DIM 2", "KVX_NB_NODES 120 80", ...), then
/// "KVX_VALUES " and one line per node in the file's cell order, holding the value of the grid (or
/// its undefined text) and of each extra variable. Only the first variable is read back.
class KvxGridFile {
public:
    /// Reads the geometry and the values; false with the reason as the grid's last error.
    static bool read(GridReal& grid, const std::string& path);
    /// The same from a file already opened, read from its start.
    static bool read(GridReal& grid, InDataFile& file);
    /// Writes the grid and its extra variables in `order`; false with the reason as the grid's last error.
    static bool write(GridReal& grid, const std::string& path, Tracer* log, const std::string& order);
};

}  // namespace ravol
