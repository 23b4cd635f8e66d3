/*
 * Remembers the values of every point of a centreline, so that a later call can tell whether the
 * line is still exactly the same. record stores one entry per point, following the next links, and
 * matches walks the line against them.
 */
#include "kernel/channel/SettledCentreline.h"

#include <cstring>

#include "kernel/channel/ChannelPoint.h"

namespace ravol {

SettledCentreline::Entry SettledCentreline::entryOf(const ChannelPoint* p) {
    return {p,
            {p->x(), p->y(), p->flow().width(), p->segmentLength(), p->abscissa(), p->curvature(),
             p->normal().get_abscissa(), p->normal().get_ordinate()}};
}

void SettledCentreline::record(const ChannelPoint* first, int32_t curvaturePoints) {
    _entries.clear();
    _curvaturePoints = curvaturePoints;
    for (const ChannelPoint* p = first; p != nullptr; p = p->next()) _entries.push_back(entryOf(p));
}

bool SettledCentreline::matches(const ChannelPoint* first, int32_t curvaturePoints) const {
    // Nothing recorded means no match, even for an empty line.
    if (_entries.empty() || curvaturePoints != _curvaturePoints) return false;
    auto entry = _entries.begin();
    for (const ChannelPoint* p = first; p != nullptr; p = p->next(), ++entry) {
        if (entry == _entries.end()) return false;
        // Bit for bit: a zero of the other sign or a NaN counts as a change.
        const Entry now = entryOf(p);
        if (std::memcmp(&now, &*entry, sizeof(Entry)) != 0) return false;
    }
    // Entries left over mean that the line has become shorter.
    return entry == _entries.end();
}

}  // namespace ravol
