// The display lists of a canvas: which are compiled for the current view, how the two frame passes
// replay them, the colour ramps and the conversions between pixels, view and world coordinates.
#include <GL/gl.h>

#include <algorithm>
#include <climits>

#include "gui/scene/ClampedInt.h"
#include "gui/scene/View3DBuilder.h"
#include "gui/scene/ViewColors.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol {

// Returns false when the canvas is not ready or its context is not current, and callers must then
// compile nothing. The age is handed to the colours before any list is built, and is 0 without a
// source.
bool InterfaceCanvas::begin_lists() {
    if (!_ready) return false;
    _colors->_current_age = _source != nullptr ? _source->_iteration : 0;
    set_viewport();
    // A canvas hidden since its first frame compiles nothing into another canvas's context.
    if (!is_current()) return false;
    set_projection();
    return true;
}

// The type is tested before the 3-D flag, so an unknown type is logged whatever the flag says.
// With the flag set the 3-D lists are built for types 1 and 2 as well, although render_3d accepts
// only type 0.
void InterfaceCanvas::rebuild_lists() {
    if (!begin_lists()) return;
    if (_state._view_type < 0 || _state._view_type > 2) {
        log_error("Unknown type of view");
    } else if (_state._view_3d) {
        build_3d_lists();
    } else if (_state._view_type == 0) {
        build_aerial_lists();
    } else {
        build_section_lists();
        build_section_lines();
        build_well_labels();
    }
    render();
}

// A cheaper path than rebuild_lists for a change of colours: the deposits rectangles are refilled,
// while the well crosses and the other maps stay as last compiled.
void InterfaceCanvas::recolour_map() {
    if (!begin_lists()) return;
    recolour_deposits_map();
    render();
}

void InterfaceCanvas::build_aerial_lists() {
    build_deposits_map();
    build_erodibility_map();
    build_topography_map();
    build_channel_cells_map();
    const Channel* ch = channel();
    if (!_state._zcut_view && _state._show_real_channel && ch != nullptr) {
        _lists[CHANNEL_MAP].begin();
        glColor3f(0, 0, 1);
        draw_channel_map(*ch, false);
        // Going through _source without a test relies on a non-null channel implying a source.
        if (const Channel* ghost = _source->ghost(); ghost != nullptr) draw_channel_map(*ghost, true);
        DisplayList::end();
    }
    build_section_lines();
    build_well_labels();
}

void InterfaceCanvas::build_section_lines() {
    const Domain* dom = domain();
    if (!_state._show_cursors || dom == nullptr) return;
    // Section numbers count from 1 and grid indices from 0: with a cell size of 10, section 5 lies
    // at 40 and section 1 at 0.
    const double xs = (_state._xsect_num - 1) * dom->getDx();
    const double ys = (_state._ysect_num - 1) * dom->getDy();
    _lists[SECTION_LINES].begin();
    glLineWidth(1);
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    if (_state._view_type == 0) {
        glVertex2d(xs, _state._ymin._value);
        glVertex2d(xs, _state._ymax._value);
        glVertex2d(_state._xmin._value, ys);
        glVertex2d(_state._xmax._value, ys);
    } else {
        // Where the other section crosses this one.
        const double at = _state._view_type == 1 ? ys : xs;
        glVertex2d(at, _state._zmin._value);
        glVertex2d(at, _state._zmax._value);
    }
    glEnd();
    DisplayList::end();
}

// Enough after a zoom: the lists hold view coordinates, so a new projection moves them without
// recompiling. The well labels are stored in pixels and would stay at their old places if they
// were not rebuilt here.
void InterfaceCanvas::refresh_overlay() {
    set_viewport();
    set_projection();
    if (is_current()) build_well_labels();
    render();
}

