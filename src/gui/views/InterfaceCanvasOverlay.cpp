// What a canvas shows in pixels over its pictures: the line naming the view, the upper-limit state,
// the checkered scale bars, the title, the coordinates and the deposit under the pointer, the ruler
// and the rubber-band rectangle, and the column report of the sections.
#include <GL/gl.h>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "gui/shell/KernelAccess.h"
#include "gui/views/GlText.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// A scale bar shrinks by these factors in turn: 50, 25, 10, 5, 2.5, 1 ... or 2000, 1000, 400 ...
constexpr std::array<double, 3> SHRINK = {0.5, 0.5, 0.4};
/// More shrinking than this only follows a view of no sensible extent.
constexpr int MAX_SHRINKS = 1000;
/// Thickness of a scale bar's stripes [pixels].
constexpr double STRIPE = 5.0;
/// Boxes of a scale bar.
constexpr int BOXES = 5;
/// Half-length of the arms of a ruler's crosses [pixels].
constexpr int CROSS = 5;
/// Elevation of a section cursor off the columns (view_to_world).
constexpr double NO_ELEVATION = 2147483647.0;

/// "%g" in the classic locale.
std::string shortest(double value) {
    std::array<char, 32> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return std::string(text.data(), result.ptr);
}

/// "%.2f" in the classic locale.
std::string twoDecimals(double value) {
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text.data(), result.ptr) : "?";
}

bool turbiditeOrLobe() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbiditeOrLobe();
}

bool upperLimitOn() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->getInt("ZUL_TYPE") != 0;
}

/// "<label>: <value>", or "<label>: ?" for the value that means none.
std::string valueText(const char* label, int value, bool none) {
    return std::string(label) + ": " + (none ? "?" : std::to_string(value));
}

}  // namespace

double InterfaceCanvas::scale_length(double start, int pixels, double range, int limit) {
    double length = start;
    for (int k = 0; k < MAX_SHRINKS; ++k) {
        length *= SHRINK[static_cast<size_t>(k) % SHRINK.size()];
        if (to_int(pixels * length / range) <= limit) break;
    }
    return length;
}

void InterfaceCanvas::build_overlay() {
    _lists[OVERLAY].begin();
    glColor3f(0, 0, 0);
    if (_state._view_3d) {
        drawText(10, 5, false, "Z Scale: " + std::to_string(to_int(_state._exag_3d._value)));
    } else if (_state._view_type == 1 || _state._view_type == 2) {
        const bool x_section = _state._view_type == 1;
        const int shown = (x_section ? _state._xsect._value : _state._ysect._value) + 1;
        const int crossing = (x_section ? _state._ysect._value : _state._xsect._value) + 1;
        drawText(_state._width / 2, 5, true,
                 std::string(x_section ? "X Section #" : "Y Section #") + std::to_string(shown) +
                     (x_section ? " [Y:" : " [X:") + std::to_string(crossing) +
                     "] / Z Scale: " + std::to_string(to_int(_state._exag_2d._value)));
    } else if (_state._view_type == 0) {
        std::string line;
        if (_state._zslice_view) {
            line = "Z Slice: " + shortest(_state._zslice);
        } else if (_state._show_cursors) {
            line = "Sections: " + std::to_string(_state._xsect._value + 1) + "," +
                   std::to_string(_state._ysect._value + 1);
            if (const Domain* dom = domain(); dom != nullptr) {
                const Point2D world = dom->index_to_world(_state._xsect._value, _state._ysect._value);
                line += " {" + std::to_string(to_int(world.get_abscissa())) + "," +
                        std::to_string(to_int(world.get_ordinate())) + "}";
            }
        }
        if (!line.empty()) drawText(10, 5, false, line);
    }
    if (!_state._view_3d && _state._view_type >= 0 && _state._view_type <= 2) {
        draw_vertical_scale();
        draw_horizontal_scale();
    }
    if ((_state._view_3d || _state._view_type == 0) && upperLimitOn()) {
        glColor3f(0, 0, 0);
        drawText(_state._width - 160, 5, false,
                 _state._show_upper_limit ? "Upper Limit: Shown" : "Upper Limit: Hidden");
    }
    DisplayList::end();
}

void InterfaceCanvas::draw_horizontal_scale() {
    draw_scale_bar(false);
}

void InterfaceCanvas::draw_vertical_scale() {
    draw_scale_bar(true);
}

