/*
 * Computes the texts and shapes laid over a view: its title line, scale bars, ruler, zoom
 * rectangle and upper-limit note. Everything is read from one ViewState, and a method whose
 * overlay does not apply to the current view returns an empty list or false. Texts are placed in
 * pixels, while the points of bars, rulers and zoom boxes are turned into view coordinates, as
 * flat x, y pairs. The methods keep nothing between calls, so they can run in any order.
 */
#include "gui/scene/OverlayBuilder.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "gui/scene/ClampedInt.h"
#include "gui/scene/ViewState.h"
#include "kernel/deposition/Domain.h"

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

/// "%g" in the classic locale.
std::string shortest(double value) {
    // Six significant digits with a sign and an exponent fit in 32 characters, so the result needs
    // no error check.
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
    // Fixed notation writes out every digit before the point, so a huge value can overflow the 64
    // characters; to_chars then reports an error and a question mark is shown.
    return result.ec == std::errc() ? std::string(text.data(), result.ptr) : "?";
}

/// Places the parts of a bar: a along it, b across it, from its anchor (x0, y0).
struct BarFrame {
    bool vertical;
    double x0;
    double y0;

    void point(double a, double b, std::vector<double>& points) const {
        points.push_back(vertical ? x0 + b : x0 + a);
        points.push_back(vertical ? y0 + a : y0 + b);
    }
    void box(double a0, double a1, double b0, double b1, std::vector<double>& points) const {
        point(a0, b0, points);
        point(a1, b0, points);
        point(a1, b1, points);
        point(a0, b1, points);
    }
};

}  // namespace

OverlayBuilder::OverlayBuilder(const ViewState& view, const Domain* domain, bool long_scales,
                               bool upper_limit)
    : _view(view), _domain(domain), _long_scales(long_scales), _upper_limit(upper_limit) {}

// Shrinks start until the bar takes at most limit pixels, where range view units span the given
// pixels. One shrink comes before the first test, so the longest possible result is half of start.
// With start 4000, 500 pixels and a range of 1000, the lengths 2000, 1000 and 400 cover 1000, 500
// and 200 pixels; 200 covers 100 and is returned for a limit of 100.
double OverlayBuilder::scale_length(double start, int pixels, double range, int limit) {
    double length = start;
    for (int k = 0; k < MAX_SHRINKS; ++k) {
        length *= SHRINK[static_cast<size_t>(k) % SHRINK.size()];
        if (clampedInt(pixels * length / range) <= limit) break;
    }
    return length;
}

bool OverlayBuilder::aerial_or_section() const {
    return !_view._view_3d && _view._view_type >= 0 && _view._view_type <= 2;
}

std::vector<OverlayText> OverlayBuilder::view_line() const {
    if (_view._view_3d)
        return {{10, 5, false, "Z Scale: " + std::to_string(clampedInt(_view._exag_3d._value))}};
    if (_view._view_type == 1 || _view._view_type == 2) {
        const bool x_section = _view._view_type == 1;
        // Sections are held as zero-based indices and shown counted from one: index 4 reads as 5.
        const int shown = (x_section ? _view._xsect._value : _view._ysect._value) + 1;
        const int crossing = (x_section ? _view._ysect._value : _view._xsect._value) + 1;
        return {{_view._width / 2, 5, true,
                 std::string(x_section ? "X Section #" : "Y Section #") + std::to_string(shown) +
                     (x_section ? " [Y:" : " [X:") + std::to_string(crossing) +
                     "] / Z Scale: " + std::to_string(clampedInt(_view._exag_2d._value))}};
    }
    if (_view._view_type != 0) return {};
    std::string line;
    // A Z slice takes precedence over the cursors; with neither, the line stays empty and no text
    // is returned.
    if (_view._zslice_view) {
        line = "Z Slice: " + shortest(_view._zslice);
    } else if (_view._show_cursors) {
        line = "Sections: " + std::to_string(_view._xsect._value + 1) + "," +
               std::to_string(_view._ysect._value + 1);
        if (_domain != nullptr) {
            const Point2D world = _domain->index_to_world(_view._xsect._value, _view._ysect._value);
            line += " {" + std::to_string(clampedInt(world.get_abscissa())) + "," +
                    std::to_string(clampedInt(world.get_ordinate())) + "}";
        }
    }
    if (line.empty()) return {};
    return {{10, 5, false, line}};
}

