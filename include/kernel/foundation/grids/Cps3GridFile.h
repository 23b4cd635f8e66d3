#pragma once

#include <string>

namespace ravol {

class GridReal;

/// The CPS-3 grid file (read only): header lines FSASCI (order variant and null value), FSATTR,
/// FSLIMI (x, y, z and value limits), FSNROW (node counts), FSXINC (lags), then "->MSMODL" and the
/// values, from the top row down. The grid's location is (xmin, ymin, zmin) and its origin zero.
class Cps3GridFile {
public:
    /// Reads the geometry and the values; false with the reason as the grid's last error.
    static bool read(GridReal& grid, const std::string& path);
};

}  // namespace ravol
