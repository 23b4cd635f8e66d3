#include "kernel/deposition/BlockComposition.h"

#include "kernel/foundation/facies/DepositionUnit.h"

namespace ravol {

BlockComposition::BlockComposition(const std::array<int64_t, CODE_COUNT>& steps, double depositUnits,
                                   double minBottomGeo, double maxTopGeo, size_t columns)
    : _minBottomGeo(minBottomGeo) {
    // A block thinner than the tolerance holds no deposit.
    if (columns == 0 || maxTopGeo - minBottomGeo < MP_EPSILON) return;
    const double count = static_cast<double>(columns);
    _deposit = depositUnits / UNITS_PER_METRE / count;
    for (size_t code = 0; code < _thickness.size(); ++code) {
        const auto codeSteps = static_cast<double>(steps[code]);
        _thickness[code] = codeSteps * DU_STEP / count;
        // A ratio of whole numbers: the code that makes up every deposit has a share of exactly 1.
        if (depositUnits > 0.0) _share[code] = codeSteps * UNITS_PER_STEP / depositUnits;
    }
}

double BlockComposition::faciesThickness(int32_t code) const {
    return code >= 0 && code < CODE_COUNT ? _thickness[static_cast<size_t>(code)] : 0.0;
}

double BlockComposition::proportion(int32_t code) const {
    return code >= 0 && code < CODE_COUNT ? _share[static_cast<size_t>(code)] : 0.0;
}

}  // namespace ravol