void InterfaceCanvas::render_2d() {
    if (_state._view_3d) {
        log_error("Wrong type of view");
        return;
    }
    glClearColor(0.9F, 0.9F, 0.9F, 0.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    if (_state._view_type == 0) {
        replay_aerial_lists();
    } else if (_state._view_type == 1 || _state._view_type == 2) {
        replay_section_lists();
    } else {
        // Only the lists of the view are skipped here; the labels, overlay and title below are
        // still drawn.
        log_error("Wrong type of view");
    }
    // Cursor lines, zoom box and labels follow the maps so that the maps do not paint over them.
    if (_state._show_cursors) _lists[SECTION_LINES].replay();
    if (_state._left_down) _lists[ZOOM_BOX].replay();
    if (domain() != nullptr) draw_well_labels();
    draw_overlay();
    draw_title();
    draw_cursor_coordinates();
    draw_cursor_info();
}

// The flags repeat the conditions of the build methods on purpose. Those return early without
// emptying their list or buffer, so a map that was switched off would reappear with old contents
// if it were replayed untested.
void InterfaceCanvas::replay_aerial_lists() const {
    const bool has_domain = domain() != nullptr;
    const bool has_channel = channel() != nullptr;
    if (_state._show_deposits && has_domain) replay_map(DEPOSITS_MAP);
    if (_state._emap_view && has_domain) replay_map(ERODIBILITY_MAP);
    if (_state._topo_view && has_domain) replay_map(TOPOGRAPHY_MAP);
    if (_state._show_disc_channel && !_state._zcut_view && !_state._zslice_view && has_channel)
        replay_map(CHANNEL_CELLS_MAP);
    if (_state._show_real_channel && !_state._zcut_view && has_channel) _lists[CHANNEL_MAP].replay();
    if (_state._ruler_mode) _lists[RULER].replay();
}

void InterfaceCanvas::replay_section_lists() const {
    const bool x_section = _state._view_type == 1;
    const bool has_channel = channel() != nullptr;
    if (domain() != nullptr) _lists[x_section ? X_SECTION : Y_SECTION].replay();
    if (_state._show_disc_channel && !_state._zcut_view && has_channel) {
        _lists[x_section ? X_SECTION_CHANNEL_CELLS : Y_SECTION_CHANNEL_CELLS].replay();
    }
    if (_state._show_real_channel && !_state._zcut_view && has_channel) {
        _lists[x_section ? X_SECTION_CHANNEL : Y_SECTION_CHANNEL].replay();
    }
    if (_state._ruler_mode) _lists[RULER].replay();
}

void InterfaceCanvas::render_3d() {
    if (!_state._view_3d || _state._view_type != 0) {
        log_error("Wrong type of view");
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Starting from the identity keeps this frame's camera from being multiplied onto the previous
    // frame's matrix.
    glLoadIdentity();
    set_camera();
    glEnable(GL_LIGHTING);
    const bool has_domain = domain() != nullptr;
    const bool has_channel = channel() != nullptr;
    // The block and the topography surface exclude each other: the surface is drawn only while the
    // block is hidden.
    if (has_domain && _state._show_block) {
        replay_point_bar_cells();
    } else if (has_domain) {
        _lists[TOPOGRAPHY_SURFACE].replay();
    }
    if (_state._show_cursors) _lists[SECTION_PLANES].replay();
    if (_state._show_extrapolated) _lists[EXTRAPOLATED_DOMAIN].replay();
    if (_state._show_cube) _lists[DOMAIN_BOX].replay();
    if (_state._show_disc_channel && !_state._zcut_view && has_channel) _lists[CHANNEL_CUBES].replay();
    if (_state._show_real_channel && !_state._zcut_view && has_channel) _lists[CHANNEL_SURFACE].replay();
    // Lighting must be off before the overlay and title, or their plain colours would go through
    // the light calculation.
    glDisable(GL_LIGHTING);
    draw_overlay();
    draw_title();
}

RGBColor InterfaceCanvas::erodibility_color(double e) const {
    return domain() != nullptr ? ViewColors::erodibility(e) : RGBColor{0.5, 0.5, 0.5};
}

RGBColor InterfaceCanvas::topography_color(double z, double zmin, double zmax) const {
    return domain() != nullptr ? ViewColors::topography(z, zmin, zmax) : RGBColor{0.5, 0.5, 0.5};
}

void InterfaceCanvas::pixel_scale(double& sx, double& sy) const {
    if (!_state.pixel_scale(sx, sy)) log_error("Type of view can not be handled!");
}

void InterfaceCanvas::pixel_to_view(double& x, double& y) const {
    if (!_state.pixel_to_view(x, y)) log_error("Type of view can not be handled!");
}

// Converts in place. Without a domain both values become 0, and for an unknown view type both stay
// as given. In a section, x becomes the world coordinate along it and y an elevation, or INT_MAX
// where no column lies under the cursor.
void InterfaceCanvas::view_to_world(double& x, double& y) const {
    const Domain* dom = domain();
    if (dom == nullptr) {
        x = y = 0;
        return;
    }
    if (_state._view_type == 0) {
        Point2D p(x, y);
        dom->local_to_world(p);
        x = p.get_abscissa();
        y = p.get_ordinate();
        return;
    }
    if (_state._view_type != 1 && _state._view_type != 2) {
        log_error("Type of view can not be handled!");
        return;
    }
    // Along a section the horizontal is one local axis; the elevation becomes geographic where the
    // cursor lies over a column.
    const bool x_section = _state._view_type == 1;
    Point2D world = x_section ? Point2D(0, x) : Point2D(x, 0);
    dom->local_to_world(world);
    // Finding the column takes both local coordinates, so the section's own position is derived
    // from its zero-based index, 4 for section 5.
    Point2D index = x_section ? Point2D(dom->index_to_local(_state._xsect_num - 1, 0).get_abscissa(), x)
                              : Point2D(x, dom->index_to_local(0, _state._ysect_num - 1).get_ordinate());
    dom->local_to_index(index, true);
    x = x_section ? world.get_ordinate() : world.get_abscissa();
    const double along = x_section ? index.get_ordinate() : index.get_abscissa();
    const int last = x_section ? dom->getNy() - 1 : dom->getNx() - 1;
    const int i = x_section ? _state._xsect_num - 1 : clampedInt(along);
    const int j = x_section ? clampedInt(along) : _state._ysect_num - 1;
    // The range is tested on the unclamped value: with 50 columns last is 49, and 49.2 is refused
    // before its integer form can pass for a valid index. The negated form also refuses NaN. The
    // section's own index is not clamped above, which leaves it to isInside.
    if (!(along >= 0 && along <= last) || !dom->isInside(i, j)) {
        y = INT_MAX;
        return;
    }
    // Heights in a section count from the column's _zflat: reference 100, _zflat 5 and a cursor
    // height of -2 give 103.
    y = dom->getReferenceElevation() + dom->at(i, j)->_zflat + y;
}

void InterfaceCanvas::normalized_frame(Point2D& offset, Point2D& scale) const {
    View3DBuilder::normalized_frame(_state, offset, scale);
}

}  // namespace ravol
