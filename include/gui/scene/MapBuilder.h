#pragma once

#include <utility>
#include <vector>

#include "gui/scene/ShownDeposit.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

class DepositionSet;
class Domain;
class FaciesColorMap;
class QuadBatch;
class Topo;
struct ViewState;

/// The geometry of the aerial maps, in view metres (column i centred at i dx): one coloured
/// rectangle per column by its shown deposit, its erodibility or its top, the wet columns, and the
/// crosses over the wells' columns. Reads the domain, the view values, the colour map and the Z-cut
/// surface; draws nothing.
class MapBuilder {
public:
    /// `whiten`: columns risen above their upper limit are washed out (the upper limit is shown and
    /// set).
    MapBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors, const Topo& zcut,
               bool whiten);

    /// Every column in the colour of its shown deposit under the view's colour coding.
    void deposits(QuadBatch& quads) const;
    /// Every column on the erodibility ramp.
    void erodibility(QuadBatch& quads) const;
    /// Every column's top on the topography ramp between the domain's lowest surface and highest top.
    void topography(QuadBatch& quads) const;
    /// The columns holding water, in blue.
    void wet_cells(QuadBatch& quads) const;
    /// The two diagonals over every column that holds a well, as segments x0 y0 x1 y1.
    void well_crosses(std::vector<double>& lines) const;
    /// The (i, j) of every column that holds a well, row after row.
    std::vector<std::pair<int, int>> well_columns() const;

private:
    template <typename ColumnColor>
    void columns(QuadBatch& quads, ColumnColor color) const;

    const Domain& _domain;
    const ViewState& _view;
    const FaciesColorMap& _colors;
    ShownDeposit _shown;
    bool _whiten;
};

}  // namespace ravol
