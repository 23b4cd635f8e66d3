// The pointer of a view canvas: the 3-D camera's turn, distance and shift, and in the 2-D views the
// zoom box, the ruler and the section stepped by a right drag.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// Larger pointer moves than this, in pixels, are taken as this: a screen is far smaller, and an
/// anchor far away must not make the steps loop for long.
constexpr int64_t MAX_MOVE = 100000;

/// b - a in pixels, held within a bounded move.
int pixel_move(int a, int b) {
    return static_cast<int>(std::clamp(static_cast<int64_t>(b) - a, -MAX_MOVE, MAX_MOVE));
}

int clamp_into(int64_t value, int size) {
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(value, size - 1)));
}

/// The button an event presses or releases (0 left, 1 middle, 2 right, -1 a motion). A release is
/// also seen when its up event was lost: the first event with a drag flag set and its button up.
int classify(const wxMouseEvent& event, bool left_drag, bool middle_drag, bool right_drag, bool& release) {
    release = false;
    if (event.LeftDown()) return 0;
    if (event.RightDown()) return 2;
    if (event.MiddleDown()) return 1;
    release = true;
    if (event.LeftUp()) return 0;
    if (left_drag && !event.LeftIsDown()) return 0;
    if (right_drag && (!event.RightIsDown() || event.RightUp())) return 2;
    if (middle_drag && (!event.MiddleIsDown() || event.MiddleUp())) return 1;
    release = false;
    return -1;
}

}  // namespace

void InterfaceCanvas::on_mouse(wxMouseEvent& event) {
    try {
        // A click in the view sends the keys to it.
        if (event.ButtonDown()) SetFocus();
        bool release = false;
        const int button =
            classify(event, _state._left_down, _state._middle_down, _state._right_down, release);
        _state._control_down = event.ControlDown();
        _state._shift_down = event.ShiftDown();
        const int x = event.GetX();
        const int y = event.GetY();
        _state._mouse_x = _state._cursor_x = x;
        _state._mouse_y = _state._cursor_y = y;
        to_drawing_area(_state._cursor_x, _state._cursor_y);
        // Lists are compiled into this canvas's context.
        make_current();
        if (_state._view_3d) {
            on_mouse_3d(button, release, x, y);
        } else if (button >= 0) {
            on_mouse_button_2d(button, release, x, y);
        } else {
            on_motion_2d(x, y);
        }
        if (button >= 0) {
            render();
        } else {
            request_render();
        }
    } catch (const std::exception& e) {
        if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(e.what());
    }
}

void InterfaceCanvas::to_drawing_area(int& x, int& y) const {
    const int64_t up = static_cast<int64_t>(_state._height) - y - _state._vp_y;
    x = clamp_into(static_cast<int64_t>(x) - _state._vp_x, _state._vp_width);
    if (_state._view_type == 1 || _state._view_type == 2) {
        y = static_cast<int>(std::clamp<int64_t>(up, INT_MIN + 1, INT_MAX - 1));
    } else {
        y = clamp_into(up, _state._vp_height);
    }
}

void InterfaceCanvas::on_mouse_3d(int button, bool release, int x, int y) {
    bool* const flags[] = {&_state._left_down, &_state._middle_down, &_state._right_down};
    if (button >= 0) {
        *flags[button] = !release;
        if (release) return;
        if (button != 2) _state._drag_x = x;
        _state._drag_y = y;
        return;
    }
    if (!_state._left_down && !_state._right_down && !_state._middle_down) return;
    // A drag whose anchor was cleared starts from the pointer.
    if (_state._drag_x == INT_MAX) _state._drag_x = x;
    if (_state._drag_y == INT_MAX) _state._drag_y = y;
    if (_state._left_down) {
        _state._azimuth.step(pixel_move(_state._drag_x, x));
        _state._tilt.step(pixel_move(_state._drag_y, y));
        _state._drag_x = x;
        _state._drag_y = y;
    }
    if (_state._right_down) {
        // Moving the pointer down moves the camera away.
        _state._distance.step(pixel_move(_state._drag_y, y));
        _state._drag_y = y;
    }
    if (_state._middle_down) {
        walk(_state._azimuth._value + (x < _state._drag_x ? 90 : -90), 0.05);
        _state._z_offset += pixel_move(_state._drag_y, y) * 0.02;
        _state._drag_x = x;
        _state._drag_y = y;
    }
}

