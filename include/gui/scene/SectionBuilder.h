#pragma once

#include <cstddef>
#include <vector>

#include "gui/scene/ShownDeposit.h"
#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

class Channel;
class DepositionSet;
class Domain;
class FaciesColorMap;
class SectionBatch;
class Topo;
struct ViewState;

/// The geometry of an X or Y section, in section coordinates: along the section [m] (column k
/// centred at k times the cell size), relative elevation [m]. The section is the grid line of the
/// view's section number: the columns unit by unit, cut by the Z cut when it is shown, the wells
/// in the left half of their columns, the reference lines, the water of the wet columns and the
/// channel's profile across the section. Reads the domain, the view values, the colour map and the
/// Z-cut surface; draws nothing.
class SectionBuilder {
public:
    SectionBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors,
                   const Topo& zcut, bool x_section);

    /// The section's grid line lies inside the grid; nothing else may be asked otherwise.
    bool valid() const;
    /// The units of every column and of the wells, then the reference lines: the equilibrium
    /// profile at `base_level` when shown, the upper limit when `upper_limit` (shown and set), the
    /// Z-cut surface, elevation zero unless the columns are flattened, and each column's base.
    void deposits(SectionBatch& batch, double base_level, bool upper_limit) const;
    /// The reference level of each column at its centre, as points along z.
    void reference_points(std::vector<double>& points) const;
    /// The water of the wet columns, in the right half of a well's column.
    void wet_cells(SectionBatch& batch) const;
    /// A ghost channel's surface and bed across the whole section, as segments h0 z0 h1 z1.
    void ghost_profile(const Channel& channel, std::vector<double>& lines) const;
    /// The current channel's water under each run of wet columns, reaching one column beyond
    /// either end, as quads of four points h z.
    void channel_profile(const Channel& channel, std::vector<double>& quads) const;

private:
    const DepositionSet& column(int k) const;
    double left(int k) const { return k * _step - _step / 2; }
    double right(int k) const { return k * _step + _step / 2; }
    double zcut_level(int k) const;
    /// The local point `along` metres along the section.
    Point2D point(double along) const;
    /// Coordinate along the section of sample k of a channel profile.
    double along(const std::vector<double>& profile, size_t k) const;
    void add_wells(SectionBatch& batch) const;
    void add_reference_lines(SectionBatch& batch, double base_level, bool upper_limit) const;

    const Domain& _domain;
    const ViewState& _view;
    const FaciesColorMap& _colors;
    const Topo& _zcut;
    ShownDeposit _shown;
    bool _x_section;
    /// The grid line: X index of an X section, Y index of a Y section.
    int _fixed;
    /// Columns along the section and their spacing [m].
    int _count;
    double _step;
};

}  // namespace ravol
