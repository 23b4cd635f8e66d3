/*
 * Counts the points past neither the inlet nor the outlet line and tests both end points; an empty
 * list keeps Placement's defaults.
 */
#include "kernel/deposition/MarginLines.h"

namespace ravol {

MarginLines::Placement MarginLines::place(const std::vector<Point2D>& points) const {
    Placement placement;
    for (const Point2D& p : points) {
        if (!isPastInlet(p) && !isPastOutlet(p)) ++placement.between;
    }
    if (!points.empty()) {
        placement.firstPastOutlet = isPastOutlet(points.front());
        placement.lastPastInlet = isPastInlet(points.back());
    }
    return placement;
}

}  // namespace ravol
