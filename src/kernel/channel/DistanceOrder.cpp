#include "kernel/channel/DistanceOrder.h"

#include <bit>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/ThreadPool.h"

namespace ravol {

void DistanceOrder::sort(const std::vector<double>& distances, std::vector<uint32_t>& order) {
    RAVOL_CHECK(distances.size() <= UINT32_MAX);
    const size_t n = distances.size();
    order.resize(n);
    _keys.resize(n);
    _nextKeys.resize(n);
    _nextOrder.resize(n);
    ThreadPool& pool = ThreadPool::shared();
    pool.forEach(n, [&](size_t k) {
        RAVOL_CHECK(distances[k] >= 0.0);
        _keys[k] = std::bit_cast<uint64_t>(distances[k]);
        order[k] = static_cast<uint32_t>(k);
    });
    for (int d = 0; d < DIGITS; ++d) {
        // A digit that every key shares leaves the order as it is.
        if (!countDigit(d)) continue;
        startSlots();
        pool.forEach(BLOCKS, [&](size_t b) { scatter(b, d, order); });
        _keys.swap(_nextKeys);
        order.swap(_nextOrder);
    }
}

bool DistanceOrder::countDigit(int d) {
    ThreadPool::shared().forEach(BLOCKS, [&](size_t b) {
        Histogram& counts = _counts[b];
        counts.fill(0);
        for (size_t k = blockStart(b); k < blockStart(b + 1); ++k) ++counts[digitOf(_keys[k], d)];
    });
    if (_keys.empty()) return false;
    const size_t first = digitOf(_keys.front(), d);
    uint64_t shared = 0;
    for (const Histogram& counts : _counts) shared += counts[first];
    return shared != _keys.size();
}

void DistanceOrder::startSlots() {
    uint32_t sum = 0;
    for (size_t digit = 0; digit < BUCKETS; ++digit) {
        for (Histogram& counts : _counts) {
            const uint32_t count = counts[digit];
            counts[digit] = sum;
            sum += count;
        }
    }
}

void DistanceOrder::scatter(size_t b, int d, const std::vector<uint32_t>& order) {
    Histogram& slots = _counts[b];
    for (size_t k = blockStart(b); k < blockStart(b + 1); ++k) {
        const uint32_t slot = slots[digitOf(_keys[k], d)]++;
        _nextKeys[slot] = _keys[k];
        _nextOrder[slot] = order[k];
    }
}

}  // namespace ravol
