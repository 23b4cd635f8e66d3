#pragma once

#include <cstdint>
#include <utility>

#include "kernel/channel/Flow.h"

namespace ravol {

class ChannelPoint;
class MeanderCalculator;

/// One grid cell covered by one channel segment: its indices, the channel elevation over it [m]
/// interpolated between the segment's two points, and, for graded deposits only, the bed
/// elevation [m], the curvature [1/m], the side of the bend (-1, 0, +1) and the interpolated flow
/// state (otherwise 0 and a zeroed flow state).
struct ChannelCell {
    explicit ChannelCell(MeanderCalculator* calc) : flow(calc) {}

    int32_t i = 0;
    int32_t j = 0;
    double elevation = 0.0;
    double bedElevation = 0.0;
    double curvature = 0.0;
    int32_t side = 0;
    Flow flow;
};

/// The two successive points (previous, point) of the segment that covers a grid cell; both null
/// where no segment does. The points are not owned.
using PointPair = std::pair<ChannelPoint*, ChannelPoint*>;

}  // namespace ravol
