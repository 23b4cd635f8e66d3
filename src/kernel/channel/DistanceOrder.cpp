/*
 * Sorts indices by distance with a radix sort on the bits of the doubles, without moving the
 * distances. One pass over the input builds the keys and the histograms of all digits, then
 * scatter runs once per useful digit, lowest first. Each scatter is stable, so equal distances
 * keep their input order.
 */
#include "kernel/channel/DistanceOrder.h"

#include <bit>
#include <numeric>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {

void DistanceOrder::sort(const std::vector<double>& distances, std::vector<uint32_t>& order) {
    RAVOL_CHECK(distances.size() <= UINT32_MAX);
    order.resize(distances.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    countDigits(distances);
    _nextKeys.resize(_keys.size());
    _nextOrder.resize(order.size());
    for (int d = 0; d < DIGITS; ++d) {
        // A digit that every key shares leaves the order as it is.
        const uint32_t first =
            _counts[d][(_keys.empty() ? 0 : _keys.front() >> (d * DIGIT_BITS)) & (BUCKETS - 1)];
        if (first == _keys.size()) continue;
        scatter(d, order);
    }
}

// The histograms stay valid for all passes, since scattering only permutes the keys. The check
// also rejects NaN.
void DistanceOrder::countDigits(const std::vector<double>& distances) {
    _keys.resize(distances.size());
    for (Histogram& counts : _counts) counts.fill(0);
    for (size_t k = 0; k < distances.size(); ++k) {
        RAVOL_CHECK(distances[k] >= 0.0);
        const auto key = std::bit_cast<uint64_t>(distances[k]);
        _keys[k] = key;
        for (int d = 0; d < DIGITS; ++d) ++_counts[d][(key >> (d * DIGIT_BITS)) & (BUCKETS - 1)];
    }
}

// Running sums give each bucket its first slot: counts 2, 0, 3 start at 0, 2, 2. Keys and order
// move together, and the swaps make this pass's output the next one's input.
void DistanceOrder::scatter(int d, std::vector<uint32_t>& order) {
    Histogram start{};
    uint32_t sum = 0;
    for (size_t b = 0; b < BUCKETS; ++b) {
        start[b] = sum;
        sum += _counts[d][b];
    }
    const int shift = d * DIGIT_BITS;
    for (size_t k = 0; k < _keys.size(); ++k) {
        const uint32_t slot = start[(_keys[k] >> shift) & (BUCKETS - 1)]++;
        _nextKeys[slot] = _keys[k];
        _nextOrder[slot] = order[k];
    }
    _keys.swap(_nextKeys);
    order.swap(_nextOrder);
}

}  // namespace ravol
