#pragma once

namespace ravol {

/// The channel's maximum depth is 3/2 of its mean depth, in every system type [m]. The one place of
/// that rule: the hydraulic formulas (`MeanderCalculator`), the consistency report and the window
/// go through these.
struct ChannelDepth {
    static double maxFromMean(double meanDepth) { return 1.5 * meanDepth; }
    static double meanFromMax(double maxDepth) { return maxDepth * (2.0 / 3.0); }
};

}  // namespace ravol
