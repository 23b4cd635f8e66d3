#include "gui/scene/ShownDeposit.h"

#include <algorithm>

#include "gui/scene/ViewState.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

double ShownDeposit::zcut_level(int i, int j) const {
    double z = UNDEFINED_REAL;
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
    age = static_cast<uint32_t>(std::max(unit_age, 0));
}

}  // namespace ravol