void InterfaceCanvas::draw_scale_bar(bool vertical) {
    // A canvas not yet sized has no pixels to measure with.
    if (_state._view_3d || _state._view_type < 0 || _state._view_type > 2 || _state._vp_width <= 0 ||
        _state._vp_height <= 0)
        return;
    const bool aerial = _state._view_type == 0;
    const int anchor_x = vertical ? _state._vscale_x : _state._hscale_x;
    const int anchor_y = vertical ? _state._vscale_y : _state._hscale_y;
    int px = anchor_x;
    int py = anchor_y;
    if (anchor_x == INT_MAX || anchor_y == INT_MAX) {
        px = aerial ? (vertical ? _state._vp_x + _state._vp_width - 40 : _state._vp_x + 10)
                    : (vertical ? _state._width - 40 : 10);
        py = aerial ? _state._vp_y + 40 : 20;
    }
    const double h0 = _state._view_type == 1 ? _state._ymin._value : _state._xmin._value;
    const double h1 = _state._view_type == 1 ? _state._ymax._value : _state._xmax._value;
    const double w0 = aerial ? _state._ymin._value : _state._zmin._value;
    const double w1 = aerial ? _state._ymax._value : _state._zmax._value;
    const bool turbidite = turbiditeOrLobe();
    double length = 0;
    if (!vertical) {
        length = scale_length(turbidite ? 4000 : 100, _state._vp_width, h1 - h0, 100);
    } else if (aerial) {
        length = scale_length(turbidite ? 4000 : 100, _state._vp_height, w1 - w0, 100);
    } else {
        // Metres of elevation, not exaggerated.
        length = scale_length(turbidite ? 100 : 10, _state._vp_height, w1 - w0, 50);
    }
    if (!aerial) glViewport(0, 0, _state._width, _state._height);
    const double x0 = (px - _state._vp_x) * (h1 - h0) / _state._vp_width + h0;
    const double y0 = (py - _state._vp_y) * (w1 - w0) / _state._vp_height + w0;
    // Stripes five pixels thick across the bar.
    const double e =
        vertical ? STRIPE * (h1 - h0) / _state._vp_width : STRIPE * (w1 - w0) / _state._vp_height;
    // a along the bar, b across it.
    const auto at = [&](double a, double b) {
        if (vertical) {
            glVertex2d(x0 + b, y0 + a);
        } else {
            glVertex2d(x0 + a, y0 + b);
        }
    };
    const auto box = [&](double a0, double a1, double b0, double b1) {
        at(a0, b0);
        at(a1, b0);
        at(a1, b1);
        at(a0, b1);
    };
    glLineWidth(1);
    glBegin(GL_QUADS);
    for (int k = 0; k < BOXES; ++k) {
        const float shade = k % 2 == 0 ? 0.0F : 1.0F;
        glColor3f(shade, shade, shade);
        box(k * length / BOXES, (k + 1) * length / BOXES, 0, e);
    }
    glColor3f(1, 1, 1);
    box(0, length, e, 2 * e);
    glEnd();
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    for (double a : {0.0, length}) {
        at(a, 0);
        at(a, 2.5 * e);
    }
    for (double b : {0.0, e, 2 * e}) {
        at(0, b);
        at(length, b);
    }
    glEnd();
    drawText(px, py - 15, false, shortest(length) + "m");
}

void InterfaceCanvas::draw_title() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    glColor3f(0, 0, 0);
    drawText(_state._width / 2, _state._height - 10, true, parameters->getTitle());
}

void InterfaceCanvas::draw_cursor_coordinates() {
    double x = _state._cursor_x;
    double y = _state._cursor_y;
    pixel_to_view(x, y);
    view_to_world(x, y);
    glColor3f(0, 0, 0);
    drawText(10, _state._height - 10, false,
             std::to_string(to_int(x)) + ", " + (y == NO_ELEVATION ? "?" : std::to_string(to_int(y))));
}

bool InterfaceCanvas::column_under_cursor(int& i, int& j, double& z) const {
    const Domain& dom = *domain();
    double along = _state._cursor_x;
    z = _state._cursor_y;
    pixel_to_view(along, z);
    double unused = along;
    view_to_world(unused, z);
    const bool x_section = _state._view_type == 1;
    Point2D index = x_section ? Point2D(dom.index_to_local(_state._xsect_num - 1, 0).get_abscissa(), along)
                              : Point2D(along, dom.index_to_local(0, _state._ysect_num - 1).get_ordinate());
    dom.local_to_index(index, true);
    const double k = x_section ? index.get_ordinate() : index.get_abscissa();
    const int last = x_section ? dom.getNy() - 1 : dom.getNx() - 1;
    if (!(k >= 0 && k <= last)) return false;
    i = x_section ? _state._xsect_num - 1 : to_int(k);
    j = x_section ? to_int(k) : _state._ysect_num - 1;
    return dom.isInside(i, j);
}

