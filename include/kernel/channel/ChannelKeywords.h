#pragma once

namespace ravol {

/// The keyword values that set a channel's hydraulic parameters: maximum depth, width and
/// wavelength [m], regional slope and downstream scaling factor. A channel keeps those it was last
/// given, so that a run tells a changed keyword from a run merely resumed.
struct ChannelKeywords {
    double maxDepth = 0.0;
    double width = 0.0;
    double wavelength = 0.0;
    double slope = 0.0;
    double dimFac = 1.0;

    bool operator==(const ChannelKeywords&) const = default;
};

}  // namespace ravol
