#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "gui/scene/MeshBatch.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

/// The point-bar cells of a block of columns, as solid boxes of which only the faces a viewer can
/// see are drawn: a face against a touching cell of its own column, or against the cells of the
/// neighbouring column of the block, lies inside the deposit and is left out, or cut to the parts
/// left open. The faces are kept apart by the way they face, so that a view skips those turned
/// away from its eye. Kept between builds, so that a view of the same block allocates nothing.
class PointBarBlock {
public:
    /// Outward directions of the faces: -x, +x, -y, +y, -z, +z.
    static constexpr int DIRECTIONS = 6;

    /// A cell of a column, between two heights of the 3-D view.
    struct Cell {
        double low = 0;
        double high = 0;
        RGBColor color;
    };

    /// Forgets the columns, keeping the memory; the columns that follow fill the block row by row,
    /// `nj` columns to a row.
    void clear(int nj);
    /// Starts the next column of the block.
    void next_column();
    /// Puts a cell on top of the current column's cells: low >= the last cell's high.
    void add(double low, double high, const RGBColor& color);
    /// Lays out the visible faces, column (a, b) standing on [x + a cx, x + (a + 1) cx] x
    /// [y + b cy, y + (b + 1) cy]; faces wound and lit as `MeshBatch::box` would.
    void build_faces(double x, double y, double cx, double cy);
    /// The faces of the last layout turned toward one direction.
    const MeshBatch& faces(int direction) const { return _faces[static_cast<size_t>(direction)]; }
    /// True when every face turned toward the direction has the eye behind its plane.
    bool faces_away(int direction, const MeshBatch::Vertex& eye) const;

private:
    /// The cells of column (a, b); none outside the block.
    std::span<const Cell> column(int a, int b) const;
    /// Adds a face at the plane `position` along the direction's axis.
    void reach(int direction, double position);
    /// The side of a cell at its column's edge from p to q, facing `direction`, along the parts of
    /// [low, high] that the cells of `neighbour` leave open.
    void side(int direction, const Cell& cell, std::span<const Cell> neighbour, const MeshBatch::Vertex& p,
              const MeshBatch::Vertex& q, bool up_first);

    int _nj = 1;
    std::vector<Cell> _cells;
    /// Index of each column's first cell, and one past the last column's.
    std::vector<size_t> _first{0};
    std::array<MeshBatch, DIRECTIONS> _faces;
    /// Per direction, the least of the faces' signed plane positions: an eye at or below it along
    /// the direction sees none of them.
    std::array<double, DIRECTIONS> _nearest{};
};

}  // namespace ravol
