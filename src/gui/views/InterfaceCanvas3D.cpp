// The 3-D view of a canvas: the deposit surface as a lit triangle mesh or the point-bar units as
// solid cells, the channel's wet cells and bed surface, the domain box with its axis letters, north
// pointer and flow arrow, the extrapolated domain with the channel entry points, and the section
// planes. Horizontally in the normalised frame, vertically relative elevation x _exag_3d / _z_divisor.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/scene/MeshBatch.h"
#include "gui/scene/View3DBuilder.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/EntryPoints.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {
namespace {

using Vertex = MeshBatch::Vertex;

/// Samples across a cross-section of the channel's bed surface.
constexpr int SURFACE_SAMPLES = 9;
/// Edge of the bars that draw the axis letters X and Y.
constexpr double LETTER_BAR = 0.12;
/// Radius of an entry point's sphere per unit of weight, by system type.
constexpr double TURBIDITE_ENTRY_RADIUS = 0.001;
constexpr double FLUVIAL_ENTRY_RADIUS = 0.01;

/// Places view points [m] in the normalised frame.
struct Frame {
    double xmin;
    double ymin;
    Point2D offset;
    Point2D scale;

    double x(double vx) const { return (vx - xmin) * scale.get_abscissa() + offset.get_abscissa(); }
    double y(double vy) const { return (vy - ymin) * scale.get_ordinate() + offset.get_ordinate(); }
};

/// The twelve edges of the box [-hx, hx] x [-hy, hy] x [zlo, zhi], as one batch of lines.
void wireBox(double hx, double hy, double zlo, double zhi) {
    glBegin(GL_LINES);
    for (const double z : {zlo, zhi}) {
        glVertex3d(-hx, -hy, z);
        glVertex3d(hx, -hy, z);
        glVertex3d(hx, -hy, z);
        glVertex3d(hx, hy, z);
        glVertex3d(hx, hy, z);
        glVertex3d(-hx, hy, z);
        glVertex3d(-hx, hy, z);
        glVertex3d(-hx, -hy, z);
    }
    for (const double x : {-hx, hx}) {
        for (const double y : {-hy, hy}) {
            glVertex3d(x, y, zlo);
            glVertex3d(x, y, zhi);
        }
    }
    glEnd();
}

/// One bar of an axis letter: a cube of the given edge stretched ten times along z, turned about y.
void letterBar(double edge, double angle) {
    glPushMatrix();
    glRotated(angle, 0, 1, 0);
    glScaled(0.1, 0.1, 1);
    glutSolidCube(edge);
    glPopMatrix();
}

/// The letters O, X and Y at the corners of the box's base, at height zl.
void axisLetters(double zl) {
    glColor3f(0, 0, 0);
    glPushMatrix();
    glTranslated(-1, -1, zl);
    glRotated(90, 1, 0, 0);
    glutSolidTorus(0.01, 0.05, 4, 20);
    glPopMatrix();
    glPushMatrix();
    glTranslated(1, -1, zl);
    letterBar(LETTER_BAR, 45);
    letterBar(LETTER_BAR, -45);
    glPopMatrix();
    glPushMatrix();
    glTranslated(-1, 1, zl);
    letterBar(LETTER_BAR, 45);
    glTranslated(-0.03, 0, 0.03);
    letterBar(LETTER_BAR / 2, -45);
    glPopMatrix();
}

/// A cone at the corner (-1, -1) of the box's top, pointing north of a grid turned by `rotation`
/// degrees counter-clockwise.
void northPointer(double zt, double rotation) {
    glColor3f(0.1F, 0.1F, 0.1F);
    glPushMatrix();
    glTranslated(-1, -1, zt);
    glRotated(90 - rotation, 0, 0, 1);
    glRotated(90, 0, 1, 0);
    glScaled(0.1, 0.1, 1);
    glutSolidCone(0.4, 0.2, 10, 10);
    glPopMatrix();
}

/// An arrow from the corner (-1, -1) of the box's top, turned by the flow direction.
void flowArrow(double zt, double cosine, double sine) {
    const auto turned = [&](double x, double y) {
        glVertex3d(-1 + x * cosine - y * sine, -1 + x * sine + y * cosine, zt);
    };
    glColor3f(0, 1, 0.7F);
    glLineWidth(2);
    glBegin(GL_LINES);
    turned(0, 0);
    turned(0.25, 0);
    turned(0.15, 0.05);
    turned(0.25, 0);
    turned(0.15, -0.05);
    turned(0.25, 0);
    glEnd();
    glLineWidth(1);
}

}  // namespace

View3DBuilder InterfaceCanvas::view3d_builder() const {
    return View3DBuilder(*domain(), _state, *_colors, _zcut_topo, whitening_on(), _z_divisor);
}

void InterfaceCanvas::build_3d_lists() {
    build_domain_box();
    build_deposit_cubes();
    build_extrapolated_domain();
    build_section_planes();
    build_channel_cubes();
    build_channel_surface();
    build_topography_surface();
}

void InterfaceCanvas::build_deposit_cubes() {
    uint8_t point_bar = 0;
    if (!_state._view_3d || domain() == nullptr || !_state._show_block ||
        !FaciesRegistry::instance().findCode("PB", point_bar)) {
        return;
    }
    view3d_builder().point_bars(point_bar, _point_bars);
    for (int d = 0; d < PointBarBlock::DIRECTIONS; ++d) {
        _point_bar_faces[static_cast<size_t>(d)].upload(_point_bars.faces(d));
    }
}