bool OverlayBuilder::scale_bar(bool vertical, ScaleBarShape& bar) const {
    // A canvas not yet sized has no pixels to measure with.
    if (!aerial_or_section() || _view._vp_width <= 0 || _view._vp_height <= 0) return false;
    const bool aerial = _view._view_type == 0;
    int px = vertical ? _view._vscale_x : _view._hscale_x;
    int py = vertical ? _view._vscale_y : _view._hscale_y;
    // INT_MAX marks a position not chosen yet. If either coordinate is unset both are replaced, by
    // a default measured from the viewport in the aerial view and from the whole canvas in a
    // section.
    if (px == INT_MAX || py == INT_MAX) {
        px = aerial ? (vertical ? _view._vp_x + _view._vp_width - 40 : _view._vp_x + 10)
                    : (vertical ? _view._width - 40 : 10);
        py = aerial ? _view._vp_y + 40 : 20;
    }
    // View type 1 is the X section, which runs along y, so its horizontal extent comes from the y
    // range.
    const double h0 = _view._view_type == 1 ? _view._ymin._value : _view._xmin._value;
    const double h1 = _view._view_type == 1 ? _view._ymax._value : _view._xmax._value;
    const double w0 = aerial ? _view._ymin._value : _view._zmin._value;
    const double w1 = aerial ? _view._ymax._value : _view._zmax._value;
    double length = 0;
    if (!vertical) {
        length = scale_length(_long_scales ? 4000 : 100, _view._vp_width, h1 - h0, 100);
    } else if (aerial) {
        length = scale_length(_long_scales ? 4000 : 100, _view._vp_height, w1 - w0, 100);
    } else {
        // Metres of elevation, not exaggerated.
        length = scale_length(_long_scales ? 100 : 10, _view._vp_height, w1 - w0, 50);
    }
    // The anchor is converted from pixels to view units: with 500 pixels for 0 to 1000, a bar 10
    // pixels from the viewport's edge starts at 20.
    const BarFrame frame{vertical, (px - _view._vp_x) * (h1 - h0) / _view._vp_width + h0,
                         (py - _view._vp_y) * (w1 - w0) / _view._vp_height + w0};
    // Stripes five pixels thick across the bar.
    const double e = vertical ? STRIPE * (h1 - h0) / _view._vp_width : STRIPE * (w1 - w0) / _view._vp_height;
    bar = ScaleBarShape{};
    bar.whole_canvas = !aerial;
    for (int k = 0; k < BOXES; ++k) {
        frame.box(k * length / BOXES, (k + 1) * length / BOXES, 0, e, bar.boxes);
        bar.shades.push_back(k % 2 == 0 ? 0.0F : 1.0F);
    }
    frame.box(0, length, e, 2 * e, bar.boxes);
    bar.shades.push_back(1.0F);
    // The end ticks reach half a stripe past the two stripes; with the three long lines below,
    // this makes five segments.
    for (double a : {0.0, length}) {
        frame.point(a, 0, bar.lines);
        frame.point(a, 2.5 * e, bar.lines);
    }
    for (double b : {0.0, e, 2 * e}) {
        frame.point(0, b, bar.lines);
        frame.point(length, b, bar.lines);
    }
    bar.label = {px, py - 15, false, shortest(length) + "m"};
    return true;
}

std::vector<OverlayText> OverlayBuilder::upper_limit_line() const {
    if (!(_view._view_3d || _view._view_type == 0) || !_upper_limit) return {};
    return {{_view._width - 160, 5, false,
             _view._show_upper_limit ? "Upper Limit: Shown" : "Upper Limit: Hidden"}};
}

void OverlayBuilder::pixel_point(double x, double y, std::vector<double>& points) const {
    _view.pixel_to_view(x, y);
    points.push_back(x);
    points.push_back(y);
}

bool OverlayBuilder::ruler(std::vector<double>& lines, OverlayText& distance) const {
    if (!aerial_or_section() || !_view._ruler_mode || _view._ruler_x == INT_MAX || _view._ruler_y == INT_MAX)
        return false;
    // Control holds the end at the start's x and Shift at its y, giving a vertical or a horizontal
    // measure; both together give a length of zero.
    const int end_x = _view._control_down ? _view._ruler_x : _view._cursor_x;
    const int end_y = _view._shift_down ? _view._ruler_y : _view._cursor_y;
    lines.clear();
    for (const auto& [cx, cy] : {std::pair(_view._ruler_x, _view._ruler_y), std::pair(end_x, end_y)}) {
        pixel_point(cx - CROSS, cy, lines);
        pixel_point(cx + CROSS, cy, lines);
        pixel_point(cx, cy - CROSS, lines);
        pixel_point(cx, cy + CROSS, lines);
    }
    pixel_point(_view._ruler_x, _view._ruler_y, lines);
    pixel_point(end_x, end_y, lines);
    // The last two points pushed are the ends of the measured line, so the distance is taken in
    // view units, not pixels.
    const std::size_t last = lines.size();
    const double length = std::hypot(lines[last - 2] - lines[last - 4], lines[last - 1] - lines[last - 3]);
    distance = {10, _view._height - 23, false, "Distance: " + twoDecimals(length)};
    return true;
}

// The corners run round the rectangle between the drag's start and the mouse. INT_MAX in the start
// means that no drag is under way; corners is then left as it was.
bool OverlayBuilder::zoom_box(int mx, int my, std::vector<double>& corners) const {
    if (!aerial_or_section() || _view._drag_x == INT_MAX || _view._drag_y == INT_MAX) return false;
    corners.clear();
    pixel_point(_view._drag_x, _view._drag_y, corners);
    pixel_point(_view._drag_x, my, corners);
    pixel_point(mx, my, corners);
    pixel_point(mx, _view._drag_y, corners);
    return true;
}

}  // namespace ravol
