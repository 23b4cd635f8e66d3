#pragma once

#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/gui/DialogTurns.h"

namespace ravol::test {

inline const RGBColor RED{1, 0, 0};
inline const RGBColor YELLOW{1, 1, 0};
inline const RGBColor BLUE{0, 0, 1};
inline const RGBColor GREEN{0, 1, 0};

/// The four sand facies CL, PB, SP and CSI in red, yellow, blue and green.
inline FaciesColorMap fourFacies() {
    FaciesColorMap map(true);
    map.addFacies("CL", "Channel Lag", RED);
    map.addFacies("PB", "Point Bar / LAPs", YELLOW);
    map.addFacies("SP", "Sand Plug", BLUE);
    map.addFacies("CSI", "Crevasse Splay I", GREEN);
    return map;
}

}  // namespace ravol::test