void InterfaceCanvas::replay_point_bar_cells() const {
    // The eye in the block's frame, the model view being a rotation and a translation.
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const Vertex eye{-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                     -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                     -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
    // The cells are closed solids seen from outside: faces turned away never show.
    glEnable(GL_CULL_FACE);
    for (int d = 0; d < PointBarBlock::DIRECTIONS; ++d) {
        if (!_point_bars.faces_away(d, eye)) _point_bar_faces[static_cast<size_t>(d)].draw();
    }
    glDisable(GL_CULL_FACE);
}

void InterfaceCanvas::build_channel_cubes() {
    if (!_state._view_3d || _state._zcut_view || !_state._show_disc_channel || channel() == nullptr) return;
    view3d_builder().water(_mesh);
    _lists[CHANNEL_CUBES].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::build_channel_surface() {
    const Channel* ch = channel();
    if (!_state._view_3d || _state._zcut_view || !_state._show_real_channel || ch == nullptr ||
        domain() == nullptr)
        return;
    view3d_builder().channel_surface(*ch, SURFACE_SAMPLES, _mesh);
    _lists[CHANNEL_SURFACE].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::build_domain_box() {
    const Domain* dom = domain();
    if (!_state._view_3d || dom == nullptr || !_state._show_cube) return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const View3DBuilder builder = view3d_builder();
    const double zlo = builder.height(_state._zmin._value);
    const double zhi = builder.height(_state._zmax._value);
    _lists[DOMAIN_BOX].begin();
    // Lit lines face the sky, whatever list came before.
    glNormal3f(0, 0, 1);
    glColor3f(0, 0, 0);
    glLineWidth(1);
    wireBox(-offset.get_abscissa(), -offset.get_ordinate(), zlo, zhi);
    axisLetters(zlo - 0.1);
    northPointer(zhi - 0.1, dom->getRotation());
    flowArrow(zhi - 0.1, dom->getFlowCos(), dom->getFlowSin());
    DisplayList::end();
}

void InterfaceCanvas::build_topography_surface() {
    // The block's cells stand in for the surface.
    if (!_state._view_3d || domain() == nullptr || _state._show_block) return;
    view3d_builder().surface(_mesh);
    _lists[TOPOGRAPHY_SURFACE].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::build_extrapolated_domain() {
    Domain* dom = domain();
    if (!_state._view_3d || dom == nullptr || !_state._show_extrapolated) return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const Frame frame{_state._xmin._value, _state._ymin._value, offset, scale};
    const double z = view3d_builder().height(_state._zmax._value);
    const iParameters* parameters = KernelAccess::parameters();
    const double radius = parameters != nullptr && parameters->isTurbiditeOrLobe() ? TURBIDITE_ENTRY_RADIUS
                                                                                   : FLUVIAL_ENTRY_RADIUS;
    _lists[EXTRAPOLATED_DOMAIN].begin();
    glNormal3f(0, 0, 1);
    glColor3f(1, 0, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    for (const Point2D& corner : dom->getFlowRectangle()) {
        glVertex3d(frame.x(corner.get_abscissa()), frame.y(corner.get_ordinate()), z);
    }
    glEnd();
    glColor3f(1, 0, 0);
    // The network gives its entry points to be picked from; drawing them only reads them.
    for (const EntryPoints::Entry& entry : const_cast<Network*>(_source)->entries().entries()) {
        const Point2D local = dom->indexToLocal(entry.i, entry.j);
        glPushMatrix();
        glTranslated(frame.x(local.get_abscissa()), frame.y(local.get_ordinate()), z);
        glutSolidSphere((entry.weight + 1e-6) * radius, 20, 20);
        glPopMatrix();
    }
    DisplayList::end();
}

void InterfaceCanvas::build_section_planes() {
    const Domain* dom = domain();
    if (!_state._view_3d || dom == nullptr || !_state._show_cursors || _state._view_type != 0) return;
    // Placed on the whole grid, not the view window, so that a zoom leaves the planes in place.
    const int nx = dom->getNx();
    const int ny = dom->getNy();
    const double rx = nx * dom->getDx();
    const double ry = ny * dom->getDy();
    const double fx = ry > rx ? -1 + (ry - rx) / (2 * ry) : -1;
    const double fy = ry > rx ? -1 : -1 + (rx - ry) / (2 * rx);
    const double s = _state._exag_3d._value / _z_divisor;
    const double v = 0.1 * (_state._zmax._value - _state._zmin._value) * s;
    const double zh = _state._zmax._value * s + v;
    const double zl = _state._zmin._value * s - v;
    const double x = fx + (_state._xsect_num - 0.5) * (-2 * fx / nx);
    const double y = fy + (_state._ysect_num - 0.5) * (-2 * fy / ny);
    _lists[SECTION_PLANES].begin();
    glColor4f(1, 0, 0, 0.5F);
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glVertex3d(x, fy, zh);
    glVertex3d(x, -fy, zh);
    glVertex3d(x, -fy, zl);
    glVertex3d(x, fy, zl);
    glNormal3f(0, 1, 0);
    glVertex3d(fx, y, zh);
    glVertex3d(-fx, y, zh);
    glVertex3d(-fx, y, zl);
    glVertex3d(fx, y, zl);
    glEnd();
    DisplayList::end();
}

}  // namespace ravol
