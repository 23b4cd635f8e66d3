// The aerial maps of a canvas: one rectangle per column by deposits, erodibility or topography, the
// wells as red crosses, the wet cells, the channel band and its points, the ghost channel's banks,
// and the well labels of the aerial and section views.
#include <GL/gl.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/scene/ClampedInt.h"
#include "gui/scene/MapBuilder.h"
#include "gui/scene/ViewColors.h"
#include "gui/views/GlText.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelDrawing.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

/// Radius of the circle around a channel point [m].
constexpr double POINT_RADIUS = 5.0;
/// Vertices of that circle.
constexpr int CIRCLE_VERTICES = 20;
/// Labels closer to the top edge would run into the title [pixels].
constexpr int LABEL_TOP_MARGIN = 33;
/// Height of the section labels below the top edge [pixels].
constexpr int SECTION_LABEL_DEPTH = 46;

/// The colour of a channel point by how a well steers it: faster (1), slower (2), not at all.
RGBColor linkModeColor(int mode) {
    if (mode == 1) return RGBColor{0, 1, 1};
    if (mode == 2) return RGBColor{1, 0, 0};
    return RGBColor{0.5, 0.5, 0.5};
}

// The step of 0.314159265 is a full turn divided by 20, so it must change together with
// CIRCLE_VERTICES. The angle runs down from a full turn, and GL_LINE_LOOP joins the last vertex to
// the first.
void circleAround(const ChannelPoint& p) {
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < CIRCLE_VERTICES; ++k) {
        const double angle = 6.2831853 - k * 0.314159265;
        glVertex2d(p.x() + POINT_RADIUS * std::cos(angle), p.y() + POINT_RADIUS * std::sin(angle));
    }
    glEnd();
}

}  // namespace

// Needs both the view's flag and a non-zero ZUL_TYPE; without parameters the answer is false.
bool InterfaceCanvas::whitening_on() const {
    const iParameters* parameters = KernelAccess::parameters();
    return _state._show_upper_limit && parameters != nullptr && parameters->getInt("ZUL_TYPE") != 0;
}

// Dereferences the domain, so callers must know there is one. The whitening state is read anew on
// each call, which lets a changed parameter take effect at the next build.
MapBuilder InterfaceCanvas::map_builder() const {
    return MapBuilder(*domain(), _state, *_colors, _zcut_topo, whitening_on());
}

// The rectangles of this map must be filled beforehand. They go to the buffer and the crosses to
// the display list, which is why recolour_deposits_map can replace the former and leave the latter
// alone.
void InterfaceCanvas::compile_map(List which) {
    std::vector<double> crosses;
    map_builder().well_crosses(crosses);
    _maps[which].buffer.upload(_maps[which].quads);
    _lists[which].begin();
    glLineWidth(1);
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    // Crosses are flat x, y pairs, and GL_LINES joins the vertices two by two, so eight numbers
    // make two strokes.
    for (size_t k = 0; k < crosses.size(); k += 2) glVertex2d(crosses[k], crosses[k + 1]);
    glEnd();
    DisplayList::end();
}

// The list comes second so that its lines lie over the rectangles.
void InterfaceCanvas::replay_map(List which) const {
    _maps[which].buffer.draw();
    _lists[which].replay();
}

void InterfaceCanvas::build_deposits_map() {
    if (!deposits_map_shown()) return;
    map_builder().deposits(map_quads(DEPOSITS_MAP));
    compile_map(DEPOSITS_MAP);
}

void InterfaceCanvas::recolour_deposits_map() {
    if (!deposits_map_shown()) return;
    map_builder().deposits(map_quads(DEPOSITS_MAP));
    _maps[DEPOSITS_MAP].buffer.upload(_maps[DEPOSITS_MAP].quads);
}

// Shared by building and recolouring, so the two cannot disagree on when the map exists.
bool InterfaceCanvas::deposits_map_shown() const {
    return !_state._view_3d && _state._show_deposits && _state._view_type == 0 && domain() != nullptr;
}

