#pragma once

#include <vector>

#include "kernel/foundation/facies/WellUnit.h"
#include "kernel/foundation/geometry/VCollection.h"

namespace ravol {

/// The units of a conditioning well, in the order the well keeps them.
/// Its binary record is the base record with 13-byte units.
class WellUnitCollection : public VCollection {
public:
    explicit WellUnitCollection(double z) : VCollection(z) {}

    /// False when the record is short or its unit count cannot be right; see VCollection.
    bool read(BinaryReader& in) { return readRecord(in, _units); }
    BinaryWriter& write(BinaryWriter& out) const { return writeRecord(out, _units); }

    std::vector<WellUnit> _units;
};

}  // namespace ravol
