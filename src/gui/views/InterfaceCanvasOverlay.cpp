// What a canvas shows in pixels over its pictures: the line naming the view, the upper-limit state,
// the checkered scale bars, the title, the coordinates and the deposit under the pointer, the ruler
// and the rubber-band rectangle, and the column report of the sections. The scene's overlay builder
// says where; this file draws it.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/scene/ClampedInt.h"
#include "gui/scene/OverlayBuilder.h"
#include "gui/views/GlText.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// Elevation of a section cursor off the columns (view_to_world).
constexpr double NO_ELEVATION = 2147483647.0;

/// "<label>: <value>", or "<label>: ?" for the value that means none.
std::string valueText(const char* label, int value, bool none) {
    return std::string(label) + ": " + (none ? "?" : std::to_string(value));
}

void drawTexts(const std::vector<OverlayText>& texts) {
    for (const OverlayText& t : texts) drawText(t.x, t.y, t.centred, t.text);
}

// Both first and count are in vertices, not numbers: first 4 and count 4 read points[8] to
// points[15]. The caller keeps 2 * (first + count) within the size, as nothing is checked here.
void overlayVertices(const std::vector<double>& points, std::size_t first, std::size_t count) {
    for (std::size_t k = first; k < first + count; ++k) glVertex2d(points[2 * k], points[2 * k + 1]);
}

}  // namespace

// Makes a new builder from the present state on each call, so a builder is not kept across a
// change of view. Without parameters both flags are false and the overlay can still be built.
OverlayBuilder InterfaceCanvas::overlay() const {
    const iParameters* parameters = KernelAccess::parameters();
    return OverlayBuilder(_state, domain(), parameters != nullptr && parameters->isTurbiditeOrLobe(),
                          parameters != nullptr && parameters->getInt("ZUL_TYPE") != 0);
}

void InterfaceCanvas::draw_overlay() {
    const OverlayBuilder builder = overlay();
    glColor3f(0, 0, 0);
    drawTexts(builder.view_line());
    ScaleBarShape bar;
    for (const bool vertical : {true, false}) {
        // The same shape is handed over for both directions and is drawn only when the builder
        // reports that it has a bar.
        if (builder.scale_bar(vertical, bar)) draw_scale_bar(bar);
    }
    glColor3f(0, 0, 0);
    drawTexts(builder.upper_limit_line());
}

void InterfaceCanvas::draw_scale_bar(const ScaleBarShape& bar) const {
    // This viewport stays set after the bar, so the label and whatever is drawn next use it until
    // another glViewport call.
    if (bar.whole_canvas) glViewport(0, 0, _state._width, _state._height);
    glLineWidth(1);
    glBegin(GL_QUADS);
    // Each shade colours one box of four vertices, eight numbers: shade 2 takes vertices 8 to 11,
    // which are numbers 16 to 23 of bar.boxes.
    for (std::size_t k = 0; k < bar.shades.size(); ++k) {
        glColor3f(bar.shades[k], bar.shades[k], bar.shades[k]);
        overlayVertices(bar.boxes, 4 * k, 4);
    }
    glEnd();
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    // Two numbers make a vertex and two vertices a line, so eight numbers give two lines.
    overlayVertices(bar.lines, 0, bar.lines.size() / 2);
    glEnd();
    drawTexts({bar.label});
}

void InterfaceCanvas::draw_well_labels() const {
    for (const WellLabel& label : _well_labels) {
        setColor(label.color);
        drawTexts({label.text});
    }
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
    // Both conversions work in place and in this order, from pixels to the view's coordinates and
    // from those to the world's. Off the columns of a section the second one yields NO_ELEVATION,
    // which a double holds exactly, so the == below is enough to print "?" for it.
    pixel_to_view(x, y);
    view_to_world(x, y);
    glColor3f(0, 0, 0);
    drawText(
        10, _state._height - 10, false,
        std::to_string(clampedInt(x)) + ", " + (y == NO_ELEVATION ? "?" : std::to_string(clampedInt(y))));
}

