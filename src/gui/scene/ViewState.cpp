/*
 * Converts viewport pixels to model coordinates for three axis-aligned views: x-y for type 0, y-z
 * for type 1 and x-z for type 2.
 */
#include "gui/scene/ViewState.h"

namespace ravol {

bool ViewState::pixel_scale(double& sx, double& sy) const {
    const double xrange = _xmax._value - _xmin._value;
    const double yrange = _ymax._value - _ymin._value;
    const double zrange = _zmax._value - _zmin._value;
    switch (_view_type) {
        case 0:
            sx = xrange / _vp_width;
            sy = yrange / _vp_height;
            return true;
        case 1:
            sx = yrange / _vp_width;
            sy = zrange / _vp_height;
            return true;
        case 2:
            sx = xrange / _vp_width;
            sy = zrange / _vp_height;
            return true;
        default:
            // For another view type sx and sy stay untouched, so callers must test the result.
            return false;
    }
}

bool ViewState::pixel_to_view(double& x, double& y) const {
    double sx = 0;
    double sy = 0;
    if (!pixel_scale(sx, sy)) return false;
    // With x from 100 to 300 over 400 pixels, pixel 100 becomes 100 * 0.5 + 100 = 150.
    x = x * sx + (_view_type == 1 ? _ymin._value : _xmin._value);
    y = y * sy + (_view_type == 0 ? _ymin._value : _zmin._value);
    return true;
}

}  // namespace ravol
