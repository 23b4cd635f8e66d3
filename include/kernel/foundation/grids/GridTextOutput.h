#pragma once

#include <ostream>
#include <string>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/OutDataFile.h"

namespace ravol {

class GridReal;
class Tracer;

/// The output of a grid text file (KVX, GSLIB, plain ASCII): the header lines, then the value lines.
/// The file is written under a temporary name and takes its place only when complete, so a failed
/// or cancelled export never leaves a partial file where a good one stood.
class GridTextOutput {
public:
    GridTextOutput(GridReal& grid, const std::string& path);

    /// False, with "Cannot write grid file <path>" as the grid's last error, when the file cannot be created.
    bool open();
    OutDataFile& file() { return _file; }
    /// The value lines in `order`, then the file moved into place.
    bool finish(Tracer* log, const std::string& order);

    /// Writes one line per node in `order`: the grid's value (or its undefined text) and the value of each
    /// extra variable. The steps of the slowest axis are formatted on the thread pool a batch at a time
    /// and written here in order. Reports the number of steps (negated), then one step after each is
    /// written; a false answer cancels. False on an invalid order, a cancel, or a grid that lacks a node
    /// (found before any line, and named in that grid's last error).
    static bool writeValues(GridReal& grid, std::ostream& out, Tracer* log, const std::string& order);

private:
    GridReal& _grid;
    std::string _path;
    FileReplacement _replacement;
    OutDataFile _file;
};

}  // namespace ravol
