/*
 * Stores stacks of coloured cells column by column and turns them into six meshes, one for each
 * face direction, leaving out the faces hidden between touching cells. After clear, each column is
 * opened with next_column before its cells are added from the bottom up, in rows of nj columns;
 * build_faces then fills the meshes. It also records how near each direction's faces come, which
 * faces_away uses to tell whether a whole mesh is turned from the eye.
 */
#include "gui/scene/PointBarBlock.h"

#include <algorithm>
#include <limits>

namespace ravol {
namespace {

using Vertex = MeshBatch::Vertex;

// Halving a direction gives its axis and an even number means the negative side, as normalOf and
// along rely on: NORTH, 3, is axis 1 on the positive side.
constexpr int WEST = 0;
constexpr int EAST = 1;
constexpr int SOUTH = 2;
constexpr int NORTH = 3;
constexpr int BELOW = 4;
constexpr int ABOVE = 5;

/// The outward normal of a direction.
Vertex normalOf(int direction) {
    Vertex n;
    double* axes[] = {&n.x, &n.y, &n.z};
    *axes[direction / 2] = direction % 2 == 0 ? -1 : 1;
    return n;
}

/// The coordinate of a point along a direction, signed by it.
double along(int direction, const Vertex& v) {
    const double axes[] = {v.x, v.y, v.z};
    const double c = axes[direction / 2];
    return direction % 2 == 0 ? -c : c;
}

}  // namespace

void PointBarBlock::clear(int nj) {
    _nj = nj > 0 ? nj : 1;
    _cells.clear();
    _first.assign(1, 0);
}

void PointBarBlock::next_column() {
    // _first holds where each column's cells begin, plus a closing end. A column of two cells
    // followed by an empty one gives 0, 2, 2, as add moves only the last entry.
    _first.push_back(_cells.size());
}

void PointBarBlock::add(double low, double high, const RGBColor& color) {
    _cells.push_back(Cell{low, high, color});
    _first.back() = _cells.size();
}

std::span<const PointBarBlock::Cell> PointBarBlock::column(int a, int b) const {
    const size_t columns = _first.size() - 1;
    // b must be checked by itself, since b equal to _nj would land on the first column of the next
    // row. The empty span for a column outside the block makes the block's outer sides drawn in
    // full.
    if (a < 0 || b < 0 || b >= _nj) return {};
    const size_t n = static_cast<size_t>(a) * static_cast<size_t>(_nj) + static_cast<size_t>(b);
    if (n >= columns) return {};
    return std::span<const Cell>(_cells).subspan(_first[n], _first[n + 1] - _first[n]);
}

void PointBarBlock::reach(int direction, double position) {
    double& nearest = _nearest[static_cast<size_t>(direction)];
    nearest = std::min(nearest, position);
}

// An eye level with or behind the innermost face of a direction sees none of them from the front.
// A direction without faces keeps infinity and so faces away from any finite eye.
bool PointBarBlock::faces_away(int direction, const Vertex& eye) const {
    return along(direction, eye) <= _nearest[static_cast<size_t>(direction)];
}

void PointBarBlock::side(int direction, const Cell& cell, std::span<const Cell> neighbour, const Vertex& p,
                         const Vertex& q, bool up_first) {
    MeshBatch& mesh = _faces[static_cast<size_t>(direction)];
    const Vertex normal = normalOf(direction);
    bool drawn = false;
    const auto part = [&](double lo, double hi) {
        const Vertex pl{p.x, p.y, lo};
        const Vertex ph{p.x, p.y, hi};
        const Vertex ql{q.x, q.y, lo};
        const Vertex qh{q.x, q.y, hi};
        // Both orders run counterclockwise seen from outside for positive cell sizes; the caller
        // picks the one that suits the side.
        if (up_first) {
            mesh.quad(pl, ph, qh, ql, normal, cell.color);
        } else {
            mesh.quad(pl, ql, qh, ph, normal, cell.color);
        }
        drawn = true;
    };
    // The neighbour's cells rise without overlapping: walk them up, drawing the gaps they leave.
    double from = cell.low;
    // For a cell from 0 to 10 beside cells 2 to 4 and 6 to 12, this draws 0 to 2 and 4 to 6.
    for (const Cell& other : neighbour) {
        if (other.high <= from) continue;
        if (other.low >= cell.high) break;
        if (other.low > from) part(from, other.low);
        from = other.high;
        if (from >= cell.high) break;
    }
    if (from < cell.high) part(from, cell.high);
    if (drawn) reach(direction, along(direction, p));
}

void PointBarBlock::build_faces(double x, double y, double cx, double cy) {
    for (MeshBatch& mesh : _faces) mesh.clear();
    _nearest.fill(std::numeric_limits<double>::infinity());
    const int ni = static_cast<int>((_first.size() - 1) / static_cast<size_t>(_nj));
    for (int a = 0; a < ni; ++a) {
        const double x0 = x + a * cx;
        const double x1 = x0 + cx;
        for (int b = 0; b < _nj; ++b) {
            const double y0 = y + b * cy;
            const double y1 = y0 + cy;
            const std::span<const Cell> cells = column(a, b);
            for (size_t k = 0; k < cells.size(); ++k) {
                const Cell& cell = cells[k];
                // A cell's base or top against the next cell of its column is hidden.
                if (k == 0 || cells[k - 1].high != cell.low) {
                    _faces[BELOW].quad(Vertex{x0, y0, cell.low}, Vertex{x0, y1, cell.low},
                                       Vertex{x1, y1, cell.low}, Vertex{x1, y0, cell.low}, normalOf(BELOW),
                                       cell.color);
                    reach(BELOW, -cell.low);
                }
                if (k + 1 == cells.size() || cells[k + 1].low != cell.high) {
                    _faces[ABOVE].quad(Vertex{x0, y0, cell.high}, Vertex{x1, y0, cell.high},
                                       Vertex{x1, y1, cell.high}, Vertex{x0, y1, cell.high}, normalOf(ABOVE),
                                       cell.color);
                    reach(ABOVE, cell.high);
                }
                side(SOUTH, cell, column(a, b - 1), Vertex{x0, y0}, Vertex{x1, y0}, false);
                side(NORTH, cell, column(a, b + 1), Vertex{x0, y1}, Vertex{x1, y1}, true);
                side(WEST, cell, column(a - 1, b), Vertex{x0, y0}, Vertex{x0, y1}, true);
                side(EAST, cell, column(a + 1, b), Vertex{x1, y0}, Vertex{x1, y1}, false);
            }
        }
    }
}

}  // namespace ravol
