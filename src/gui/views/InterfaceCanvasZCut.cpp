// The Z cut of a canvas: the deposits shown eroded down to an imported surface, moved up by the
// Z-cut page's offset; and the unit shown on top of a column by the Z slice or the Z cut.
#include <wx/filename.h>

#include <algorithm>
#include <string>

#include "gui/panels/ZCutParams.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

void InterfaceCanvas::toggle_z_cut() {
    if (_zcut_view) {
        _zcut_view = false;
        rebuild_lists();
        return;
    }
    if (domain() == nullptr) return;
    RAVOL_CHECK(GetParent() != NULL);
    ZCutParams params;
    if (auto* window = dynamic_cast<GraphicWindow*>(GetParent()); window != nullptr)
        window->get_zcut_params(params);
    const std::string name = wxFileName(wxString::FromUTF8(params.file)).GetFullName().utf8_string();
    if (params.file.empty()) {
        MessageBoxes::show(name + "No imported surface file defined for zCut option.", "Warning!");
        return;
    }
    if (!load_zcut_surface(params)) {
        MessageBoxes::show(name + " is not compatible with current domain.\n"
                                  "(Zcut option doesn't support grid rotation and translation",
                           "Warning!");
        return;
    }
    _zcut_view = true;
    rebuild_lists();
}

bool InterfaceCanvas::load_zcut_surface(const ZCutParams& params) {
    Topo surface;
    if (!surface.read_file(params.file) || !domain()->migrateTopography(surface, _zcut_topo)) return false;
    for (int j = 0; j < domain()->getNy(); ++j) {
        for (int i = 0; i < domain()->getNx(); ++i) {
            double z = 0;
            if (!_zcut_topo.get_value_2d(i, j, z) || !_zcut_topo.set_value_2d(i, j, z + params.offset)) return false;
        }
    }
    return true;
}

double InterfaceCanvas::zcut_level(int i, int j) const {
    double z = UNDEFINED_REAL;
    if (_zcut_topo.get_nx() > 0 && _zcut_topo.get_ny() > 0)
        _zcut_topo.get_value_2d(std::clamp(i, 0, _zcut_topo.get_nx() - 1),
                                std::clamp(j, 0, _zcut_topo.get_ny() - 1), z);
    return z;
}

void InterfaceCanvas::shown_deposit(const DepositionSet& column, int i, int j, Facies& facies,
                                    uint32_t& age) const {
    facies = column.getTopFacies();
    age = column.age();
    if (!_zslice_view && !_zcut_view) return;
    // The slice is a geographic elevation; the cut is relative to the column's reference.
    const double z = _zslice_view ? _zslice : zcut_level(i, j) + column._zref + column._zflat;
    int32_t unit_age = 0;
    facies = column.faciesAt(z, unit_age);
    age = static_cast<uint32_t>(std::max(unit_age, 0));
}

}  // namespace ravol
