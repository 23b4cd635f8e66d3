/*
 * Keeps the vertical frame of a collection of units: a reference elevation, a bottom and a top. It
 * checks them against the input limits, moves them with the flattening shift, and stores them with
 * the unit count as a binary head that readHead takes back in the order writeHead put it.
 */
#include "kernel/foundation/geometry/VCollection.h"

#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

std::string VCollection::checkElevations() const {
    using InputLimits::ELEVATION;
    std::string error = InputLimits::firstRefusal({{"reference elevation", _zref, -ELEVATION, ELEVATION},
                                                   {"bottom", _zb, -ELEVATION, ELEVATION},
                                                   {"top", _zt, -ELEVATION, ELEVATION}});
    if (!error.empty() || _zb <= _zt) return error;
    return "bottom " + NumberText::general(_zb) + " above top " + NumberText::general(_zt);
}

// Bottom plus shift, and top plus shift, stay constant: going from shift 0 to 10 takes a bottom of
// 100 to 90, and going back restores it. The reference elevation does not move.
void VCollection::setFlatteningShift(double shift) {
    const double change = _zflat - shift;
    _zb += change;
    _zt += change;
    _zflat = shift;
}

void VCollection::writeHead(BinaryWriter& out, size_t count) const {
    RAVOL_CHECK(count <= (size_t)MAX_UNITS);
    out.writeF64(_zref);
    out.writeF64(_zb);
    out.writeF64(_zt);
    out.writeI32(static_cast<int32_t>(count));
}

// The elevations are overwritten even when the head is then refused. The count is tested for a
// negative value before the cast to unsigned, which would turn it into a huge one.
bool VCollection::readHead(BinaryReader& in, uint64_t unitBytes, int32_t& count) {
    count = 0;
    in.readF64(_zref);
    in.readF64(_zb);
    in.readF64(_zt);
    in.readI32(count);
    if (!in.good() || count < 0) return false;
    return in.fits(static_cast<uint64_t>(count), unitBytes, MAX_UNITS);
}

}  // namespace ravol
