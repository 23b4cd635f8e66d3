#pragma once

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
};

}  // namespace ravol
