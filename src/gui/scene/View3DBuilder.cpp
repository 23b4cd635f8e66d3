/*
 * Builds the meshes of the 3D view: point-bar bodies, water, the channel surface and the deposit
 * surface. Horizontal positions are mapped into the frame given by normalized_frame and elevations
 * are scaled by height, so the meshes line up; a new mesh must use the same two conversions. Apart
 * from the channel, everything is limited to the block of columns chosen in the view, through
 * block_range. The deposit surface takes its node heights from surface_nodes and its colours from
 * each column.
 */
#include "gui/scene/View3DBuilder.h"

#include <algorithm>

#include "gui/scene/MeshBatch.h"
#include "gui/scene/PointBarBlock.h"
#include "gui/scene/ViewColors.h"
#include "gui/scene/ViewState.h"
#include "kernel/channel/ChannelDrawing.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

using Vertex = MeshBatch::Vertex;

const RGBColor WATER{0, 0, 1};

}  // namespace

View3DBuilder::View3DBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors,
                             const Topo& zcut, bool whiten, double z_divisor)
    : _domain(domain),
      _view(view),
      _colors(colors),
      _shown(view, zcut),
      _whiten(whiten),
      _z_divisor(z_divisor) {}

// The longer side of the view spans -1 to 1 and the shorter one is centred on zero. A view
// coordinate maps to (x - xmin) * scale + offset. Both extents are divisors, so neither may be
// zero.
void View3DBuilder::normalized_frame(const ViewState& view, Point2D& offset, Point2D& scale) {
    const double rx = view._xmax._value - view._xmin._value;
    const double ry = view._ymax._value - view._ymin._value;
    offset = ry > rx ? Point2D(-1 + (ry - rx) / (2 * ry), -1) : Point2D(-1, -1 + (rx - ry) / (2 * rx));
    scale = Point2D(-2 * offset.get_abscissa() / rx, -2 * offset.get_ordinate() / ry);
}

double View3DBuilder::height(double z) const {
    return z * _view._exag_3d._value / _z_divisor;
}

// The limits are clamped to the grid but not put in order, so a reversed range can stay reversed,
// which makes the callers' loops do nothing. The domain needs at least one column each way, as
// std::clamp requires ordered bounds.
void View3DBuilder::block_range(int& imin, int& imax, int& jmin, int& jmax) const {
    imin = std::clamp(_view._cube_imin._value, 0, _domain.getNx() - 1);
    imax = std::clamp(_view._cube_imax._value, 0, _domain.getNx() - 1);
    jmin = std::clamp(_view._cube_jmin._value, 0, _domain.getNy() - 1);
    jmax = std::clamp(_view._cube_jmax._value, 0, _domain.getNy() - 1);
}

void View3DBuilder::point_bars(uint8_t point_bar, PointBarBlock& block) const {
    Point2D offset;
    Point2D scale;
    normalized_frame(_view, offset, scale);
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    block.clear(jmax - jmin + 1);
    for (int i = imin; i <= imax; ++i) {
        // Columns go in with j running fastest, the order in which PointBarBlock numbers them.
        for (int j = jmin; j <= jmax; ++j) add_point_bar_cells(*_domain.at(i, j), point_bar, block);
    }
    const double cx = scale.get_abscissa() * _domain.getDx();
    const double cy = scale.get_ordinate() * _domain.getDy();
    // The origin is moved by the block's first indices, because the block counts its columns from
    // zero.
    block.build_faces(offset.get_abscissa() + imin * cx, offset.get_ordinate() + jmin * cy, cx, cy);
}