void InterfaceCanvas::build_erodibility_map() {
    if (_state._view_3d || !_state._emap_view || _state._view_type != 0 || domain() == nullptr) return;
    map_builder().erodibility(map_quads(ERODIBILITY_MAP));
    compile_map(ERODIBILITY_MAP);
}

void InterfaceCanvas::build_topography_map() {
    if (_state._view_3d || !_state._topo_view || _state._view_type != 0 || domain() == nullptr) return;
    map_builder().topography(map_quads(TOPOGRAPHY_MAP));
    compile_map(TOPOGRAPHY_MAP);
}

void InterfaceCanvas::build_channel_cells_map() {
    if (_state._zcut_view || _state._view_3d || !_state._show_disc_channel || _state._zslice_view ||
        _state._view_type != 0 || channel() == nullptr) {
        return;
    }
    map_builder().wet_cells(map_quads(CHANNEL_CELLS_MAP));
    // compile_map is bypassed because this map's list carries the ghost's banks in place of the
    // well crosses. replay_map can still draw it like the others.
    _maps[CHANNEL_CELLS_MAP].buffer.upload(map_quads(CHANNEL_CELLS_MAP));
    _lists[CHANNEL_CELLS_MAP].begin();
    glLineWidth(1);
    glColor3f(0, 0, 1);  // for the ghost's banks: the colour array leaves the current colour unknown
    if (const Channel* ghost = _source->ghost(); ghost != nullptr) draw_channel_map(*ghost, true);
    DisplayList::end();
}

// Issues GL calls directly, so the caller opens the list and sets the colour first. A ghost gets
// its two bank lines only; the real channel gets a filled band and, if asked for, its points.
void InterfaceCanvas::draw_channel_map(const Channel& channel, bool ghost) {
    std::vector<double> vertices;
    ChannelDrawing(channel).bankOutline(vertices);
    const size_t n = vertices.size() / 4;
    // Bank k: A(k) at 4k, B(k) at 4k + 2.
    const auto bank = [&vertices](size_t k, size_t side) {
        glVertex2d(vertices[4 * k + side], vertices[4 * k + side + 1]);
    };
    if (ghost) {
        glBegin(GL_LINES);
        // Written as k + 1 < n because n is unsigned: n - 1 would wrap round for an empty outline.
        // With no point or a single one nothing is drawn.
        for (size_t k = 0; k + 1 < n; ++k) {
            for (size_t side : {0, 2}) {
                bank(k, side);
                bank(k + 1, side);
            }
        }
        glEnd();
        return;
    }
    std::vector<double> veloc;
    channel.velocityPerturbations(veloc);
    // There must be one velocity for each group of four bank numbers, as veloc[k] is read below
    // without a bounds test.
    RAVOL_CHECK(4 * veloc.size() == vertices.size());
    glBegin(GL_QUAD_STRIP);
    // Inner bank pairs are sent twice. For three points the pairs run 0, 1, 1, 2, giving the quads
    // 0-1 and 1-2 with an empty one between them that covers nothing.
    for (size_t k = 0; k + 1 < n; ++k) {
        bank(k, 0);
        bank(k, 2);
        bank(k + 1, 0);
        bank(k + 1, 2);
    }
    glEnd();
    if (!_state._show_channel_points) return;
    const iParameters* parameters = KernelAccess::parameters();
    const double scale = parameters != nullptr && parameters->isTurbiditeOrLobe() ? 1e-4 : 1e-5;
    size_t k = 0;
    // k advances in step with the linked points, so the velocities must be in the order of first()
    // and next().
    for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next(), ++k) {
        setColor(linkModeColor(p->wellMode()));
        // The circle has its own glBegin and glEnd, which may not be nested, so it is finished
        // before the lines are opened. Setting the line width is likewise not allowed inside such
        // a pair.
        circleAround(*p);
        glLineWidth(1);
        glBegin(GL_LINES);
        if (const Well* well = p->getWell(); well != nullptr) {
            setWellColor(*well, false);
            glVertex2d(well->localPosition().get_abscissa(), well->localPosition().get_ordinate());
            glVertex2d(p->x(), p->y());
        }
        // The perturbation drawn as the bank shift of one iteration, stretched to be seen.
        const bool steered = p->wellMode() == 1 || p->wellMode() == 2;
        // The sign is kept: a negative perturbation points against the normal. The well's factor
        // counts only in modes 1 and 2; otherwise the factor is 1.
        const double length =
            scale * Network::SECONDS_PER_ITERATION * veloc[k] * (steered ? p->wellFactor() : 1);
        glVertex2d(p->x(), p->y());
        glVertex2d(p->x() + p->normal().get_abscissa() * length,
                   p->y() + p->normal().get_ordinate() * length);
        glEnd();
    }
}

