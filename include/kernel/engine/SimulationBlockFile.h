#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace ravol {

class Domain;

/// The simulation block file: the binary record of every column of the domain in grid order, x index
/// fastest, with no header; the grid itself comes from the parameters. Written through a temporary
/// file renamed into place, so that a failed or stopped save keeps the previous block. Read only when
/// the whole block fits the domain (the domain checks every record before changing a column).
class SimulationBlockFile {
public:
    /// False when the file cannot be written or the progress report asked to stop.
    static bool write(Domain& domain, const std::string& path);
    /// False when the file cannot be opened or does not hold exactly the domain's columns.
    static bool read(Domain& domain, const std::string& path);
    /// The same from a stream at the block's start.
    static bool read(Domain& domain, std::istream& in);
    /// Empty when the file at `path` may hold the records of a grid of `nx` by `ny` columns, or cannot
    /// be measured (its read then fails); otherwise why not, with its size and the least it needs.
    /// Asked before the domain is built, so that a grid the block cannot match costs nothing.
    static std::string sizeRefusal(const std::string& path, int32_t nx, int32_t ny);
    /// The same for a block of `bytes` bytes, named `path`.
    static std::string sizeRefusal(const std::string& path, uint64_t bytes, int32_t nx, int32_t ny);
};

}  // namespace ravol