// Finds the grid column and the elevation under the pointer in a section view. The callers first
// make sure that the domain exists and that the view type is 1 or 2; any type but 1 is handled as
// a y section. On false, z may already have been written, while i and j may still be what the
// caller passed in.
bool InterfaceCanvas::column_under_cursor(int& i, int& j, double& z) const {
    const Domain& dom = *domain();
    double along = _state._cursor_x;
    z = _state._cursor_y;
    pixel_to_view(along, z);
    // The conversion needs a pair, but only the elevation is wanted from it. A copy goes in
    // because along has to stay in view coordinates for the local point built below.
    double unused = along;
    view_to_world(unused, z);
    const bool x_section = _state._view_type == 1;
    // Section numbers count from 1 and grid indices from 0, so section 5 is index 4. The fixed
    // coordinate is taken from that index, the other one from the pointer, and the whole point is
    // then turned into indices.
    Point2D index = x_section ? Point2D(dom.index_to_local(_state._xsect_num - 1, 0).get_abscissa(), along)
                              : Point2D(along, dom.index_to_local(0, _state._ysect_num - 1).get_ordinate());
    dom.local_to_index(index, true);
    const double k = x_section ? index.get_ordinate() : index.get_abscissa();
    const int last = x_section ? dom.getNy() - 1 : dom.getNx() - 1;
    // Written as a negated range so that a NaN is refused too, before anything is converted to an
    // integer. With 50 columns along the section, k may run from 0 to 49.
    if (!(k >= 0 && k <= last)) return false;
    i = x_section ? _state._xsect_num - 1 : clampedInt(k);
    j = x_section ? clampedInt(k) : _state._ysect_num - 1;
    return dom.isInside(i, j);
}

// Shows one property of the deposit under the pointer: the top one of the column on the map, the
// one at the pointer's elevation in a section. When no deposit is found, the age stays 0 and the
// text reads "?" for it.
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
        i = clampedInt(index.get_abscissa());
        j = clampedInt(index.get_ordinate());
        // The grid test comes first because at(i, j) is used right after it, and a column without
        // units has no top deposit to ask for.
        if (dom->isInside(i, j) && !dom->at(i, j)->units().empty()) {
            facies = dom->at(i, j)->getTopFacies();
            age = static_cast<int32_t>(dom->at(i, j)->age());
        }
    } else if (column_under_cursor(i, j, z)) {
        const DepositionSet& column = *dom->at(i, j);
        // The column's own bottom is shifted by both offsets before it is compared with z: a
        // bottom of 2 with _zref 100 and _zflat 5 starts at 107. Both ends of the range count as
        // inside.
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

void InterfaceCanvas::build_ruler() {
    // The old list goes first, so that the early return below leaves no earlier ruler behind.
    _lists[RULER].remove();
    std::vector<double> lines;
    OverlayText distance;
    if (!overlay().ruler(lines, distance)) return;
    _lists[RULER].begin();
    glColor3f(0, 0, 0);
    glLineWidth(1);
    glBegin(GL_LINES);
    overlayVertices(lines, 0, lines.size() / 2);
    glEnd();
    drawTexts({distance});
    DisplayList::end();
}

// Without a box from the builder the list is left as it was. The line loop joins the last corner
// to the first by itself.
void InterfaceCanvas::build_zoom_box(int mx, int my) {
    std::vector<double> corners;
    if (!overlay().zoom_box(mx, my, corners)) return;
    _lists[ZOOM_BOX].begin();
    glColor3f(1, 1, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    overlayVertices(corners, 0, corners.size() / 2);
    glEnd();
    DisplayList::end();
}

void InterfaceCanvas::report_column() {
    Tracer* tracer = KernelAccess::tracer();
    // The level is tested before the column is looked up, so print() makes its text only when
    // debug output is enabled. The domain and view type tests also meet what column_under_cursor
    // needs.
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
