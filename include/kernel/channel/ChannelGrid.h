#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/channel/IPos.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class Channel;
class ChannelPoint;

/// The points of the channel registered in one cell, by increasing point number. A sorted vector
/// that keeps its storage when emptied, so that indexing the channel anew does not allocate.
class IndexedPoints {
public:
    using Entry = std::pair<int32_t, ChannelPoint*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    const_iterator find(int32_t key) const;
    bool empty() const { return _entries.empty(); }
    int32_t size() const { return static_cast<int32_t>(_entries.size()); }
    /// Adds an entry whose key lies above every present one.
    void append(int32_t key, ChannelPoint* point);
    void erase(const_iterator entry);
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

/// Spatial index of the channel points: a grid of cells [m] (the network gives them the channel
/// width as their size) in which every point is registered under its number along the channel,
/// with the list of the cells visited, one per point in channel order. Finds the neck contacts:
/// pairs of points far apart along the channel that lie closer than one channel width.
/// The points are referenced, never owned.
class ChannelGrid : public Grid2D<IndexedPoints> {
public:
    /// A pair of points in contact, upstream one first.
    using Contact = std::pair<ChannelPoint*, ChannelPoint*>;

    ChannelGrid(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy);
    ~ChannelGrid() override = default;

    /// Empties every cell and the list of visited cells.
    virtual void clear();
    void reset() override { clear(); }

    /// Number of registered points over all cells, kept as points are registered and walked, so
    /// that no call scans the grid.
    int32_t entryCount() const { return _entryCount; }
    const std::vector<IPos>& visitedCells() const { return _visited; }

    /// Registers every point of the channel, numbered from 0, in the cell nearest to it.
    void indexPoints(const Channel& channel);
    /// Walks the registered points in channel order and lists each point P with the farthest point
    /// Q (more than three points downstream) of the 3 x 3 cells around P lying closer than the
    /// channel width; the walk goes on from Q. The points it visits leave the index.
    void findContacts(const Channel& channel, std::vector<Contact>& out);

private:
    /// The entry of the highest point number above `after` among the 3 x 3 cells around `cell` whose
    /// point lies closer than `width` [m] to `p`; null when none does.
    const IndexedPoints::Entry* farthestInContact(const IPos& cell, const Point2D& p, double width,
                                                  int32_t after) const;

    std::vector<IPos> _visited;
    int32_t _entryCount = 0;
};

}  // namespace ravol