void InterfaceCanvas::build_well_labels() {
    // Cleared before the tests, so that labels disappear once they are switched off or the view
    // turns 3-D.
    _well_labels.clear();
    if (_state._view_3d || domain() == nullptr || !_state._show_well_labels) return;
    // The scales are divisors below, so they start at 1 rather than undefined in case pixel_scale
    // can only log an error.
    double sx = 1;
    double sy = 1;
    pixel_scale(sx, sy);
    if (_state._view_type == 0) {
        build_aerial_well_labels(sx, sy);
    } else {
        build_section_well_labels(_state._view_type == 1, sx);
    }
}

void InterfaceCanvas::build_aerial_well_labels(double sx, double sy) {
    const Domain& dom = *domain();
    for (const auto& [i, j] : map_builder().well_columns()) {
        // Used without a null test, which relies on well_columns() giving only columns that hold a
        // well.
        const Well* well = dom.at(i, j)->getWell();
        const double x = i * dom.getDx();
        const double y = j * dom.getDy();
        // Wells with a parent are passed over here. The strict comparisons also drop a well lying
        // exactly on the window's edge.
        if (well->parent() != nullptr || !(_state._xmin._value < x && x < _state._xmax._value) ||
            !(_state._ymin._value < y && y < _state._ymax._value)) {
            continue;
        }
        // One and a half cells above the column's centre.
        const int py = clampedInt((y - _state._ymin._value) / sy + _state._vp_y + 1.5 * dom.getDy() / sy);
        const int px = clampedInt((x - _state._xmin._value) / sx + _state._vp_x);
        // In a canvas 600 pixels high, labels at 567 or above are left out.
        if (py >= _state._height - LABEL_TOP_MARGIN) continue;
        _well_labels.push_back({ViewColors::well(*well, true), {px, py, true, well->name()}});
    }
}

void InterfaceCanvas::build_section_well_labels(bool x_section, double sx) {
    const Domain& dom = *domain();
    const int count = x_section ? dom.getNy() : dom.getNx();
    std::set<std::string> labelled;
    for (int k = 0; k < count; ++k) {
        const int i = x_section ? _state._xsect_num - 1 : k;
        const int j = x_section ? k : _state._ysect_num - 1;
        // Leaving the loop altogether is right because k stays within the grid: a column outside
        // means the section's own index is outside, and that holds for the whole row.
        if (!dom.isInside(i, j)) return;
        const Well* well = dom.at(i, j)->getWell();
        if (well == nullptr) continue;
        // A deviated well is labelled once, by the name of the whole well.
        const Well& whole = well->parent() != nullptr ? *well->parent() : *well;
        // The set is keyed by name, and insert reports false for a repeat. The first column met
        // along the section therefore fixes the label's place, and wells sharing a name share one
        // label.
        if (!labelled.insert(whole.name()).second) continue;
        const double along =
            x_section ? j * dom.getDy() - _state._ymin._value : i * dom.getDx() - _state._xmin._value;
        // The colour comes from the well in this column, the text from the whole well. The height
        // is the same for all labels, 554 in a canvas 600 pixels high.
        _well_labels.push_back({ViewColors::well(*well, true),
                                {clampedInt(along / sx + _state._vp_x), _state._height - SECTION_LABEL_DEPTH,
                                 true, whole.name()}});
    }
}

}  // namespace ravol
