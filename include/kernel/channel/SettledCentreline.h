#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

class ChannelPoint;

/// What a resampling and curvature pass left on a centreline that another pass would leave as it
/// is: per point, in channel order, its address, position, flow width, segment length,
/// abscissa, curvature and normal. A pass over a centreline that still matches it, bit for bit,
/// would write the same values again. The points are referenced, never owned.
class SettledCentreline {
public:
    /// Records the centreline from `first` after a pass with `curvaturePoints`.
    void record(const ChannelPoint* first, int32_t curvaturePoints);
    void clear() { _entries.clear(); }
    /// True when the centreline from `first` is the recorded one and the pass used as many points.
    bool matches(const ChannelPoint* first, int32_t curvaturePoints) const;

private:
    struct Entry {
        const ChannelPoint* point;
        double values[8];
    };
    static Entry entryOf(const ChannelPoint* p);

    std::vector<Entry> _entries;
    int32_t _curvaturePoints = 0;
};

}  // namespace ravol
