#pragma once

#include <vector>

namespace ravol {

class Channel;
class GridParams;

/// What a channel's plain cell list is computed from: the channel itself (its calculator), the grid's
/// geometry and, per point, its place, elevation, width and normal. The list of an unchanged key is
/// the same list, so that an update cycle need not compute it again when nothing moved since.
class ChannelCellsKey {
public:
    /// Takes the key of `channel` on `grid`; true when it equals the key held before.
    bool update(const Channel& channel, const GridParams& grid);
    /// Forgets the key: the next update answers false.
    void clear();

private:
    const Channel* _channel = nullptr;
    std::vector<double> _values;
    std::vector<double> _next;
};

}  // namespace ravol
