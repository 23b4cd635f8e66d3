#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravol {

/// A stable ordering of non-negative distances [m] in linear time: a least-significant-digit radix
/// sort on the bits of each exact value, which for non-negative doubles order as unsigned integers.
/// Equal distances keep their index order, so the result is the one of any stable sort. Each pass
/// counts and moves fixed blocks of the entries on the kernel's pool, every block into slots of
/// its own, so the result does not depend on the number of threads. Keeps its scratch storage
/// between calls.
class DistanceOrder {
public:
    /// `order` becomes the indices of `distances` by increasing distance, ties by increasing index.
    /// Every distance is finite and non-negative.
    void sort(const std::vector<double>& distances, std::vector<uint32_t>& order);

private:
    static constexpr int DIGIT_BITS = 8;
    static constexpr int DIGITS = 64 / DIGIT_BITS;
    static constexpr size_t BUCKETS = size_t{1} << DIGIT_BITS;
    /// Blocks of entries per pass: enough to keep every thread of the pool busy.
    static constexpr size_t BLOCKS = 32;
    using Histogram = std::array<uint32_t, BUCKETS>;

    /// Digit d of a key, the lowest first.
    static size_t digitOf(uint64_t key, int d) { return (key >> (d * DIGIT_BITS)) & (BUCKETS - 1); }
    /// First entry of block b (b = BLOCKS gives the end).
    size_t blockStart(size_t b) const { return b * _keys.size() / BLOCKS; }
    /// Counts each block's entries by their digit d; false when they all share it.
    bool countDigit(int d);
    /// Turns the counts into each block's first slot per digit value, blocks in order.
    void startSlots();
    /// Moves block b's entries into `_nextKeys` and `_nextOrder` by their digit d, stably.
    void scatter(size_t b, int d, const std::vector<uint32_t>& order);

    std::array<Histogram, BLOCKS> _counts{};
    std::vector<uint64_t> _keys;
    std::vector<uint64_t> _nextKeys;
    std::vector<uint32_t> _nextOrder;
};

}  // namespace ravol
