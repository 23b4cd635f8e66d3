#include "kernel/engine/BlockComposition.h"

#include <algorithm>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

// The columns of one i lie a grid row apart, and the sums must take them in that order: their records
// are fetched this many columns ahead, their units half as far, once the record is in.
constexpr int32_t COLUMN_PREFETCH_AHEAD = 8;

void prefetchAhead(const Domain& domain, int32_t i, int32_t j, int32_t ny) {
    if (j + COLUMN_PREFETCH_AHEAD < ny) domain.at(i, j + COLUMN_PREFETCH_AHEAD)->prefetch();
    if (j + COLUMN_PREFETCH_AHEAD / 2 < ny)
        __builtin_prefetch(domain.at(i, j + COLUMN_PREFETCH_AHEAD / 2)->units().data());
}

}  // namespace

BlockComposition::BlockComposition(const Domain& domain) {
    const int32_t nx = domain.get_nx();
    const int32_t ny = domain.get_ny();
    double minBottom = UNDEFINED_REAL;
    double maxTop = -UNDEFINED_REAL;
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) {
            prefetchAhead(domain, i, j, ny);
            const DepositionSet& column = *domain.at(i, j);
            const double shift = column._zref + column._zflat;
            minBottom = std::min(minBottom, column.getBottom() + shift);
            maxTop = std::max(maxTop, column.getTop(false) + shift);
            const double top = column.getTop(false);
            double c = column.getBottom();
            _deposit += std::max(0.0, top - c);
            addUnits(column.units(), c, top);
        }
    }
    _minBottomGeo = minBottom;
    const double count = static_cast<double>(nx) * static_cast<double>(ny);
    // A block thinner than the tolerance holds no deposit.
    if (count <= 0.0 || maxTop - minBottom < MP_EPSILON) {
        _deposit = 0.0;
        _thickness.fill(0.0);
        return;
    }
    _deposit /= count;
    for (double& t : _thickness) t /= count;
}

void BlockComposition::addUnits(const std::vector<DepositionUnit>& units, double bottom, double top) {
    // Units stack from the bottom; the top cuts the last one. Over a run of units of one code the
    // code's sum stays in a register: the same additions in the same order, without a trip through
    // memory between two of them.
    double c = bottom;
    size_t code = CODE_COUNT;
    double sum = 0.0;
    for (const DepositionUnit& unit : units) {
        const double upper = std::min(c + unit.thickness(), top);
        const size_t unitCode = unit._facies.code();
        if (unitCode != code) {
            if (code < CODE_COUNT) _thickness[code] = sum;
            code = unitCode;
            sum = _thickness[code];
        }
        sum += std::max(0.0, upper - c);
        if (upper >= top) break;
        c = upper;
    }
    if (code < CODE_COUNT) _thickness[code] = sum;
}

double BlockComposition::faciesThickness(int32_t code) const {
    return code >= 0 && code < CODE_COUNT ? _thickness[static_cast<size_t>(code)] : 0.0;
}

double BlockComposition::proportion(int32_t code) const {
    return _deposit > 0.0 ? faciesThickness(code) / _deposit : 0.0;
}

}  // namespace ravol
