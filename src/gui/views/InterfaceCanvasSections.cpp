// The section views of a canvas: the columns of one grid line drawn unit by unit, the wells in the
// left half of their columns, the reference lines, the water of the wet cells and the channel's
// profile across the section.
#include <GL/gl.h>

#include <vector>

#include "gui/scene/SectionBuilder.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"

namespace ravol {
namespace {

/// Vertices (h, z) of a section picture, two numbers a vertex.
void vertices(const std::vector<double>& points) {
    // Testing k + 1 keeps the read inside the vector: a lone number at the end is dropped, so five
    // numbers give two vertices.
    for (size_t k = 0; k + 1 < points.size(); k += 2) glVertex2d(points[k], points[k + 1]);
}

}  // namespace

// Dereferences the domain and the colours unchecked, so callers test domain() before they come
// here.
SectionBuilder InterfaceCanvas::section_builder(bool x_section) const {
    return SectionBuilder(*domain(), _state, *_colors, _zcut_topo, x_section);
}

// The four builders called first test the view type themselves, so only those of the direction in
// view do any work. The channel's smooth profile then gets a list of its own, with the ghost in
// the same list and colour.
void InterfaceCanvas::build_section_lists() {
    build_x_section();
    build_y_section();
    build_x_section_channel_cells();
    build_y_section_channel_cells();
    const bool x_section = _state._view_type == 1;
    const Channel* ch = channel();
    if (_state._zcut_view || !_state._show_real_channel || ch == nullptr) return;
    _lists[x_section ? X_SECTION_CHANNEL : Y_SECTION_CHANNEL].begin();
    glColor3f(0, 0, 1);
    draw_section_channel(*ch, false, x_section);
    if (const Channel* ghost = _source->ghost(); ghost != nullptr)
        draw_section_channel(*ghost, true, x_section);
    DisplayList::end();
}

void InterfaceCanvas::build_x_section() {
    if (!_state._view_3d && _state._view_type == 1 && domain() != nullptr) build_section(true);
}

void InterfaceCanvas::build_y_section() {
    if (!_state._view_3d && _state._view_type == 2 && domain() != nullptr) build_section(false);
}

// The validity test and the geometry come before the list is opened, so the early return cannot
// leave a list open. _section is shared with the channel cells, hence it is drawn into this list
// before the other build fills it.
void InterfaceCanvas::build_section(bool x_section) {
    const SectionBuilder builder = section_builder(x_section);
    if (!builder.valid()) return;
    builder.deposits(_section, _source->_baseLevel, whitening_on());
    std::vector<double> points;
    builder.reference_points(points);
    _lists[x_section ? X_SECTION : Y_SECTION].begin();
    glLineWidth(1);
    _section.draw();
    // The reference level of each column, a white point at its centre.
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    vertices(points);
    glEnd();
    DisplayList::end();
}

void InterfaceCanvas::build_x_section_channel_cells() {
    if (_state._view_type == 1) build_section_channel_cells(true);
}

void InterfaceCanvas::build_y_section_channel_cells() {
    if (_state._view_type == 2) build_section_channel_cells(false);
}

void InterfaceCanvas::build_section_channel_cells(bool x_section) {
    // These conditions hold for both directions; the two callers above add only the view type.
    if (_state._zcut_view || _state._view_3d || !_state._show_disc_channel || channel() == nullptr) return;
    const SectionBuilder builder = section_builder(x_section);
    if (!builder.valid()) return;
    builder.wet_cells(_section);
    _lists[x_section ? X_SECTION_CHANNEL_CELLS : Y_SECTION_CHANNEL_CELLS].begin();
    glLineWidth(1);
    _section.draw();
    // The colour is set here because draw_section_channel sets none, and it applies to the ghost
    // drawn over the wet cells.
    glColor3f(0, 0, 1);
    if (const Channel* ghost = _source->ghost(); ghost != nullptr)
        draw_section_channel(*ghost, true, x_section);
    DisplayList::end();
}

void InterfaceCanvas::draw_x_section_channel(const Channel& channel, bool ghost) {
    draw_section_channel(channel, ghost, true);
}

void InterfaceCanvas::draw_y_section_channel(const Channel& channel, bool ghost) {
    draw_section_channel(channel, ghost, false);
}

// Draws in the current colour, into whatever list is open. It opens its own glBegin, so it must
// not be called between a glBegin and its glEnd. Both early returns come before that glBegin.
void InterfaceCanvas::draw_section_channel(const Channel& channel, bool ghost, bool x_section) {
    if (domain() == nullptr) return;
    const SectionBuilder builder = section_builder(x_section);
    if (!builder.valid()) return;
    glLineWidth(1);
    std::vector<double> points;
    // The ghost's points are read two vertices to a line, the real channel's four vertices to a
    // quad, so each profile needs its matching mode.
    if (ghost) {
        builder.ghost_profile(channel, points);
        glBegin(GL_LINES);
    } else {
        builder.channel_profile(channel, points);
        glBegin(GL_QUADS);
    }
    vertices(points);
    glEnd();
}

}  // namespace ravol
