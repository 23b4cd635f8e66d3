/*
 * Stores a well unit as facies, thickness and age, in an order that read and write must share, and
 * formats it as text.
 */
#include "kernel/foundation/facies/WellUnit.h"

#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

bool WellUnit::read(BinaryReader& in) {
    uint8_t facies = 0;
    // Reading stops at the first failure, so the fields after it keep their old values.
    const bool ok = in.readU8(facies) && in.readF64(_thickness) && in.readI32(_age);
    _facies.set_raw(facies);
    return ok;
}

void WellUnit::write(BinaryWriter& out) const {
    out.writeU8(static_cast<uint8_t>(_facies.raw()));
    out.writeF64(_thickness);
    out.writeI32(_age);
}

std::string WellUnit::toString() const {
    return _facies.info()._abbrev + " / " + NumberText::general(_thickness) + "m / " +
           NumberText::integer(_age) + " it";
}

}  // namespace ravol
