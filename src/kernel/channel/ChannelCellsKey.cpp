/*
 * Detects whether the inputs taken from a channel and grid have changed since the previous call.
 * Each update flattens them into a list of doubles, compares that with the stored list, then
 * stores the new one.
 */
#include "kernel/channel/ChannelCellsKey.h"

#include <cstring>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

bool ChannelCellsKey::update(const Channel& channel, const GridParams& grid) {
    _next.clear();
    // Seven grid values, then six per point, so three points give 25 doubles.
    _next.insert(_next.end(),
                 {grid.get_dx(), grid.get_dy(), grid.get_ox(), grid.get_oy(), grid.get_rotation(),
                  static_cast<double>(grid.get_nx()), static_cast<double>(grid.get_ny())});
    for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
        const Vector2D& normal = p->normal();
        _next.insert(_next.end(), {p->x(), p->y(), p->z(), p->flow().width(), normal.get_abscissa(),
                                   normal.get_ordinate()});
    }
    // Bit for bit: -0 and 0 may give different elevations, and equal inputs give equal lists.
    const bool same = _channel == &channel && _next.size() == _values.size() &&
                      std::memcmp(_next.data(), _values.data(), _next.size() * sizeof(double)) == 0;
    // The address is only compared here, never dereferenced.
    _channel = &channel;
    // Swapping keeps the old buffer for the next call to refill.
    _values.swap(_next);
    return same;
}

void ChannelCellsKey::clear() {
    // A null channel matches no reference, so the next update returns false.
    _channel = nullptr;
    _values.clear();
}

}  // namespace ravol
