/*
 * Finds the facies and age visible at a column: its top deposit, or the unit met by a Z slice or
 * Z-cut surface when the view has one on.
 */
#include "gui/scene/ShownDeposit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "gui/scene/ViewState.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

/// Bytes of a cache line, and lines of units prefetched from a column's top.
constexpr size_t CACHE_LINE = 64;
constexpr size_t PREFETCH_LINES = 4;

}  // namespace

double ShownDeposit::zcut_level(int i, int j) const {
    double z = UNDEFINED_REAL;
    // Indices beyond the cut grid take its nearest border node, and an empty grid gives
    // UNDEFINED_REAL.
    if (_zcut.get_nx() > 0 && _zcut.get_ny() > 0)
        _zcut.get_value_2d(std::clamp(i, 0, _zcut.get_nx() - 1), std::clamp(j, 0, _zcut.get_ny() - 1), z);
    return z;
}

void ShownDeposit::at(const DepositionSet& column, int i, int j, Facies& facies, uint32_t& age) const {
    facies = column.getTopFacies();
    age = column.age();
    if (!_view._zslice_view && !_view._zcut_view) return;
    // The slice is a geographic elevation; the cut is relative to the column's reference.
    const double z = _view._zslice_view ? _view._zslice : zcut_level(i, j) + column._zref + column._zflat;
    int32_t unit_age = 0;
    facies = column.faciesAt(z, unit_age);
    // A negative age becomes zero before the cast, which would otherwise wrap to a huge number.
    age = static_cast<uint32_t>(std::max(unit_age, 0));
}

void ShownDeposit::prefetch(const DepositionSet& column) const {
    if (!_view._zslice_view && !_view._zcut_view) return;
    const std::vector<DepositionUnit>& units = column.units();
    const auto* first = reinterpret_cast<const char*>(units.data());
    const size_t bytes = units.size() * sizeof(DepositionUnit);
    // Counting back from the last byte, a column of 100 bytes is touched at 99 and 35; an empty
    // one prefetches nothing.
    for (size_t back = 0; back < PREFETCH_LINES * CACHE_LINE && back < bytes; back += CACHE_LINE)
        __builtin_prefetch(first + (bytes - 1 - back));
}

}  // namespace ravol
