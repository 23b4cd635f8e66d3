/*
 * Lists the units in storage order, one line each, accumulating heights from _zb and ages from
 * zero.
 */
#include "kernel/foundation/facies/DepositionUnitCollection.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

std::string DepositionUnitCollection::toString() const {
    std::string text;
    double z0 = _zb;
    int64_t age = 0;
    for (size_t i = 0; i < _units.size(); ++i) {
        const DepositionUnit& unit = _units[i];
        // The first unit's delta is skipped: deltas 5, 3, 2 print ages 0, 3, 5.
        if (i > 0) age += unit.age_delta();
        const double z1 = z0 + unit.thickness();
        text += NumberText::general(z0) + "m - " + NumberText::general(z1) + "m [" +
                NumberText::integer(age) + " it]: " + unit.to_string() + "\n";
        z0 = z1;
    }
    return text;
}

}  // namespace ravol
