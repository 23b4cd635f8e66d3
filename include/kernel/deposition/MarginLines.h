#pragma once

#include <cstdint>
#include <vector>

#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

/// The inlet and outlet lines of a flow frame: across the flow, through the corners of the grid
/// widened by its margins that lie farthest up and down the flow (the domain's local frame [m]). A
/// channel's ends are trimmed where they pass a line and completed where they stop short of it.
///
/// A channel lies along the flow when at least three of its points lie between the lines, its first
/// point is not past the outlet line and its last not past the inlet line: one whose first point lies
/// past the outlet line or whose last lies past the inlet line runs against the flow, and one with
/// fewer than three points between the lines would be trimmed to a segment.
class MarginLines {
public:
    /// How a channel's points, from upstream to downstream, lie between the lines.
    struct Placement {
        /// Points past neither line.
        int32_t between = 0;
        bool firstPastOutlet = false;
        bool lastPastInlet = false;
        bool liesAlongFlow() const { return between >= 3 && !firstPastOutlet && !lastPastInlet; }
    };

    /// The lines through `upstream` and `downstream` (local frame [m]) across the unit flow vector `flow`.
    MarginLines(const Point2D& upstream, const Point2D& downstream, const Point2D& flow)
        : _upstream(upstream), _downstream(downstream), _flow(flow) {}

    /// True when `local` lies beyond the line through `reference` across `flow`: downstream of it,
    /// or upstream of it.
    static bool isPast(const Point2D& local, const Point2D& reference, const Point2D& flow, bool downstream) {
        const double s = (local - reference).dot(flow);
        return downstream ? s > 0 : s < 0;
    }
    bool isPastInlet(const Point2D& local) const { return isPast(local, _upstream, _flow, false); }
    bool isPastOutlet(const Point2D& local) const { return isPast(local, _downstream, _flow, true); }
    /// Where the points of a channel (local frame [m], upstream first) lie; none between for no point.
    Placement place(const std::vector<Point2D>& points) const;

private:
    Point2D _upstream;
    Point2D _downstream;
    Point2D _flow;
};

}  // namespace ravol
