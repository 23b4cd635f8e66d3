#include "kernel/channel/ChannelGrid.h"

#include <algorithm>

#include "kernel/channel/Channel.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {

namespace {

bool keyBelow(const IndexedPoints::Entry& entry, int32_t key) {
    return entry.first < key;
}

}  // namespace

IndexedPoints::const_iterator IndexedPoints::find(int32_t key) const {
    const auto found = std::lower_bound(_entries.begin(), _entries.end(), key, keyBelow);
    return found != _entries.end() && found->first == key ? found : _entries.end();
}

void IndexedPoints::append(int32_t key, ChannelPoint* point) {
    RAVOL_CHECK(_entries.empty() || _entries.back().first < key);
    _entries.emplace_back(key, point);
}

void IndexedPoints::erase(const_iterator entry) {
    _entries.erase(entry);
}

ChannelGrid::ChannelGrid(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy)
    : Grid2D<IndexedPoints>(dx, dy, nx, ny, ox, oy, 1) {}

void ChannelGrid::clear() {
    // Every entry lies in a visited cell.
    for (const IPos& cell : _visited) at(cell.i, cell.j)->clear();
    _visited.clear();
    _entryCount = 0;
}

void ChannelGrid::indexPoints(const Channel& channel) {
    clear();
    int32_t idx = 0;
    for (ChannelPoint* p = channel.first(); p != nullptr; p = p->next(), ++idx) {
        IPos cell;
        p->gridIndex(*this, cell.i, cell.j);
        _visited.push_back(cell);
        // Points come by increasing number: each lands after those of its cell.
        at(cell.i, cell.j)->append(idx, p);
        ++_entryCount;
    }
}

const IndexedPoints::Entry* ChannelGrid::farthestInContact(const IPos& cell, const Point2D& p, double width,
                                                           int32_t after) const {
    // Point numbers are unique over the grid, so the farthest is the same whatever the order of the cells.
    const IndexedPoints::Entry* farthest = nullptr;
    // Entries at or below this number cannot be the farthest.
    int32_t floor = after;
    const int32_t i0 = std::max(0, cell.i - 1);
    const int32_t columns = std::min(_nx - 1, cell.i + 1) - i0 + 1;
    const int32_t j0 = std::max(0, cell.j - 1);
    const int32_t j1 = std::min(_ny - 1, cell.j + 1);
    for (int32_t j = j0; j <= j1; ++j) {
        // The cells of a row lie side by side.
        const IndexedPoints* row = at(i0, j);
        for (int32_t c = 0; c < columns; ++c) {
            const IndexedPoints& cpis = row[c];
            // A cell lists its points by increasing number: walk down to the first one in contact.
            for (auto entry = cpis.end(); entry != cpis.begin();) {
                --entry;
                if (entry->first <= floor) break;
                const ChannelPoint* Q = entry->second;
                if (p.distance(Point2D(Q->x(), Q->y())) < width) {
                    farthest = &*entry;
                    floor = entry->first;
                    break;
                }
            }
        }
    }
    return farthest;
}

void ChannelGrid::findContacts(const Channel& channel, std::vector<Contact>& out) {
    out.clear();
    if (_visited.empty()) return;
    const double W = channel.width();
    int32_t cur_idx = 0;
    for (const IPos& cell : _visited) {
        IndexedPoints* itcg = at(cell.i, cell.j);
        // Points skipped by a contact stay registered, possibly in this very cell and below
        // cur_idx: the walk takes the entry of cur_idx, wherever it stands in the cell.
        for (auto entry = itcg->find(cur_idx); entry != itcg->end(); entry = itcg->find(cur_idx)) {
            ChannelPoint* P = entry->second;
            itcg->erase(entry);
            --_entryCount;
            const IndexedPoints::Entry* farthest =
                farthestInContact(cell, Point2D(P->x(), P->y()), W, cur_idx + 3);
            if (farthest == nullptr) {
                ++cur_idx;
            } else {
                out.emplace_back(P, farthest->second);
                cur_idx = farthest->first;
            }
        }
    }
}

}  // namespace ravol
