#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kernel/channel/Flow.h"
#include "kernel/foundation/geometry/Point3D.h"

namespace ravol {

class Domain;
class iDomain;
class Point2D;

/// What a centerline from outside (an imported file, a start point, a saved channel) must hold
/// before a channel is laid on it, so that no far point or unphysical flow reaches the run.
///
/// Reach: every point lies where a running channel can be, in the flow's own frame (the local
/// frame turned to the flow direction): along the flow between the upstream and the downstream
/// margin lines, where the inlet's extension starts and the outlet's ends, and across it over the
/// grid widened by its margins (CHNL_MARGIN channel widths), both widened on each side by the reach.
/// A diagonal flow takes the margin lines far beyond the corners of the grid's box.
/// The grid does not bound a running channel: its points are laid inside the margins, but migration
/// goes on beyond them over the mirrored erodibility as it does inside, so that a bend, or an end
/// sliding along its margin line, goes as far as the iterations carry it. What holds it is the chain
/// it belongs to, which the resampling keeps at most `Channel::LONGEST_SEGMENT` widths between
/// neighbours and which still crosses the domain: no point lies farther from the margins than the
/// length of a chain of its `count` points. The reach is that length for the widest point, and at
/// least twice the larger margin [m] (the ends of a line drawn by hand).
///
/// What a saved point carries (`STATE`, in column order) and its bounds: the local position
/// (`X_LOCAL`, `Y_LOCAL`: the reach), the base-level step `BASE_STEP` [m] within +-1e5, the flow's
/// width and depths `FLOW_WIDTH`, `FLOW_HMEAN`, `FLOW_HMAX` [m] from 1e-3 to 1e5, the
/// super-elevation `FLOW_SE` [m] within +-1e5, the velocities `FLOW_U0` and `FLOW_BEND1` [m/s]
/// from 0 to 1000 and `FLOW_U1` within +-1000, the mean concentration `FLOW_CMEAN` [volume
/// fraction] from 0 to 1, the friction coefficient `FLOW_CF` from 0 to 10, and the remaining
/// coefficients (`FLOW_SE_COEF`, `FLOW_BEND2` to `FLOW_BEND4`) finite within +-1e30. A run with the
/// admitted keywords stays far inside: these bounds only keep out what no channel can carry.
class CenterlineAdmission {
public:
    /// A column of a saved point and its bounds.
    struct Column {
        const char* name;
        double low;
        double high;
    };
    /// The local position's columns come first; their bound is the reach.
    static constexpr size_t POSITION_COLUMNS = 2;
    /// Where the flow's reals (`Flow::scalars`) start among the columns.
    static constexpr size_t FLOW_COLUMN = 3;
    static constexpr size_t COLUMN_COUNT = FLOW_COLUMN + Flow::SCALAR_COUNT;
    static const std::array<Column, COLUMN_COUNT> STATE;

    /// The admission of a line of `count` points, `widest` [m] the largest width a point of the
    /// channel laid on it has.
    CenterlineAdmission(const Domain& domain, int count, double widest);

    /// Empty when the local point lies within reach and its elevation within +-1e5 m; otherwise
    /// "point <n> of <count> at (<x>, <y>) in the domain's local frame lies outside ..." with the
    /// domain's extent and the reach, or the elevation's refusal (`index` from 0, named from 1).
    std::string positionRefusal(const Point3D& local, int index) const;
    /// "x in [<xmin>, <xmax>], y in [<ymin>, <ymax>] m after the domain's origin and rotation": the
    /// domain's node extent in its local frame.
    std::string extentText() const;
    /// Empty when the world point `world` [m] falls on a node of the domain, where a channel can start;
    /// otherwise "Centerline point is not inside the domain! ..." with the point in the world and in the
    /// local frame, and the domain's extent.
    static std::string startRefusal(const iDomain& domain, const Point2D& world);
    /// Empty when `value` is within the bounds of column `column`; otherwise
    /// "<NAME> = <value> at point <n> of <count> " and why (`InputLimits::outsideWords`).
    static std::string stateRefusal(size_t column, double value, int index, int count);

private:
    /// The longest a chain of `_count` points of width `_widest` can be [m].
    double chainLength() const;
    /// What the reach is: "twice the channel's margins", or the chain it is the length of.
    std::string reachWords() const;
    /// True when the local point lies within the margins in the flow's frame, widened by the reach.
    bool isWithinReach(double x, double y) const;
    /// A local point's coordinates in the flow's frame [m]: along the flow, and across it.
    double along(double x, double y) const { return x * _cos + y * _sin; }
    double across(double x, double y) const { return y * _cos - x * _sin; }

    /// The domain's node extent in its local frame [m].
    double _xmin = 0.0;
    double _xmax = 0.0;
    double _ymin = 0.0;
    double _ymax = 0.0;
    /// The flow direction's unit vector in the local frame; the x axis while the domain has none.
    double _cos = 1.0;
    double _sin = 0.0;
    /// The grid widened by its margins in the flow's frame [m]: along the flow from the upstream
    /// to the downstream margin line, and across it.
    double _alongMin = 0.0;
    double _alongMax = 0.0;
    double _acrossMin = 0.0;
    double _acrossMax = 0.0;
    /// The widening beyond the margins on each side [m].
    double _reach = 0.0;
    /// The chain the reach is the length of: its points and the widest one [m].
    int _count = 0;
    double _widest = 0.0;
};

}  // namespace ravol
