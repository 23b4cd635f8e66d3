// The 3-D view of a canvas: the deposit surface as a lit triangle mesh or the point-bar units as
// solid cells, the channel's wet cells and bed surface, the domain box with its axis letters, north
// pointer and flow arrow, the extrapolated domain with the channel entry points, and the section
// planes. Horizontally in the normalised frame, vertically relative elevation x _exag_3d / _z_divisor.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/shell/KernelAccess.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/MeshBatch.h"
#include "gui/views/ViewColors.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelDrawing.h"
#include "kernel/channel/EntryPoints.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/parameters/Constants.h"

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

const RGBColor WATER{0, 0, 1};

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

double InterfaceCanvas::height_3d(double z) const {
    return z * _exag_3d._value / _z_divisor;
}

void InterfaceCanvas::block_range(int& imin, int& imax, int& jmin, int& jmax) const {
    const Domain& dom = *domain();
    imin = std::clamp(_cube_imin._value, 0, dom.getNx() - 1);
    imax = std::clamp(_cube_imax._value, 0, dom.getNx() - 1);
    jmin = std::clamp(_cube_jmin._value, 0, dom.getNy() - 1);
    jmax = std::clamp(_cube_jmax._value, 0, dom.getNy() - 1);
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
    const Domain* dom = domain();
    uint8_t point_bar = 0;
    if (!_view_3d || dom == nullptr || !_show_block || !FaciesRegistry::instance().findCode("PB", point_bar))
        return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    _point_bars.clear(jmax - jmin + 1);
    for (int i = imin; i <= imax; ++i) {
        for (int j = jmin; j <= jmax; ++j) add_point_bar_cells(*dom->at(i, j), point_bar);
    }
    const double cx = scale.get_abscissa() * dom->getDx();
    const double cy = scale.get_ordinate() * dom->getDy();
    _point_bars.build_faces(offset.get_abscissa() + imin * cx, offset.get_ordinate() + jmin * cy, cx, cy);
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

void InterfaceCanvas::add_point_bar_cells(const DepositionSet& column, uint8_t point_bar) {
    _point_bars.next_column();
    const std::vector<DepositionUnit>& units = column.units();
    int64_t age = column.age();
    for (const DepositionUnit& unit : units) age -= unit.age_delta();
    double z = column.getBottom();
    // Point-bar units stand at their true elevations; touching units of one colour make one cell.
    bool open = false;
    RGBColor open_color;
    double low = 0;
    for (const DepositionUnit& unit : units) {
        age += unit.age_delta();
        const double top = z + unit.thickness();
        const bool drawn = unit._facies.code() == point_bar && unit.thickness() > 0;
        const RGBColor c = drawn
                               ? _colors->sampleColor(
                                     unit._facies, static_cast<uint32_t>(std::max<int64_t>(age, 0)), _coding)
                               : RGBColor{};
        const bool same = open && drawn && c._red == open_color._red && c._green == open_color._green &&
                          c._blue == open_color._blue;
        if (open && !same) {
            _point_bars.add(low, height_3d(z), open_color);
            open = false;
        }
        if (drawn && !open) {
            low = height_3d(z);
            open = true;
            open_color = c;
        }
        z = top;
    }
    if (open) _point_bars.add(low, height_3d(z), open_color);
}

void InterfaceCanvas::build_channel_cubes() {
    const Domain* dom = domain();
    if (!_view_3d || _zcut_view || !_show_disc_channel || channel() == nullptr) return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const double cx = scale.get_abscissa() * dom->getDx();
    const double cy = scale.get_ordinate() * dom->getDy();
    _mesh.clear();
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    for (int i = imin; i <= imax; ++i) {
        for (int j = jmin; j <= jmax; ++j) {
            const DepositionSet& column = *dom->at(i, j);
            if (!(column.getWaterDepth() > 0)) continue;
            const double x0 = offset.get_abscissa() + i * cx;
            const double y0 = offset.get_ordinate() + j * cy;
            _mesh.box(Vertex{x0, y0, height_3d(column.getTop(false))},
                      Vertex{x0 + cx, y0 + cy, height_3d(column.getTop(true))}, WATER);
        }
    }
    _lists[CHANNEL_CUBES].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::build_channel_surface() {
    const Channel* ch = channel();
    if (!_view_3d || _zcut_view || !_show_real_channel || ch == nullptr || domain() == nullptr) return;
    std::vector<double> samples;
    ChannelDrawing(*ch).surfaceVertices(SURFACE_SAMPLES, samples, height_3d(1));
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const Frame frame{_xmin._value, _ymin._value, offset, scale};
    const auto at = [&](size_t section, int k) {
        const size_t n = 3 * (section * SURFACE_SAMPLES + static_cast<size_t>(k));
        return Vertex{frame.x(samples[n]), frame.y(samples[n + 1]), samples[n + 2]};
    };
    const size_t sections = samples.size() / (3 * SURFACE_SAMPLES);
    _mesh.clear();
    for (size_t s = 0; s + 1 < sections; ++s) {
        for (int k = 0; k + 1 < SURFACE_SAMPLES; ++k) {
            const Vertex n = MeshBatch::normal(at(s, k), at(s, k + 1), at(s + 1, k));
            _mesh.quad(at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1), n, WATER);
        }
        _mesh.quad(at(s, SURFACE_SAMPLES - 1), at(s + 1, SURFACE_SAMPLES - 1), at(s + 1, 0), at(s, 0),
                   Vertex{0, 0, 1}, WATER);
    }
    _lists[CHANNEL_SURFACE].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::build_domain_box() {
    const Domain* dom = domain();
    if (!_view_3d || dom == nullptr || !_show_cube) return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const double zlo = height_3d(_zmin._value);
    const double zhi = height_3d(_zmax._value);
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
    if (!_view_3d || domain() == nullptr) return;
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    _mesh.clear();
    if (imin <= imax && jmin <= jmax) add_surface_cells(imin, jmin, imax - imin + 1, jmax - jmin + 1);
    _lists[TOPOGRAPHY_SURFACE].begin();
    _mesh.draw();
    DisplayList::end();
}

void InterfaceCanvas::add_surface_cells(int imin, int jmin, int ni, int nj) {
    const Domain& dom = *domain();
    const std::vector<double> nodes = surface_nodes(imin, jmin, ni, nj);
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const double cx = scale.get_abscissa() * dom.getDx();
    const double cy = scale.get_ordinate() * dom.getDy();
    const double x0 = offset.get_abscissa() - (_xmin._value / dom.getDx() + 0.5) * cx;
    const double y0 = offset.get_ordinate() - (_ymin._value / dom.getDy() + 0.5) * cy;
    const auto node = [&](int a, int b) {
        return Vertex{x0 + (imin + a) * cx, y0 + (jmin + b) * cy,
                      nodes[static_cast<size_t>(a) * static_cast<size_t>(nj + 1) + static_cast<size_t>(b)]};
    };
    const double zmin = _topo_view ? dom.getSurfaceMin() : 0;
    const double zmax = _topo_view ? dom.getZMax() : 0;
    const bool whiten = whitening_on();
    for (int a = 0; a < ni; ++a) {
        for (int b = 0; b < nj; ++b) {
            const DepositionSet& column = *dom.at(imin + a, jmin + b);
            Facies facies;
            uint32_t age = 0;
            shown_deposit(column, imin + a, jmin + b, facies, age);
            const double top = _zcut_view ? zcut_level(imin + a, jmin + b) : column.getTop(true);
            RGBColor c = _topo_view   ? topography_color(top, zmin, zmax)
                         : _emap_view ? erodibility_color(column.erodibility())
                                      : _colors->sampleColor(facies, age, _coding);
            if (whiten && column.getTop(false) > column._zlimit) c = ViewColors::whitened(c);
            _mesh.triangle(node(a, b), node(a + 1, b), node(a + 1, b + 1), c);
            _mesh.triangle(node(a + 1, b + 1), node(a, b + 1), node(a, b), c);
        }
    }
}

std::vector<double> InterfaceCanvas::surface_nodes(int imin, int jmin, int ni, int nj) const {
    const Domain& dom = *domain();
    const bool surface = _show_true_topo;
    // Beyond the grid the kernel extrapolates toward its border values, once they are known; a
    // domain without them repeats its border columns.
    const bool borders =
        surface ? dom.getBorderSurfaceMin() != UNDEFINED_REAL && dom.getBorderSurfaceMax() != -UNDEFINED_REAL
                : dom.getBorderAlteredMin() != UNDEFINED_REAL && dom.getBorderAlteredMax() != -UNDEFINED_REAL;
    const auto columnValue = [&](int i, int j) {
        // The cut surface holds no values beyond the grid: its border ones stand for them.
        if (_zcut_view) return zcut_level(i, j);
        if (!borders) {
            i = std::clamp(i, 0, dom.getNx() - 1);
            j = std::clamp(j, 0, dom.getNy() - 1);
        }
        return dom.getExtrapolatedElevation(surface, false, i, j, 0, 0, true);
    };
    // Column values around the block, one ring wider on every side.
    const auto wi = static_cast<size_t>(ni + 2);
    const auto wj = static_cast<size_t>(nj + 2);
    std::vector<double> columns(wi * wj);
    for (size_t a = 0; a < wi; ++a) {
        for (size_t b = 0; b < wj; ++b) {
            columns[a * wj + b] = columnValue(imin - 1 + static_cast<int>(a), jmin - 1 + static_cast<int>(b));
        }
    }
    // Node (a, b) is the corner shared by columns a - 1 and a, b - 1 and b of the block.
    std::vector<double> nodes((wi - 1) * (wj - 1));
    for (size_t a = 0; a + 1 < wi; ++a) {
        for (size_t b = 0; b + 1 < wj; ++b) {
            const double mean = (columns[a * wj + b] + columns[a * wj + b + 1] + columns[(a + 1) * wj + b] +
                                 columns[(a + 1) * wj + b + 1]) /
                                4;
            nodes[a * (wj - 1) + b] = height_3d(mean);
        }
    }
    return nodes;
}

void InterfaceCanvas::build_extrapolated_domain() {
    Domain* dom = domain();
    if (!_view_3d || dom == nullptr || !_show_extrapolated) return;
    Point2D offset;
    Point2D scale;
    normalized_frame(offset, scale);
    const Frame frame{_xmin._value, _ymin._value, offset, scale};
    const double z = height_3d(_zmax._value);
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
    if (!_view_3d || dom == nullptr || !_show_cursors || _view_type != 0) return;
    // Placed on the whole grid, not the view window, so that a zoom leaves the planes in place.
    const int nx = dom->getNx();
    const int ny = dom->getNy();
    const double rx = nx * dom->getDx();
    const double ry = ny * dom->getDy();
    const double fx = ry > rx ? -1 + (ry - rx) / (2 * ry) : -1;
    const double fy = ry > rx ? -1 : -1 + (rx - ry) / (2 * rx);
    const double s = _exag_3d._value / _z_divisor;
    const double v = 0.1 * (_zmax._value - _zmin._value) * s;
    const double zh = _zmax._value * s + v;
    const double zl = _zmin._value * s - v;
    const double x = fx + (_xsect_num - 0.5) * (-2 * fx / nx);
    const double y = fy + (_ysect_num - 0.5) * (-2 * fy / ny);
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