void InterfaceCanvas::on_motion_2d(int x, int y) {
    if (_state._ruler_mode) {
        if (is_current()) build_ruler();
        return;
    }
    if (_state._left_down && is_current()) {
        int cx = x;
        int cy = y;
        to_drawing_area(cx, cy);
        build_zoom_box(cx, cy);
    }
    if (_state._right_down) {
        const int dy = pixel_move(_state._drag_y == INT_MAX ? y : _state._drag_y, y);
        _state._drag_y = y;
        drag_section(dy);
    }
}

void InterfaceCanvas::on_mouse_button_2d(int button, bool release, int x, int y) {
    if (button == 2) {
        _state._right_down = !release;
        if (!release) _state._drag_y = y;
        return;
    }
    if (button != 0) return;
    if (!release) {
        _state._left_down = true;
        int cx = x;
        int cy = y;
        to_drawing_area(cx, cy);
        if (_state._ruler_mode) {
            _state._ruler_x = cx;
            _state._ruler_y = cy;
            _state._drag_x = _state._drag_y = INT_MAX;
            if (is_current()) build_ruler();
        } else {
            _state._drag_x = cx;
            _state._drag_y = cy;
            _state._ruler_x = _state._ruler_y = INT_MAX;
        }
        return;
    }
    // A released ruler stays as drawn: the flag stays set until the next press.
    if (_state._ruler_mode) return;
    _state._left_down = false;
    if (_state._drag_x != INT_MAX && _state._drag_y != INT_MAX) zoom_to_box(x, y);
}

void InterfaceCanvas::zoom_to_box(int x, int y) {
    to_drawing_area(x, y);
    const int x0 = std::min(_state._drag_x, x);
    const int x1 = std::max(_state._drag_x, x);
    const int y0 = std::min(_state._drag_y, y);
    const int y1 = std::max(_state._drag_y, y);
    if (is_current()) _lists[ZOOM_BOX].remove();
    if (x0 == x1 || y0 == y1 || _state._vp_width <= 0 || _state._vp_height <= 0) return;
    // The view coordinate at pixel a of a drawing area `size` pixels long.
    const auto at = [](const Attribute<double>& lo, const Attribute<double>& hi, int a, int size) {
        return lo._value + (hi._value - lo._value) * a / size;
    };
    const bool x_section = _state._view_type == 1;
    const Attribute<double>& across0 = x_section ? _state._ymin : _state._xmin;
    const Attribute<double>& across1 = x_section ? _state._ymax : _state._xmax;
    const Attribute<double>& up0 = _state._view_type == 0 ? _state._ymin : _state._zmin;
    const Attribute<double>& up1 = _state._view_type == 0 ? _state._ymax : _state._zmax;
    zoom(at(across0, across1, x0, _state._vp_width), at(across0, across1, x1, _state._vp_width),
         at(up0, up1, y0, _state._vp_height), at(up0, up1, y1, _state._vp_height));
}

void InterfaceCanvas::zoom(double across0, double across1, double up0, double up1) {
    const auto place = [](Attribute<double>& lo, Attribute<double>& hi, double low, double high) {
        lo._value = low;
        hi._value = high;
        lo.normalize();
        hi.normalize();
    };
    const bool x_section = _state._view_type == 1;
    place(x_section ? _state._ymin : _state._xmin, x_section ? _state._ymax : _state._xmax, across0, across1);
    place(_state._view_type == 0 ? _state._ymin : _state._zmin,
          _state._view_type == 0 ? _state._ymax : _state._zmax, up0, up1);
    refresh_overlay();
}

void InterfaceCanvas::drag_section(int dy) {
    if (_state._view_type != 1 && _state._view_type != 2) return;
    Attribute<int>& section = _state._view_type == 1 ? _state._xsect : _state._ysect;
    int& number = _state._view_type == 1 ? _state._xsect_num : _state._ysect_num;
    // Up the screen is up the grid.
    const int step = dy < 0 ? 1 : -1;
    bool moved = false;
    for (int k = std::min(std::abs(dy), section._upper - section._lower); k > 0; --k) {
        if ((step > 0 && section._value >= section._upper) || (step < 0 && section._value <= section._lower))
            break;
        section.step(step);
        number += step;
        moved = true;
    }
    if (moved) rebuild_lists();
}

void InterfaceCanvas::request_render() {
    if (_render_pending) return;
    _render_pending = true;
    // Motion events waiting behind this one update the state first; the frame then shows them all.
    CallAfter([this] {
        _render_pending = false;
        ++_motion_frames;
        render();
    });
}

}  // namespace ravol
