#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

/// The domain group: the system type (`SIM_TYPE`) and the geometry of the simulation grid (the
/// `DOMAIN_` keywords), which the grid importers also take as their preset. It never stores node
/// counts: NX = R(length / lag X) + 1 and NY = R(width / lag Y) + 1, R rounding halves away from zero.
/// Its journal sections "Simulation" (system type) and "Domain" belong to the journal's static part
/// only: with `initial` false the group writes, reads and applies nothing.
/// The operations that answer a bool answer true on failure.
struct DomainParams {
    /// The kernel's defaults, the size given as length and width.
    DomainParams();

    /// "Fluvial" or "Turbidite"
    std::string systemType;
    /// True: the size is given as length and width; false: as node counts.
    bool sizeMode = true;
    /// Grid location [m]
    double originX = 0.0;
    double originY = 0.0;
    /// Distance from the first to the last node along X and along Y [m]
    double length = 0.0;
    double width = 0.0;
    /// Cell sizes [m]
    double lagX = 0.0;
    double lagY = 0.0;
    /// Rotation of the grid, counter-clockwise, 0 from west to east [degrees]
    double gridDirection = 0.0;
    /// Grid elevation [m]
    double zReference = 0.0;
    /// Name of the flattening surface file in the project's flattening folder; empty, or "None" as
    /// the page hands it over, when there is none.
    std::string flatteningFile;

    /// NX and NY. A lag that is zero, negative, unset or not finite, or a count beyond 32 bits,
    /// gives 2147483647, which the kernel's range check refuses.
    void nodeCounts(int32_t& nx, int32_t& ny) const;
    void lengthFromNodes(int32_t n) { length = (n - 1.0) * lagX; }
    void widthFromNodes(int32_t n) { width = (n - 1.0) * lagY; }
    /// The 2-D geometry of NX by NY nodes with the origin of its own frame at (0, 0), located at
    /// (origin X, origin Y, Z reference) and rotated by the grid direction.
    GridParams toGridParams() const;

    /// The kernel's current values; the size mode and the flattening file stay as they are.
    void fromKernel();
    /// Sets the system type and the grid keywords without any range check (the kernel checks them
    /// when a sequence starts); true only when no kernel is installed.
    bool applyToKernel(bool initial) const;
    /// Reads the sections, the flattening file missing from older journals, and resets the kernel
    /// to the defaults of the system type read ("Fluvial" or "Turbidite"; any other is refused),
    /// also after a failed value. A "*" keeps a value.
    bool readJournal(JournalReader& reader, bool initial);
    void writeJournal(JournalWriter& writer, bool initial) const;

private:
    bool readGrid(JournalReader& reader);
    bool readFlatteningAndReference(JournalReader& reader, bool failed);
    bool selectSystemType() const;
};

}  // namespace ravol
