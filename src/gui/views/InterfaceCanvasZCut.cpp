// The Z slice and the Z cut of a canvas: the deposits seen at one elevation chosen with a modeless
// slider, or eroded down to an imported surface moved up by the Z-cut page's offset; and the unit
// shown on top of a column by either.
#include <wx/filename.h>

#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/ZCutParams.h"
#include "gui/scene/ShownDeposit.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/SliderInputDialog.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

void InterfaceCanvas::open_z_slice() {
    const Domain* dom = domain();
    if (_state._view_3d || _state._zcut_view || dom == nullptr || _state._view_type != 0) return;
    const double bottom = dom->getBottomMinGeo();
    const double top = dom->getTopMaxGeo();
    double min = 0;
    double max = 0;
    int positions = 0;
    if (!zslice_range(bottom, top, min, max, positions)) {
        if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) {
            tracer->warning("No Z slice: the deposits from " + NumberText::general(bottom) + " m to " +
                            NumberText::general(top) + " m give no elevation range to slide over.");
        }
        return;
    }
    if (_zslice_dialog == nullptr) {
        _zslice_dialog =
            new SliderInputDialog<double, InterfaceCanvas>(&_state._zslice, "Z Slice Position (m)", this);
        _zslice_dialog->set_apply_callback(&InterfaceCanvas::on_zslice_apply);
        _zslice_dialog->_close_callback = &InterfaceCanvas::on_zslice_close;
    }
    _zslice_dialog->set_range(min, max, positions);
    _state._zslice_view = true;
    _zslice_dialog->Show();
    _zslice_dialog->Raise();
}

bool InterfaceCanvas::zslice_range(double bottom, double top, double& min, double& max, int& positions) {
    if (!std::isfinite(bottom) || !std::isfinite(top)) return false;
    // Tenths of a metre, truncated toward zero; the top is lifted by one tenth.
    const double lo = std::trunc(bottom * 10);
    const double hi = std::trunc(top * 10 + 1);
    if (!(lo < hi) || hi - lo >= INT_MAX) return false;
    min = lo * 0.1;
    max = hi * 0.1;
    positions = static_cast<int>(hi - lo) + 1;
    return true;
}

void InterfaceCanvas::on_zslice_apply() {
    // Called from the modeless dialog's own handler: nothing may escape it.
    try {
        // On the map the slice changes the deposits' colours alone; closing it brings back what it hid.
        if (_state._zslice_view && !_state._view_3d && _state._view_type == 0) {
            recolour_map();
        } else {
            rebuild_lists();
        }
    } catch (const std::exception& e) {
        log_error(e.what());
    }
}

void InterfaceCanvas::on_zslice_close() {
    _zslice_dialog->Hide();
    const double typed = _zslice_dialog->_nipt->getDouble();
    set_zslice(false, std::isnan(typed) ? _state._zslice : typed);
}

void InterfaceCanvas::set_zslice(bool on, double elevation) {
    _state._zslice = elevation;
    _state._zslice_view = on;
    on_zslice_apply();
}

void InterfaceCanvas::toggle_z_cut() {
    if (_state._zcut_view) {
        _state._zcut_view = false;
        rebuild_lists();
        return;
    }
    if (domain() == nullptr) return;
    ZCutParams params;
    if (_zcut_source) _zcut_source(params);
    const std::string name = wxFileName(wxString::FromUTF8(params.file)).GetFullName().utf8_string();
    if (params.file.empty()) {
        MessageBoxes::show(name + "No imported surface file defined for zCut option.", "Warning!");
        return;
    }
    if (!load_zcut_surface(params)) {
        MessageBoxes::show(name +
                               " is not compatible with current domain.\n"
                               "(Zcut option doesn't support grid rotation and translation",
                           "Warning!");
        return;
    }
    _state._zcut_view = true;
    rebuild_lists();
}

bool InterfaceCanvas::load_zcut_surface(const ZCutParams& params) {
    Topo surface;
    if (!surface.read_file(params.file) || !domain()->migrateTopography(surface, _zcut_topo)) return false;
    for (int j = 0; j < domain()->getNy(); ++j) {
        for (int i = 0; i < domain()->getNx(); ++i) {
            double z = 0;
            if (!_zcut_topo.get_value_2d(i, j, z) || !_zcut_topo.set_value_2d(i, j, z + params.offset))
                return false;
        }
    }
    return true;
}

double InterfaceCanvas::zcut_level(int i, int j) const {
    return ShownDeposit(_state, _zcut_topo).zcut_level(i, j);
}

void InterfaceCanvas::shown_deposit(const DepositionSet& column, int i, int j, Facies& facies,
                                    uint32_t& age) const {
    ShownDeposit(_state, _zcut_topo).at(column, i, j, facies, age);
}

}  // namespace ravol
