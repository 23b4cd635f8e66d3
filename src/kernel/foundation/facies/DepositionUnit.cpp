/*
 * Stores a deposition unit as three bytes, facies, steps and age delta, in one order shared by
 * read and write, and formats it as text.
 */
#include "kernel/foundation/facies/DepositionUnit.h"

#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

bool DepositionUnit::read(BinaryReader& in) {
    uint8_t facies = 0;
    const bool ok = in.readU8(facies) && in.readU8(_steps) && in.readU8(_age_delta);
    // Runs even after a failed read, so false does not mean the unit is unchanged.
    _facies.set_raw(facies);
    return ok;
}

void DepositionUnit::write(BinaryWriter& out) const {
    out.writeU8(static_cast<uint8_t>(_facies.raw()));
    out.writeU8(_steps);
    out.writeU8(_age_delta);
}

std::string DepositionUnit::to_string() const {
    return _facies.info()._abbrev + " / " + NumberText::general(thickness()) + "m / " +
           NumberText::integer(_age_delta) + " it";
}

}  // namespace ravol
