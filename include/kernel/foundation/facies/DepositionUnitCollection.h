#pragma once

#include <string>
#include <vector>

#include "kernel/foundation/facies/DepositionUnit.h"
#include "kernel/foundation/geometry/VCollection.h"

namespace ravol {

/// The units of one column of the simulated block, three bytes each, bottom first, in one
/// contiguous buffer. Its binary record is the base record with 3-byte units.
class DepositionUnitCollection : public VCollection {
public:
    explicit DepositionUnitCollection(double z) : VCollection(z) {}

    /// False when the record is short or its unit count cannot be right; see VCollection.
    bool read(BinaryReader& in) { return readRecord(in, _units); }
    BinaryWriter& write(BinaryWriter& out) const { return writeRecord(out, _units); }

    /// One line per unit from the bottom: "<z0>m - <z1>m [<age from the bottom unit> it]: <unit>".
    std::string toString() const;

    std::vector<DepositionUnit> _units;
};

}  // namespace ravol