void View3DBuilder::add_point_bar_cells(const DepositionSet& column, uint8_t point_bar,
                                        PointBarBlock& block) const {
    // Needed even for a column without point bars, or every later column would shift by one place.
    block.next_column();
    const std::vector<DepositionUnit>& units = column.units();
    // Signed, so that gaps adding up to more than the column's age give a negative start instead
    // of wrapping; the age is raised to zero when a colour is looked up.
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
        const RGBColor c =
            drawn ? _colors.sampleColor(unit._facies, static_cast<uint32_t>(std::max<int64_t>(age, 0)),
                                        _view._coding)
                  : RGBColor{};
        // Two point-bar units of thickness 3 and 2 in one colour become a single cell of 5;
        // another colour, another facies or a unit without thickness ends the cell.
        const bool same = open && drawn && c._red == open_color._red && c._green == open_color._green &&
                          c._blue == open_color._blue;
        if (open && !same) {
            // z is still the base of the current unit here, so it is the top of the open cell. A
            // cell opened next takes the same value, which build_faces needs to find the two
            // touching.
            block.add(low, height(z), open_color);
            open = false;
        }
        if (drawn && !open) {
            low = height(z);
            open = true;
            open_color = c;
        }
        z = top;
    }
    // A cell still open at the column's top has no later unit to close it.
    if (open) block.add(low, height(z), open_color);
}

void View3DBuilder::water(MeshBatch& mesh) const {
    Point2D offset;
    Point2D scale;
    normalized_frame(_view, offset, scale);
    const double cx = scale.get_abscissa() * _domain.getDx();
    const double cy = scale.get_ordinate() * _domain.getDy();
    mesh.clear();
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    for (int i = imin; i <= imax; ++i) {
        for (int j = jmin; j <= jmax; ++j) {
            const DepositionSet& column = *_domain.at(i, j);
            if (!(column.getWaterDepth() > 0)) continue;
            const double x0 = offset.get_abscissa() + i * cx;
            const double y0 = offset.get_ordinate() + j * cy;
            mesh.box(Vertex{x0, y0, height(column.getTop(false))},
                     Vertex{x0 + cx, y0 + cy, height(column.getTop(true))}, WATER);
        }
    }
}

void View3DBuilder::channel_surface(const Channel& channel, int samples, MeshBatch& mesh) const {
    std::vector<double> points;
    // The lambda below converts only x and y, so the elevations must come out of this call already
    // scaled, through height(1).
    ChannelDrawing(channel).surfaceVertices(samples, points, height(1));
    Point2D offset;
    Point2D scale;
    normalized_frame(_view, offset, scale);
    const auto at = [&](size_t section, int k) {
        // Vertices are stored section by section, three values each: with 20 samples, sample 3 of
        // section 2 begins at 3 * (2 * 20 + 3) = 129.
        const size_t n = 3 * (section * static_cast<size_t>(samples) + static_cast<size_t>(k));
        return Vertex{(points[n] - _view._xmin._value) * scale.get_abscissa() + offset.get_abscissa(),
                      (points[n + 1] - _view._ymin._value) * scale.get_ordinate() + offset.get_ordinate(),
                      points[n + 2]};
    };
    const size_t sections = points.size() / (3 * static_cast<size_t>(samples));
    mesh.clear();
    for (size_t s = 0; s + 1 < sections; ++s) {
        for (int k = 0; k + 1 < samples; ++k) {
            const Vertex n = MeshBatch::normal(at(s, k), at(s, k + 1), at(s + 1, k));
            mesh.quad(at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1), n, WATER);
        }
        // This quad joins the two ends of the sampled profile as a lid, with a normal pointing
        // straight up.
        mesh.quad(at(s, samples - 1), at(s + 1, samples - 1), at(s + 1, 0), at(s, 0), Vertex{0, 0, 1}, WATER);
    }
}

