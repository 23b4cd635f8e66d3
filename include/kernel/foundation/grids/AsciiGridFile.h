#pragma once

#include <string>

namespace ravol {

class GridReal;
class Tracer;

/// The plain ASCII grid file: white-space separated values and nothing else, j fastest, then i, then k.
/// It carries no geometry: the reader fills the geometry the grid already has.
class AsciiGridFile {
public:
    static bool read(GridReal& grid, const std::string& path);
    static bool write(GridReal& grid, const std::string& path, Tracer* log);
};

}  // namespace ravol
