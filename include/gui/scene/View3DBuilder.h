#pragma once

#include <cstdint>
#include <vector>

#include "gui/scene/ShownDeposit.h"

namespace ravol {

class Channel;
class DepositionSet;
class Domain;
class FaciesColorMap;
class MeshBatch;
class PointBarBlock;
class Point2D;
class Topo;
struct ViewState;

/// The geometry of the 3-D view, in its normalised frame: horizontally the longer side of the view
/// window spans [-1, 1]; a height is a relative elevation [m] times the 3-D exaggeration over the
/// vertical normaliser. Builds the deposit surface over the block as coloured triangles, the
/// block's point-bar cells, the water of the wet columns as boxes and the channel's bed surface.
/// Reads the domain, the view values, the colour map and the Z-cut surface; draws nothing.
class View3DBuilder {
public:
    /// `whiten`: columns risen above their upper limit are washed out; `z_divisor`: the vertical
    /// normaliser shared by the views.
    View3DBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors, const Topo& zcut,
                  bool whiten, double z_divisor);

    /// The frame of a view window: a point [m] goes to (x - xmin) scale + offset.
    static void normalized_frame(const ViewState& view, Point2D& offset, Point2D& scale);
    /// Height of a relative elevation [m].
    double height(double z) const;
    /// The block's column bounds, held within the grid.
    void block_range(int& imin, int& imax, int& jmin, int& jmax) const;
    /// The surface over the block, two triangles a column in the colour the view's coding gives
    /// it, on nodes at the mean height of the four columns around them.
    void surface(MeshBatch& mesh) const;
    /// The point-bar units (facies code `point_bar`) of the block at their true heights, touching
    /// units of one colour in one cell.
    void point_bars(uint8_t point_bar, PointBarBlock& block) const;
    /// A box of water over every wet column of the block.
    void water(MeshBatch& mesh) const;
    /// The channel's bed surface, `samples` points across each of its sections.
    void channel_surface(const Channel& channel, int samples, MeshBatch& mesh) const;

private:
    void add_point_bar_cells(const DepositionSet& column, uint8_t point_bar, PointBarBlock& block) const;
    /// Heights of the surface's nodes around the ni x nj columns from (imin, jmin), node (a, b) at
    /// a (nj + 1) + b.
    std::vector<double> surface_nodes(int imin, int jmin, int ni, int nj) const;

    const Domain& _domain;
    const ViewState& _view;
    const FaciesColorMap& _colors;
    ShownDeposit _shown;
    bool _whiten;
    double _z_divisor;
};

}  // namespace ravol
