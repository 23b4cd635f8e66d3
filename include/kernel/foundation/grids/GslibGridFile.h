#pragma once

#include <string>

namespace ravol {

class GridReal;
class Tracer;

/// The GSLIB grid file: a title, the number of variables, one name per line, then one line per node
/// (i fastest, then j, then k) with the value of each variable. The file carries no geometry: the reader
/// fills the geometry the grid already has, from the numbers after the names, in sequence.
class GslibGridFile {
public:
    static bool read(GridReal& grid, const std::string& path);
    static bool write(GridReal& grid, const std::string& path, Tracer* log);
};

}  // namespace ravol