void InterfaceCanvas::draw_cursor_info() {
    const Domain* dom = domain();
    if (dom == nullptr || _state._view_3d || _state._view_type < 0 || _state._view_type > 2) return;
    Facies facies;
    int32_t age = 0;
    int i = 0;
    int j = 0;
    double z = 0;
    if (_state._view_type == 0) {
        double x = _state._cursor_x;
        double y = _state._cursor_y;
        pixel_to_view(x, y);
        Point2D index(x, y);
        dom->local_to_index(index, true);
        i = to_int(index.get_abscissa());
        j = to_int(index.get_ordinate());
        if (dom->isInside(i, j) && !dom->at(i, j)->units().empty()) {
            facies = dom->at(i, j)->getTopFacies();
            age = static_cast<int32_t>(dom->at(i, j)->age());
        }
    } else if (column_under_cursor(i, j, z)) {
        const DepositionSet& column = *dom->at(i, j);
        const double bottom = column.getBottom() + column._zref + column._zflat;
        if (z >= bottom && z <= column.getTopGeo(false)) facies = column.faciesAt(z, age);
    }
    std::string text;
    if (_state._coding == 1) {
        text = valueText("Grain", facies.grain_class(), facies.grain_class() == 0);
    } else if (_state._coding == 4) {
        text = valueText("Age", age, age == 0);
    } else {
        text = valueText("Facies", facies.code(), facies.code() == 0);
    }
    glColor3f(0, 0, 0);
    drawText(_state._width - 100, _state._height - 10, false, text);
}

void InterfaceCanvas::pixel_vertex(double a, double b) const {
    pixel_to_view(a, b);
    glVertex2d(a, b);
}

void InterfaceCanvas::build_ruler() {
    _lists[RULER].remove();
    if (_state._view_3d || !_state._ruler_mode || _state._ruler_x == INT_MAX || _state._ruler_y == INT_MAX)
        return;
    if (_state._view_type < 0 || _state._view_type > 2) {
        log_error("Type of view can not be handled");
        return;
    }
    const int end_x = _state._control_down ? _state._ruler_x : _state._cursor_x;
    const int end_y = _state._shift_down ? _state._ruler_y : _state._cursor_y;
    _lists[RULER].begin();
    glColor3f(0, 0, 0);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (const auto& [cx, cy] : {std::pair(_state._ruler_x, _state._ruler_y), std::pair(end_x, end_y)}) {
        pixel_vertex(cx - CROSS, cy);
        pixel_vertex(cx + CROSS, cy);
        pixel_vertex(cx, cy - CROSS);
        pixel_vertex(cx, cy + CROSS);
    }
    pixel_vertex(_state._ruler_x, _state._ruler_y);
    pixel_vertex(end_x, end_y);
    glEnd();
    double x0 = _state._ruler_x;
    double y0 = _state._ruler_y;
    double x1 = end_x;
    double y1 = end_y;
    pixel_to_view(x0, y0);
    pixel_to_view(x1, y1);
    drawText(10, _state._height - 23, false, "Distance: " + twoDecimals(std::hypot(x1 - x0, y1 - y0)));
    DisplayList::end();
}

void InterfaceCanvas::build_zoom_box(int mx, int my) {
    if (_state._view_3d || _state._drag_x == INT_MAX || _state._drag_y == INT_MAX) return;
    if (_state._view_type < 0 || _state._view_type > 2) {
        log_error("Type of view can not be handled");
        return;
    }
    _lists[ZOOM_BOX].begin();
    glColor3f(1, 1, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    pixel_vertex(_state._drag_x, _state._drag_y);
    pixel_vertex(_state._drag_x, my);
    pixel_vertex(mx, my);
    pixel_vertex(mx, _state._drag_y);
    glEnd();
    DisplayList::end();
}

void InterfaceCanvas::report_column() {
    Tracer* tracer = KernelAccess::tracer();
    if (_state._view_3d || (_state._view_type != 1 && _state._view_type != 2) || domain() == nullptr ||
        tracer == nullptr || !tracer->isLevelEnabled(5)) {
        return;
    }
    int i = 0;
    int j = 0;
    double z = 0;
    if (column_under_cursor(i, j, z)) tracer->debug(domain()->at(i, j)->print());
}

}  // namespace ravol