void View3DBuilder::surface(MeshBatch& mesh) const {
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    block_range(imin, imax, jmin, jmax);
    mesh.clear();
    if (imin > imax || jmin > jmax) return;
    const int ni = imax - imin + 1;
    const int nj = jmax - jmin + 1;
    const std::vector<double> nodes = surface_nodes(imin, jmin, ni, nj);
    Point2D offset;
    Point2D scale;
    normalized_frame(_view, offset, scale);
    const double cx = scale.get_abscissa() * _domain.getDx();
    const double cy = scale.get_ordinate() * _domain.getDy();
    // Nodes lie half a column before the column centres: with _xmin at half a column below zero,
    // the node of index 0 falls on the frame's offset.
    const double x0 = offset.get_abscissa() - (_view._xmin._value / _domain.getDx() + 0.5) * cx;
    const double y0 = offset.get_ordinate() - (_view._ymin._value / _domain.getDy() + 0.5) * cy;
    const auto node = [&](int a, int b) {
        return Vertex{x0 + (imin + a) * cx, y0 + (jmin + b) * cy,
                      nodes[static_cast<size_t>(a) * static_cast<size_t>(nj + 1) + static_cast<size_t>(b)]};
    };
    const double zmin = _view._topo_view ? _domain.getSurfaceMin() : 0;
    const double zmax = _view._topo_view ? _domain.getZMax() : 0;
    for (int a = 0; a < ni; ++a) {
        for (int b = 0; b < nj; ++b) {
            const DepositionSet& column = *_domain.at(imin + a, jmin + b);
            Facies facies;
            uint32_t age = 0;
            _shown.at(column, imin + a, jmin + b, facies, age);
            const double top = _view._zcut_view ? _shown.zcut_level(imin + a, jmin + b) : column.getTop(true);
            // Topography wins over erodibility, and erodibility over the facies colours.
            RGBColor c = _view._topo_view   ? ViewColors::topography(top, zmin, zmax)
                         : _view._emap_view ? ViewColors::erodibility(column.erodibility())
                                            : _colors.sampleColor(facies, age, _view._coding);
            if (_whiten && column.getTop(false) > column._zlimit) c = ViewColors::whitened(c);
            // Four averaged corners are seldom in one plane, so each column is split into two
            // triangles along one diagonal, both counterclockwise seen from above.
            mesh.triangle(node(a, b), node(a + 1, b), node(a + 1, b + 1), c);
            mesh.triangle(node(a + 1, b + 1), node(a, b + 1), node(a, b), c);
        }
    }
}

std::vector<double> View3DBuilder::surface_nodes(int imin, int jmin, int ni, int nj) const {
    const bool surface = _view._show_true_topo;
    // Beyond the grid the kernel extrapolates toward its border values, once they are known; a
    // domain without them repeats its border columns.
    const bool borders = surface ? _domain.getBorderSurfaceMin() != UNDEFINED_REAL &&
                                       _domain.getBorderSurfaceMax() != -UNDEFINED_REAL
                                 : _domain.getBorderAlteredMin() != UNDEFINED_REAL &&
                                       _domain.getBorderAlteredMax() != -UNDEFINED_REAL;
    const auto columnValue = [&](int i, int j) {
        // The cut surface holds no values beyond the grid: its border ones stand for them.
        if (_view._zcut_view) return _shown.zcut_level(i, j);
        if (!borders) {
            i = std::clamp(i, 0, _domain.getNx() - 1);
            j = std::clamp(j, 0, _domain.getNy() - 1);
        }
        return _domain.getExtrapolatedElevation(surface, false, i, j, 0, 0, true);
    };
    // Column values around the block, one ring wider on every side.
    const auto wi = static_cast<size_t>(ni + 2);
    const auto wj = static_cast<size_t>(nj + 2);
    // A block of 3 by 2 columns needs 5 by 4 column values and yields 4 by 3 nodes.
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
            // Columns sharing a corner use one mean, so the surface has no gaps: 10, 12, 14 and 16
            // give 13 before scaling.
            const double mean = (columns[a * wj + b] + columns[a * wj + b + 1] + columns[(a + 1) * wj + b] +
                                 columns[(a + 1) * wj + b + 1]) /
                                4;
            nodes[a * (wj - 1) + b] = height(mean);
        }
    }
    return nodes;
}

}  // namespace ravol
